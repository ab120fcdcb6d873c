#pragma once

// The table's rules and limits, kept hex-encoded in "System/Rules.dat" below the program
// folder as one settings text:
// blance=%s&minimum=%d&maximum=%d&blancememory=%s&sleeptime=%d&randommode=%s&deck=%d&
// shuffle=%d&splitmax=%d&splitdas=%s&splitace=%s&surrender=%d

#include <string>

struct Game;

struct RuleSettings
{
    std::string balance; // written unchanged: 5000, 5000.5, 1234.00
    int minimum = 1;
    int maximum = 1000;
    bool balanceMemory = false;
    int gameSpeed = 150;    // "sleeptime": 300, 150 or 25 ms
    std::string randomMode; // mode label, code page 932
    int decks = 6;
    int shuffle = 0; // 0 a new shoe every round, 1 at the penetration point
    int splitMax = 2;
    bool splitDas = true;
    bool splitAceResplit = false;
    int surrender = 0; // 0 none, 1 early, 2 late
};

// The rules dialog's defaults, used when no rules file exists.
RuleSettings DefaultRules();

// The settings text of the file (before hex encoding), and its reading: false when the
// text is not a valid rules text (field count, any field's check).
std::string RulesText(const RuleSettings& rules);
bool ParseRulesText(const std::string& text, RuleSettings& rules);

// The rules file's path: program folder + "System/Rules.dat".
std::string RulesFilePath();

enum class RulesLoad {
    Loaded,  // the rule fields hold the file's values
    Missing, // no file: tell the user (RulesMissingMessage) and open the rules dialog
    Invalid, // the file was invalid and has been deleted: RulesInvalidMessage, then the dialog
};
// Creates the System folder when missing and loads the file into the game's rule fields; the
// settings read, the game speed among them, also to *loaded when it is given.
RulesLoad LoadRules(Game& e, RuleSettings* loaded = nullptr);
const std::string& RulesMissingMessage();
const std::string& RulesInvalidMessage();

// The rule fields of the game as settings, with the balance that is kept: the current balance
// with balance memory on, the configured starting balance without. The game speed is no part
// of the game (it is the pace of the window that animates it): the one given.
RuleSettings CurrentRules(const Game& e, int gameSpeed = DefaultRules().gameSpeed);
// Stores settings into the game's rule fields (the balance becomes both the current and the
// configured starting balance); the game speed is left to the window that animates.
void ApplyRules(Game& e, const RuleSettings& rules);

// Writes the rules file from the game and the window's game speed (see CurrentRules).
void SaveRules(const Game& e, int gameSpeed);
// At program end: only when the file exists; an empty balance or one beginning with "0"
// becomes "5000" first (in the game).
void SaveRulesOnClose(Game& e, int gameSpeed);
// Writes the given settings as the rules file.
void WriteRulesFile(const RuleSettings& rules);

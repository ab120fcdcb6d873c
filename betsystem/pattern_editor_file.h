#pragma once

// The bet system editor's model of a pattern file, without Qt: the cards of a card-type
// system ("Nomal"), the count conditions of a count system ("Count") and the settings of
// the three automatic systems ("Special"), read from and written to the INI form that the
// simulator reads (bet_pattern_file.h, card_pattern_stake.h, count_pattern_stake.h,
// current_bet_system.h). Every text is code page 932; messages are the editor's Japanese
// texts, empty when all is well.

#include <array>
#include <string>
#include <string_view>
#include <vector>

enum class PatternMode { Nomal, Count, Special };
enum class SpecialKind { Cocomo, Unit, UnitCocomo };

// One card of a card-type system: its stake ("10" or "10%"), the next card after the four
// win classes and after the three loss classes, each list joined by ",".
struct EditorCard
{
    bool used = false;
    std::string stake;
    std::string winList;
    std::string loseList;

    bool operator==(const EditorCard&) const = default;
};

inline constexpr int CardsPerPage = 20;
inline constexpr int ConditionRows = 7;
inline constexpr int UnitCells = 10;
inline constexpr int UnitCocomoCells = 5;

// A condition row of a count system: tick, count value item ("+2"), comparison index 0..4
// (-1: none chosen) and factor item ("1.5"); an empty item is "not chosen".
struct ConditionRow
{
    bool ticked = false;
    std::string value;
    int comparison = -1;
    std::string factor;

    bool operator==(const ConditionRow&) const = default;
};

struct CountSettings
{
    std::string countType = "HILO"; // "HILO", "KO" or "HIOPT"
    bool useTableMinimum = true;    // DefBet "MIN"; otherwise defBet as typed
    std::string defBet;
    std::array<ConditionRow, ConditionRows> rows{};

    bool operator==(const CountSettings&) const = default;
};

// The three sub-pages of the automatic systems; each keeps its own maximum stake and its
// choice between "初期ベットに戻る" (restart: true) and "最大額をベットする".
struct SpecialSettings
{
    SpecialKind kind = SpecialKind::Cocomo;
    std::string cocomoDefBet;
    std::string cocomoMax;
    bool cocomoRestart = true;
    std::array<std::string, UnitCells> unitCells{};
    std::string unitMax;
    bool unitRestart = true;
    std::array<std::string, UnitCocomoCells> unitCocomoCells{};
    std::string unitCocomoMax;
    bool unitCocomoRestart = true;

    bool operator==(const SpecialSettings&) const = default;
};

struct PatternModel
{
    std::string name;
    PatternMode mode = PatternMode::Nomal;
    std::vector<EditorCard> cards = std::vector<EditorCard>(CardsPerPage);
    CountSettings count;
    SpecialSettings special;

    bool operator==(const PatternModel&) const = default;
};

// ---- Lists ----

// The 31 count values "+15" … "+1", "0", "-1" … "-15".
const std::vector<std::string>& CountValueItems();
// "等しい場合", "より大きい場合", "より小さい場合", "以上の場合", "以下の場合" (index = code).
const std::vector<std::string>& ComparisonItems();
// The 19 factors "0.5" … "20.0".
const std::vector<std::string>& FactorItems();

// ---- Cards and pages ----

// Drops empty cards beyond the 20th from the end of the list (never below 20 cards).
void TrimTrailingCards(std::vector<EditorCard>& cards);
// Pages = cards / 20 (whole part) + 1.
int PageCount(const std::vector<EditorCard>& cards);

// The card dialog's eight fields: stake, the four win fields, the three loss fields.
using CardFields = std::array<std::string, 8>;

struct CardDialogCheck
{
    enum Result { Accepted, Cleared, Refused };
    Result result = Refused;
    std::string message;
    EditorCard card; // for Accepted (used) and Cleared (not used)
};

// The card dialog's OK: every field blank clears the card; some blank refuses with
// "空白があります。"; a stake with "%" or "％" must be 1..100 ("%表記の場合は1から100までの設定
// です"), else 1..10000, and every next card 1..1000000, digits only ("半角数字で入力して
// ください"). The fields are taken trimmed.
CardDialogCheck CheckCardFields(const CardFields& fields);

// The dialog's fields of a card (blanks for an unused one).
CardFields FieldsOfCard(const EditorCard& card);

// A question before saving a card-type system that cannot run as meant: card 1 unused, or a
// next-card number naming a card that is not in use; empty when there is nothing to say.
std::string CardSystemWarning(const std::vector<EditorCard>& cards);

// ---- Checks before writing ----

// The system name as typed, trimmed: "システム名を入力してください" when empty, the forbidden
// characters' message for \ / : * ? " < > | and "." (found on character boundaries).
std::string CheckSystemName(std::string_view trimmedName);
bool HasForbiddenNameCharacter(std::string_view name);

// The count tab's checks, first failure only.
std::string CheckCountSettings(const CountSettings& count);
// The automatic tab's checks for its chosen sub-page, first failure only.
std::string CheckSpecialSettings(const SpecialSettings& special);
// CheckCountSettings or CheckSpecialSettings for the mode (nothing for cards).
std::string CheckModeSettings(const PatternModel& model, PatternMode mode);

// ---- The file ----

// The whole file for the mode, lines ending in CR LF: [INFO] Name=… first when withName,
// then [BETTYPE] and the mode's section. Cards are written CardNo1 … up to the last card
// held (",," for an unused one); conditions only ticked ones, renumbered from 1.
std::string PatternFileText(const PatternModel& model, PatternMode mode, bool withName);

struct PatternLoad
{
    int code = 0;        // 0, -1 unknown Mode, -2 malformed, -5 unit list unusable
    std::string message; // what the load itself shows (empty for -5)
};

// Reads a pattern file into model, starting from a cleared model: "INFO"/"Name" replaces
// model.name only when not empty. On failure model is left cleared (name kept). Values
// written as "2" or "1.50" show as the list items "+2" and "1.5"; a count value outside
// -15..15, a comparison that is not 0..4 or a factor not in the list is malformed.
PatternLoad LoadPatternFile(const std::string& path, PatternModel& model);

// ---- Names and paths ----

// betpattern/ below the installation folder, with a trailing "/".
std::string PatternFolder();
// The saved system's file: betpattern/<name>_syspattern.txt.
std::string SavedPatternPath(std::string_view name);
// The names of the saved systems: files of the folder named <name>_syspattern.txt, sorted.
std::vector<std::string> SavedPatternNames();
// An export path: the name part gets "_betpattern.txt" unless it already ends so (any
// case); a name part ending "_betpattern" gets ".txt", any other loses its extension first.
std::string ExportPatternPath(std::string_view chosen);
// A free backup name in Graph/: "yyyymmddhhnn_TmpGraph.txt" of now, numbered when taken.
std::string PatternBackupPath();

// ---- Saving and deleting ----

struct FileOutcome
{
    bool ok = false;
    std::string message; // the failure in words (code page 932)
};

// Replaces (or creates) the file with the text in one atomic write; when it replaces an
// existing file and backupPath is not empty, that file is first copied to backupPath, which
// is deleted after a successful write and kept after a failed one. Failures: the copy
// ("ファイルのコピーに失敗しました\r\n%s>>%s") or the write (FileErrorText).
FileOutcome WritePatternFile(const std::string& path, std::string_view text,
                             const std::string& backupPath);

// Deletes the saved file: "設定ファイルが存在しません" when missing, the reason when it stays.
FileOutcome DeletePatternFile(const std::string& path);

#pragma once

#include "common/strctrl.h"

// The plain rules behind the rules dialog (TRuleDlgForm): the items of its lists and what
// they stand for, the reading it does on its first paint, the check of its three edit boxes
// and the storing of a confirmed input. No widgets here; texts are code page 932.

#include "engine/rules.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// ---- Items of the lists ----

// DeckCombo: "1" .. "8".
const std::vector<std::string>& DeckItems();
// GameSpeedCombo: "★　　　　　遅い", "★★", "★★★　　早い".
const std::vector<std::string>& GameSpeedItems();
// SplitCombo: "2ハンドまで", "3ハンドまで", "4ハンドまで".
const std::vector<std::string>& SplitItems();

// The game speed of a GameSpeedCombo item: 300, 150 or 25 ms; 150 for any other text.
int GameSpeedFromItem(std::string_view item);
// The GameSpeedCombo item shown for a game speed: 300 -> 0, 150 -> 1, 25 -> 2, else 1.
int GameSpeedItemIndex(int gameSpeed);
// The maximum number of hands of a SplitCombo item: the number before "ハンドまで" (2 when
// there is none).
int SplitMaxFromItem(std::string_view item);
// The SplitCombo item shown for a maximum: 2 / 3 / 4 -> 0 / 1 / 2, else 0.
int SplitMaxItemIndex(int splitMax);
// The number of decks of a DeckCombo item (6 when it is no number).
int DecksFromItem(std::string_view item);

// ---- Balance texts ----

// A balance of the rules file as the dialog shows it: every ".00" removed, then every ".50"
// replaced by ".5" ("1234.50" -> "1234.5", "1234.00" -> "1234").
std::string BalanceForDisplay(std::string_view fileBalance);

// ---- Messages ----

const std::string& BalancePointMessage(); // "残高に小数点を使う場合は.5のみ有効です"
const std::string& InvalidRulesInputMessage(); // "入力値が不正です"
// "しない" chosen while the mode is not the fair mode.
const std::string& ShuffleNeedsFairModeMessage();
// "しない" chosen with the fair mode: when the shoe is renewed, per deck count.
const std::string& ShuffleTimingMessage();
// The mode changed away from the fair mode while "しない" was chosen.
const std::string& ShuffleEveryRoundForcedMessage();
// The rules file could not be written: "ルール設定ファイルを保存できませんでした" and its path.
std::string RulesNotSavedMessage();

// ---- Checking and storing ----

// Checks the trimmed texts of the balance (Edit1), the minimum (Edit2) and the maximum
// (Edit3): the balance digits with at most one ".", 1 to 1,000,000, and ending in ".5" when
// it has a "."; minimum and maximum digits only, 1 to 10000, the maximum above the minimum.
// The messages to show, in order: BalancePointMessage when a "." is not followed by exactly
// "5" at the end, then for any failure InvalidRulesInputMessage followed, a line each, by the
// fields that failed and what they take ("開始残高：…", "テーブルレート MIN：…"). Empty when
// the input is valid. `firstBad`, when given, receives the first field that failed.
enum class RulesField {
    None,
    Balance, // Edit1
    Minimum, // Edit2
    Maximum  // Edit3
};
std::vector<std::string> CheckRulesInput(std::string_view balance, std::string_view minimum,
                                         std::string_view maximum, RulesField* firstBad = nullptr);

// The first-paint reading of the dialog: the settings of the rules file to show, the balance
// in its shown form (BalanceForDisplay). Empty when there is no readable file with a valid
// rules text: the dialog keeps its defaults. Neither the file nor the engine state is changed
// here; until the input is confirmed the table plays on as it was.
std::optional<RuleSettings> ReadRulesForDialog();

// A confirmed input: stores the settings into the engine state (the balance as both the
// current and the configured starting balance) and writes the rules file from them. False
// when the file could not be written (the settings are in the engine state all the same).
bool StoreConfirmedRules(Game& game, const RuleSettings& rules);

#include "table/RulesInput.h"

#include "presentation/app_state.h"

#include "common/install_folder.h"
#include "engine/engine_state.h"

#include "common/conversion_error.h"
#include "common/eucsjis.h"
#include "common/fileio.h"
#include "common/hexcode.h"
#include "common/strctrl.h"
#include "common/textvalues.h"

#include <charconv>

namespace {

// The leading decimal number of a text, or fallback when it does not begin with one.
int LeadingNumber(std::string_view text, int fallback)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end != text.data() ? value : fallback;
}

} // namespace

const std::vector<std::string>& DeckItems()
{
    static const std::vector<std::string> items = {"1", "2", "3", "4", "5", "6", "7", "8"};
    return items;
}

const std::vector<std::string>& GameSpeedItems()
{
    static const std::vector<std::string> items = {
        Utf8ToShiftJis("★　　　　　遅い"), Utf8ToShiftJis("★★"), Utf8ToShiftJis("★★★　　早い")};
    return items;
}

const std::vector<std::string>& SplitItems()
{
    static const std::vector<std::string> items = {Utf8ToShiftJis("2ハンドまで"),
                                                   Utf8ToShiftJis("3ハンドまで"),
                                                   Utf8ToShiftJis("4ハンドまで")};
    return items;
}

int GameSpeedFromItem(std::string_view item)
{
    const std::vector<std::string>& items = GameSpeedItems();
    if (item == items[0])
        return 300;
    if (item == items[2])
        return 25;
    return 150;
}

int GameSpeedItemIndex(int gameSpeed)
{
    switch (gameSpeed) {
    case 300:
        return 0;
    case 25:
        return 2;
    default:
        return 1;
    }
}

int SplitMaxFromItem(std::string_view item)
{
    const int end = PosFrom(1, item, SJIS("ハンドまで"));
    if (end <= 1)
        return 2;
    return LeadingNumber(item.substr(0, static_cast<size_t>(end - 1)), 2);
}

int SplitMaxItemIndex(int splitMax)
{
    return splitMax >= 2 && splitMax <= 4 ? splitMax - 2 : 0;
}

int DecksFromItem(std::string_view item)
{
    return LeadingNumber(item, 6);
}

std::string BalanceForDisplay(std::string_view fileBalance)
{
    return ReplaceText(ReplaceText(fileBalance, ".00", ""), ".50", ".5");
}

const std::string& BalancePointMessage()
{
    return SJIS("残高に小数点を使う場合は.5のみ有効です");
}

const std::string& InvalidRulesInputMessage()
{
    return SJIS("入力値が不正です");
}

const std::string& ShuffleNeedsFairModeMessage()
{
    return SJIS("シャッフルなしに設定するには乱数モードを【完全確率モード】に設定してください");
}

const std::string& ShuffleTimingMessage()
{
    return SJIS("シャッフルタイミングは以下の通りです\r\n"
                "1デック：総枚数の65％消化時にシャッフル\r\n"
                "2デック：総枚数の75％消化時にシャッフル\r\n"
                "3デック～8デック：総枚数の80％消化時にシャッフル");
}

const std::string& ShuffleEveryRoundForcedMessage()
{
    return SJIS("完全確率以外が選択されたため毎ゲームシャッフルに変更します。");
}

std::string RulesNotSavedMessage()
{
    return SJIS("ルール設定ファイルを保存できませんでした") + "\r\n" + RulesFilePath();
}

std::vector<std::string> CheckRulesInput(std::string_view balance, std::string_view minimum,
                                         std::string_view maximum, RulesField* firstBad)
{
    std::vector<std::string> messages;
    std::vector<std::pair<RulesField, std::string>> problems;
    // Half units are the only fraction the table pays out, so a point must end in ".5".
    const bool badPoint = balance.find('.') != std::string_view::npos && !balance.ends_with(".5");
    if (badPoint)
        messages.push_back(BalancePointMessage());
    if (CheckNumberText(balance, ".", 1, 1000000) != NumberValid || badPoint)
        problems.emplace_back(RulesField::Balance,
                              SJIS("開始残高：1から1000000までの半角数字を入力してください（小数"
                                   "点は .5 のみ）"));
    const bool minimumValid = CheckNumberText(minimum, "", 1, 10000) == NumberValid;
    const bool maximumValid = CheckNumberText(maximum, "", 1, 10000) == NumberValid;
    if (!minimumValid)
        problems.emplace_back(
            RulesField::Minimum,
            SJIS("テーブルレート MIN：1から10000までの半角数字を入力してください"));
    if (!maximumValid)
        problems.emplace_back(
            RulesField::Maximum,
            SJIS("テーブルレート MAX：1から10000までの半角数字を入力してください"));
    if (minimumValid && maximumValid && LeadingNumber(maximum, 0) <= LeadingNumber(minimum, 0))
        problems.emplace_back(RulesField::Maximum,
                              SJIS("テーブルレート：MAX は MIN より大きくしてください"));
    if (!problems.empty()) {
        // The system's text first, then the fields it is about.
        std::string text = InvalidRulesInputMessage();
        for (const auto& problem : problems)
            text += "\r\n" + problem.second;
        messages.push_back(text);
    }
    if (firstBad != nullptr)
        *firstBad = problems.empty() ? RulesField::None : problems.front().first;
    return messages;
}

std::optional<RuleSettings> ReadRulesForDialog()
{
    const std::string path = RulesFilePath();
    if (!FileExists(path))
        return std::nullopt;
    RuleSettings rules;
    try {
        // Blanks and line ends around the text (a hand edit) are no part of it, as for
        // LoadRules.
        if (!ParseRulesText(TrimBlanks(HexDecode(TrimBlanks(ReadWholeFile(path)))), rules))
            return std::nullopt;
    } catch (const ConversionError&) {
        return std::nullopt;
    } catch (const FileError&) {
        // Unreadable: shown as no file.
        return std::nullopt;
    }
    rules.balance = BalanceForDisplay(rules.balance);
    return rules;
}

bool StoreConfirmedRules(Game& game, const RuleSettings& rules)
{
    ApplyRules(game, rules);
    App().GameSpeed = rules.gameSpeed;
    try {
        WriteRulesFile(rules);
    } catch (const FileError&) {
        return false;
    }
    return true;
}

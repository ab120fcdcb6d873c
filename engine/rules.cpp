#include "engine/rules.h"

#include "engine/engine_state.h"
#include "engine/shoe.h"

#include "common/conversion_error.h"
#include "common/eucsjis.h"
#include "common/fileio.h"
#include "common/hexcode.h"
#include "common/strctrl.h"
#include "common/textvalues.h"

#include <charconv>
#include <string_view>
#include <vector>

namespace {

constexpr const char* Keys[12] = {"blance",    "minimum",    "maximum",  "blancememory",
                                  "sleeptime", "randommode", "deck",     "shuffle",
                                  "splitmax",  "splitdas",   "splitace", "surrender"};

bool IsOneOf(const std::string& text, std::initializer_list<std::string_view> choices)
{
    for (const std::string_view choice : choices)
        if (text == choice)
            return true;
    return false;
}

bool ParseBool(const std::string& text, bool& value)
{
    if (!IsOneOf(text, {"True", "False"}))
        return false;
    value = IsTrueText(text);
    return true;
}

int ToInt(const std::string& text)
{
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

} // namespace

RuleSettings DefaultRules()
{
    RuleSettings rules;
    rules.balance = "5000";
    rules.randomMode = RandomModeLabel(RandomMode::Fair);
    return rules;
}

std::string RulesText(const RuleSettings& r)
{
    std::string text;
    text += "blance=" + r.balance;
    text += "&minimum=" + std::to_string(r.minimum);
    text += "&maximum=" + std::to_string(r.maximum);
    text += "&blancememory=" + BoolText(r.balanceMemory);
    text += "&sleeptime=" + std::to_string(r.gameSpeed);
    text += "&randommode=" + r.randomMode;
    text += "&deck=" + std::to_string(r.decks);
    text += "&shuffle=" + std::to_string(r.shuffle);
    text += "&splitmax=" + std::to_string(r.splitMax);
    text += "&splitdas=" + BoolText(r.splitDas);
    text += "&splitace=" + BoolText(r.splitAceResplit);
    text += "&surrender=" + std::to_string(r.surrender);
    return text;
}

bool ParseRulesText(const std::string& text, RuleSettings& rules)
{
    std::vector<std::string> fields;
    if (SplitFields(text, 0, 0, "&", fields) != 12)
        return false;
    // Fields are taken by position; each loses its own key wherever it stands.
    for (size_t i = 0; i < 12; ++i)
        fields[i] = ReplaceText(fields[i], std::string(Keys[i]) + "=", "");

    RuleSettings r;
    r.balance = fields[0];
    if (CheckNumberText(r.balance, ".", 1, 1000000) != 0)
        return false;
    if (CheckNumberText(fields[1], "", 1, 10000) != 0 ||
        CheckNumberText(fields[2], "", 1, 10000) != 0)
        return false;
    r.minimum = ToInt(fields[1]);
    r.maximum = ToInt(fields[2]);
    if (r.minimum >= r.maximum)
        return false;
    if (!ParseBool(fields[3], r.balanceMemory) || !ParseBool(fields[9], r.splitDas) ||
        !ParseBool(fields[10], r.splitAceResplit))
        return false;
    if (!IsOneOf(fields[4], {"25", "150", "300"}))
        return false;
    r.gameSpeed = ToInt(fields[4]);
    // Only the seven dealing modes: any other text (a long one included) makes the file as
    // invalid as a bad number does, so nothing later formats an unchecked label.
    if (!IsRandomModeLabel(fields[5]))
        return false;
    r.randomMode = fields[5];
    if (CheckNumberText(fields[6], "", 1, 8) != 0)
        return false;
    r.decks = ToInt(fields[6]);
    if (!IsOneOf(fields[7], {"0", "1"}) || !IsOneOf(fields[8], {"2", "3", "4"}) ||
        !IsOneOf(fields[11], {"0", "1", "2"}))
        return false;
    r.shuffle = ToInt(fields[7]);
    r.splitMax = ToInt(fields[8]);
    r.surrender = ToInt(fields[11]);
    rules = r;
    return true;
}

std::string RulesFilePath()
{
    return BasePath() + "System/Rules.dat";
}

const std::string& RulesMissingMessage()
{
    return SJIS("ルール設定ファイルが見つかりません\r\nゲームの初期設定を行ってください");
}

const std::string& RulesInvalidMessage()
{
    return SJIS("ルール設定に誤りがあります\r\nゲームの初期設定を行ってください");
}

RulesLoad LoadRules(Game& e, RuleSettings* loaded)
{
    ForceFolders(BasePath() + "System");
    const std::string path = RulesFilePath();
    if (!FileExists(path))
        return FolderExists(path) ? RulesLoad::Invalid : RulesLoad::Missing;

    std::string content;
    try {
        content = ReadWholeFile(path);
    } catch (const FileError&) {
        // There but unreadable (permissions): as good as an invalid file. It stays; the rules
        // dialog's save replaces it or says why it cannot.
        return RulesLoad::Invalid;
    }
    RuleSettings rules;
    bool valid = false;
    try {
        // Blanks and line ends around the text (a hand edit) are no part of it.
        valid = ParseRulesText(TrimBlanks(HexDecode(TrimBlanks(content))), rules);
    } catch (const ConversionError&) {
        valid = false;
    }
    if (!valid) {
        DeleteFileRetry(path);
        return RulesLoad::Invalid;
    }
    ApplyRules(e, rules);
    if (loaded != nullptr)
        *loaded = rules;
    return RulesLoad::Loaded;
}

RuleSettings CurrentRules(const Game& e, int gameSpeed)
{
    RuleSettings r;
    r.balance = e.F_BALANCE_MEMORY ? e.F_BALANCE.Text() : e.F_BALANCE_DEF.Text();
    r.minimum = e.F_MINIMUM;
    r.maximum = e.F_MAXIMUM;
    r.balanceMemory = e.F_BALANCE_MEMORY;
    r.gameSpeed = gameSpeed;
    r.randomMode = e.F_RANDOMMODE;
    r.decks = e.F_DECK;
    r.shuffle = e.F_SHUFFLE;
    r.splitMax = e.F_SPLIT_MAX;
    r.splitDas = e.F_SPLIT_DAS_FLG;
    r.splitAceResplit = e.F_SPLIT_ACE_RESPLIT;
    r.surrender = e.F_SURRENDER;
    return r;
}

void ApplyRules(Game& e, const RuleSettings& r)
{
    e.F_BALANCE.SetText(r.balance);
    e.F_BALANCE_DEF.SetText(r.balance);
    e.F_MINIMUM = r.minimum;
    e.F_MAXIMUM = r.maximum;
    e.F_BALANCE_MEMORY = r.balanceMemory;
    e.F_RANDOMMODE = r.randomMode;
    e.F_DECK = r.decks;
    e.F_SHUFFLE = r.shuffle;
    e.F_SPLIT_MAX = r.splitMax;
    e.F_SPLIT_DAS_FLG = r.splitDas;
    e.F_SPLIT_ACE_RESPLIT = r.splitAceResplit;
    e.F_SURRENDER = r.surrender;
}

void WriteRulesFile(const RuleSettings& rules)
{
    ForceFolders(BasePath() + "System");
    WriteWholeFile(RulesFilePath(), HexEncode(RulesText(rules)));
}

void SaveRules(const Game& e, int gameSpeed)
{
    WriteRulesFile(CurrentRules(e, gameSpeed));
}

void SaveRulesOnClose(Game& e, int gameSpeed)
{
    if (!FileExists(RulesFilePath()))
        return;
    const std::string& balance = e.F_BALANCE.Text();
    if (balance.empty() || balance[0] == '0')
        e.F_BALANCE.SetText("5000");
    SaveRules(e, gameSpeed);
}

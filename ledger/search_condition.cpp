#include "ledger/search_condition.h"

#include "ledger/day_calculations.h"

#include "ledger/ledger_files.h"

#include "common/conversion_error.h"
#include "common/eucsjis.h"
#include "common/fileio.h"
#include "common/strctrl.h"
#include "common/textvalues.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>

namespace {

// A value as a number the way CompareNumericText reads amounts: "円" and "%" and the blanks
// around the rest removed, then a fixed-point decimal.
std::optional<Currency> NumberOfValue(std::string_view text)
{
    return Currency::FromText(TrimBlanks(ReplaceText(ReplaceText(text, SJIS("円"), ""), "%", "")));
}

const Comparison* FindComparison(std::string_view type, std::string_view label)
{
    const std::vector<Comparison>& offered = ComparisonsFor(type);
    const auto found = std::find_if(offered.begin(), offered.end(),
                                    [label](const Comparison& c) { return c.label == label; });
    return found == offered.end() ? nullptr : &*found;
}

// The date or time of a text TextToDateTime reads, or nothing.
std::optional<DateTime> DateTimeOfText(std::string_view text)
{
    try {
        return TextToDateTime(text);
    } catch (const ConversionError&) {
        return std::nullopt;
    }
}

std::string ItemMessage(const SearchItem& item, const char* utf8Rest)
{
    return SJIS("「") + item.key + Utf8ToShiftJis(utf8Rest);
}

} // namespace

const std::vector<SearchItem>& SearchItems()
{
    using enum ValueForm;
    static const std::vector<SearchItem> items = {
        {SJIS("開始日付年月日"), SJIS("日付"), 0, Date},
        {SJIS("プレー時間"), SJIS("日付"), 2, Time},
        {SJIS("プレー場所"), SJIS("文字"), 3, Text},
        {SJIS("プレーゲーム"), SJIS("文字"), 4, Text},
        {SJIS("開始残高"), SJIS("数値"), 5, Number},
        {SJIS("追加入金"), SJIS("数値"), 6, Number},
        {SJIS("終了残高"), SJIS("数値"), 7, Number},
        {SJIS("収支"), SJIS("数値"), 8, Number},
        {SJIS("出金"), SJIS("数値"), 9, Number},
        {SJIS("時給"), SJIS("数値"), 10, Number},
        {SJIS("ベット数"), SJIS("数値"), 11, Number},
        {SJIS("トータルベット"), SJIS("数値"), 15, Number},
        {SJIS("最高ベット"), SJIS("数値"), 16, Number},
        {SJIS("平均ベット"), SJIS("数値"), 17, Number},
        {SJIS("ペイアウト"), SJIS("数値"), 18, Number},
        {SJIS("最大連勝数"), SJIS("数値"), 19, Number},
        {SJIS("最大連敗数"), SJIS("数値"), 20, Number},
        {SJIS("残高詳細情報"), SJIS("文字"), 21, Text},
        {SJIS("ボーナス種別"), SJIS("文字"), 23, Text},
        {SJIS("備考"), SJIS("文字列"), 28, Wildcard},
    };
    return items;
}

const SearchItem* FindSearchItem(std::string_view key)
{
    const std::vector<SearchItem>& items = SearchItems();
    const auto found = std::find_if(items.begin(), items.end(),
                                    [key](const SearchItem& item) { return item.key == key; });
    return found == items.end() ? nullptr : &*found;
}

const std::vector<Comparison>& ComparisonsFor(std::string_view type)
{
    static const std::vector<Comparison> ordered = {
        {SJIS("等しい（＝）"), "="},     {SJIS("等しくない（＜＞）"), "<>"},
        {SJIS("より大きい（＞）"), ">"}, {SJIS("より小さい（＜）"), "<"},
        {SJIS("以上（＞＝）"), ">="},    {SJIS("以下（＜＝）"), "<="},
    };
    static const std::vector<Comparison> equality(ordered.begin(), ordered.begin() + 2);
    static const std::vector<Comparison> wildcard = {{SJIS("ワイルド"), "*"}};
    static const std::vector<Comparison> none;
    if (type == SJIS("日付") || type == SJIS("数値"))
        return ordered;
    if (type == SJIS("文字"))
        return equality;
    if (type == SJIS("文字列"))
        return wildcard;
    return none;
}

const std::string& WildcardLabel()
{
    return SJIS("ワイルド");
}

const std::vector<std::string>& ConnectorLabels()
{
    static const std::vector<std::string> labels = {SJIS("かつ（AND）"), SJIS("または（OR）"),
                                                    EndConnectorLabel()};
    return labels;
}

const std::string& EndConnectorLabel()
{
    return SJIS("終了");
}

std::string ConnectorOperator(std::string_view label)
{
    if (label == ConnectorLabels()[0])
        return "AND";
    if (label == ConnectorLabels()[1])
        return "OR";
    return {};
}

int UsedConditionRows(const ConditionRows& rows)
{
    for (int row = 0; row + 1 < kConditionRowCount; ++row) {
        const std::string& connector = rows[static_cast<std::size_t>(row)].connector;
        if (connector == EndConnectorLabel())
            return row + 1;
        if (ConnectorOperator(connector).empty())
            return 0;
    }
    return rows.back().value.empty() ? 0 : kConditionRowCount;
}

std::string BuildSearchCondition(const ConditionRows& rows, int count)
{
    std::string condition;
    for (int i = 0; i < count && i < kConditionRowCount; ++i) {
        const ConditionRow& row = rows[static_cast<std::size_t>(i)];
        if (i > 0)
            condition +=
                "," + ConnectorOperator(rows[static_cast<std::size_t>(i - 1)].connector) + ",";
        const Comparison* comparison = FindComparison(row.type, row.comparison);
        condition += "\"" + row.item + "," + row.type + "," + (comparison ? comparison->op : "") +
                     "," + row.value + "\"";
    }
    return condition;
}

CheckedValue CheckConditionValue(const SearchItem& item, std::string_view value)
{
    CheckedValue checked;
    const std::string trimmed = TrimBlanks(value);
    if (trimmed.empty()) {
        checked.problem = ItemMessage(item, "」の条件値を入力してください");
        return checked;
    }
    // Neither byte can be the trail byte of a double-byte character.
    if (trimmed.find_first_of("\",") != std::string::npos) {
        checked.problem = SJIS("条件値に \" と , は使用できません");
        return checked;
    }
    switch (item.form) {
    case ValueForm::Number:
        if (!Currency::FromText(trimmed)) {
            checked.problem = ItemMessage(item, "」の条件値は半角数値で入力してください");
            return checked;
        }
        checked.value = trimmed;
        return checked;
    case ValueForm::Date: {
        const std::optional<DateTime> date = DateTimeOfText(trimmed);
        if (!date || trimmed.find(' ') != std::string::npos ||
            trimmed.find(':') != std::string::npos) {
            checked.problem = ItemMessage(item, "」の条件値は日付（yyyy/mm/dd）で入力してください");
            return checked;
        }
        checked.value = FormatDateTime("yyyy/mm/dd", *date);
        return checked;
    }
    case ValueForm::Time: {
        // A play time is a duration: a visit of a day or more is "26:30".
        const std::optional<long long> minutes = PlayTimeMinutes(trimmed);
        if (!minutes) {
            checked.problem = ItemMessage(item, "」の条件値は時間（hh:mm）で入力してください");
            return checked;
        }
        char text[32];
        std::snprintf(text, sizeof text, "%02lld:%02lld", *minutes / 60, *minutes % 60);
        checked.value = text;
        return checked;
    }
    case ValueForm::Text:
    case ValueForm::Wildcard:
        break;
    }
    checked.value = trimmed;
    return checked;
}

void SortConditionValues(std::vector<std::string>& values)
{
    // Each value is read once; numbers sort before texts, so the order is a strict weak
    // order even on a list that mixes them (CompareNumericText alone is not).
    struct Keyed
    {
        std::optional<Currency> number;
        std::string text;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(values.size());
    for (std::string& value : values)
        keyed.push_back({NumberOfValue(value), std::move(value)});
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.number && b.number)
            return *a.number < *b.number;
        if (a.number || b.number)
            return a.number.has_value();
        return a.text < b.text;
    });
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = std::move(keyed[i].text);
}

std::vector<std::string> ReadConditionValues(const SearchItem& item)
{
    const std::string path = ValueIndexPath(item.valueFile);
    if (!FileExists(path))
        throw FileError(ENOENT, path, "read");
    std::vector<std::string> values;
    for (std::string& line : TextLines(ReadWholeFile(path)))
        if (!line.empty())
            values.push_back(std::move(line));
    SortConditionValues(values);
    return values;
}

ConditionRows RowsOfPattern(const SearchPattern& pattern)
{
    ConditionRows rows;
    const auto text = [&pattern](int index) {
        return pattern.texts[static_cast<std::size_t>(index)];
    };
    for (int row = 0; row < kConditionRowCount; ++row) {
        ConditionRow& r = rows[static_cast<std::size_t>(row)];
        r.item = text(PatternItemIndex(row));
        r.type = text(PatternTypeIndex(row));
        r.comparison = text(PatternComparisonIndex(row));
        r.value = text(PatternValueIndex(row));
        if (row + 1 < kConditionRowCount)
            r.connector = text(PatternConnectorIndex(row));
    }
    return rows;
}

bool PatternFitsDialog(const SearchPattern& pattern)
{
    for (const ConditionRow& row : RowsOfPattern(pattern)) {
        const SearchItem* item = row.item.empty() ? nullptr : FindSearchItem(row.item);
        if (!row.item.empty() && !item)
            return false;
        if (row.type != (item ? item->type : std::string()))
            return false;
        if (!row.comparison.empty() && !FindComparison(row.type, row.comparison))
            return false;
        if (!row.connector.empty() && std::find(ConnectorLabels().begin(), ConnectorLabels().end(),
                                                row.connector) == ConnectorLabels().end())
            return false;
    }
    return true;
}

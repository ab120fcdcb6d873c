#pragma once

#include "ledger/ledger_settings.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

// What the condition dialog of the ledger's search offers and builds, without a window: the
// searchable items with their comparison type and value index file, the comparisons and
// connectors as shown and as stored, the check of a typed value, the order of the value
// lists, and the condition text built from the dialog's rows. Texts are code page 932.

// How a value of an item is written, which decides the check of a typed value.
enum class ValueForm { Date, Time, Number, Text, Wildcard };

// A searchable item: the report key, the comparison type ("日付", "数値", "文字" or "文字列")
// and the value index file (ledger_files.h ValueIndexPath) that lists its values.
struct SearchItem
{
    std::string key;
    std::string type;
    int valueFile = 0;
    ValueForm form = ValueForm::Text;
};

// The 20 searchable items in the order of the dialog's item lists.
const std::vector<SearchItem>& SearchItems();
// The item of a report key, or null.
const SearchItem* FindSearchItem(std::string_view key);

// A comparison as its list shows it and the operator the condition stores.
struct Comparison
{
    std::string label;
    std::string op;
};
// The comparisons offered for a type, in list order; none for an unknown type.
const std::vector<Comparison>& ComparisonsFor(std::string_view type);
// "ワイルド": the comparison that asks for a text contained in the value.
const std::string& WildcardLabel();

// The connector labels in list order: "かつ（AND）", "または（OR）", "終了".
const std::vector<std::string>& ConnectorLabels();
// "終了": the connector that ends the condition.
const std::string& EndConnectorLabel();
// The stored connector of a label: "AND" or "OR"; empty for "終了" and unknown labels.
std::string ConnectorOperator(std::string_view label);

// One row of the dialog as its controls show it: item (report key), type, comparison label,
// value and connector label (the last row has none).
struct ConditionRow
{
    std::string item;
    std::string type;
    std::string comparison;
    std::string value;
    std::string connector;
};
inline constexpr int kConditionRowCount = 5;
using ConditionRows = std::array<ConditionRow, kConditionRowCount>;

// The number of rows the condition uses: rows up to and including the first whose connector
// is "終了", or all five when rows 1 to 4 are joined by AND or OR and row 5 has a value.
// 0 when the rows reach no end (an empty connector before any "終了", or an empty last value).
int UsedConditionRows(const ConditionRows& rows);

// The condition text of the first `count` rows: each row "\"item,type,operator,value\"", the
// rows joined by ",AND," or ",OR," from the connector of the row before.
std::string BuildSearchCondition(const ConditionRows& rows, int count);

// A typed or picked value checked for an item: the value to use (trimmed; a date written
// yyyy/mm/dd and a time hh:mm), or the message refusing it.
struct CheckedValue
{
    std::string value;
    std::string problem; // empty when the value is accepted
};
// Refused: an empty value, a double quote or comma (they would split the condition text), a
// 数値 item's value that is no number, a date item's value that is no real date yyyy/m/d and
// a play time that is no time h:mm.
CheckedValue CheckConditionValue(const SearchItem& item, std::string_view value);

// Sorts a value list: numbers (as CompareNumericText reads them: "円" and "%" ignored) first
// in numeric order, then the other texts in byte order. Equal numbers keep their order.
void SortConditionValues(std::vector<std::string>& values);

// The values of an item's value index file, sorted for its list. A missing file raises
// FileError (ENOENT) naming it: no report has had a value for that item yet.
std::vector<std::string> ReadConditionValues(const SearchItem& item);

// Whether the texts of a saved pattern (ledger_settings.h SearchPattern, in the order of the
// dialog's controls) are ones the dialog can show: every item one of the list (or empty),
// every type that of its item, every comparison one offered for that type, every connector
// one of the three. A pattern edited by hand or damaged fails.
bool PatternFitsDialog(const SearchPattern& pattern);

// The control indices of the dialog's pattern texts (ledger_settings.h PatternControlName):
// ComboBox1..5 the item lists of rows 1 to 5, ComboBox6..10 the comparison lists,
// ComboBox11..15 the value lists, ComboBox16..19 the connector lists of rows 1 to 4, Edit1..5
// the type fields.
inline constexpr int PatternItemIndex(int row)
{
    return row;
}
inline constexpr int PatternComparisonIndex(int row)
{
    return 5 + row;
}
inline constexpr int PatternValueIndex(int row)
{
    return 10 + row;
}
inline constexpr int PatternConnectorIndex(int row)
{
    return 15 + row;
}
inline constexpr int PatternTypeIndex(int row)
{
    return 19 + row;
}

// The rows of a pattern's texts.
ConditionRows RowsOfPattern(const SearchPattern& pattern);

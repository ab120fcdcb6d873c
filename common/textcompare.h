#pragma once

#include <string>
#include <string_view>
#include <vector>

// Comparisons the ledger's lists and searches make on record texts (code page 932).

// Compares two amounts: every "円" and "%" and the blanks around the rest removed, then as
// fixed-point decimals; when either does not convert, the cleaned texts byte by byte.
// -1 when a is smaller, 1 when larger, 0 when equal.
int CompareNumericText(std::string_view a, std::string_view b);
// The same for lines i and j of a list (a custom sort comparator); an index outside the list
// stands for empty text.
int CompareNumericText(const std::vector<std::string>& lines, int i, int j);

// True when the record value does NOT satisfy the condition. type is "日付" (dates and times,
// invalid text throws ConversionError), "数値" (numbers, single precision, a non-number
// counts 0), "文字" (exact text; "=" and "<>" only) or "文字列" (the condition less every "*"
// occurs in the value less every "<BR>"; the operator is ignored). The operators "=", "<>",
// ">", "<", ">=", "<=" read with the value on the left: ">" passes when the value is greater.
// Any other type or operator fails. type, operator and texts are code page 932.
bool FailsCondition(std::string_view type, std::string_view op, std::string_view condition,
                    std::string_view value);

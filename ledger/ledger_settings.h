#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

// The ledger's saved search conditions ("balancesheet/20_searchpattern/<name>.dat") and its
// display item file ("System/textgridcontrol.dat"). Texts are code page 932; values are
// stored hex-encoded.

// The 29 display names of the result list, in standard order.
inline constexpr int kDisplayItemCount = 29;
const std::vector<std::string>& StandardDisplayItems();

std::string DisplayItemPath(); // "System/textgridcontrol.dat"

// The chosen display names: all 29 in standard order when the file is missing, else the
// names of the file (empty entries skipped). A file that is no hexadecimal text raises
// LedgerFileError naming it.
std::vector<std::string> ReadDisplayItems();

// Writes the file whole: one line without line end, the hex form of every name followed by
// "&". A name holding "&" raises std::invalid_argument and writes nothing.
void WriteDisplayItems(const std::vector<std::string>& names);

// The texts of the condition dialog's controls "ComboBox1" ... "ComboBox19", "Edit1" ...
// "Edit5", in that order.
inline constexpr int kPatternControlCount = 24;
struct SearchPattern
{
    std::array<std::string, kPatternControlCount> texts;
};
// The control name of text i: "ComboBox<i+1>" for 0..18, "Edit<i-18>" for 19..23.
std::string PatternControlName(int index);

// "balancesheet/20_searchpattern/<name>.dat" (an empty name gives ".dat").
std::string PatternFilePath(std::string_view patternName);

// 24 lines "<control>=<HexEncode of its text>", each ending CR LF.
std::string FormatSearchPattern(const SearchPattern& pattern);

// Writes a pattern whole, replacing one of that name. An empty name, or one holding a forbidden
// character (\ / : * ? " < > | . , or a control character), raises LedgerFileError and writes
// nothing.
void WriteSearchPattern(std::string_view patternName, const SearchPattern& pattern);

// Reads a pattern by control name. A missing file or control line, or a value that is no
// hexadecimal text, raises LedgerFileError naming the file.
SearchPattern ReadSearchPattern(std::string_view patternName);

// The names of the pattern files (without ".dat"), sorted; "" for a pattern saved without a
// name.
std::vector<std::string> ListSearchPatterns();

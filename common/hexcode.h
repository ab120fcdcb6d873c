#pragma once

#include <string>
#include <string_view>

// Hexadecimal form of byte strings, as the settings files under System/ and the bodies of
// server requests store them.

// Every byte as two upper-case hexadecimal digits: "abc" -> "616263".
std::string HexEncode(std::string_view bytes);

// Reads the text two characters at a time (digits and letters of either case), one byte per
// pair; a single character left over at the end is ignored. A pair that is not hexadecimal
// throws ConversionError.
std::string HexDecode(std::string_view text);

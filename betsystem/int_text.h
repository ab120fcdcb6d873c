#pragma once

#include <string_view>

// A whole number as the pattern files write it: leading blanks, an optional "+" or "-", at
// least one decimal digit and nothing after them, within 32 bits. Any other text gives
// defaultValue.
int IntFromText(std::string_view text, int defaultValue);

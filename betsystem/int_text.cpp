#include "betsystem/int_text.h"

#include <charconv>
#include <system_error>

int IntFromText(std::string_view text, int defaultValue)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    // from_chars takes a "-" but not a "+"; a sign alone, or a sign before a blank, is no
    // number either way.
    const bool plus = !text.empty() && text.front() == '+';
    if (plus)
        text.remove_prefix(1);
    if (text.empty() || (plus && text.front() == '-'))
        return defaultValue;
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end)
        return defaultValue;
    return value;
}

#pragma once

#include <cstdio>
#include <string>

// printf formatting of a code page 932 format text, for the messages of the simulator's
// stake operations: "%" is never the trail byte of a double-byte character, so the format
// can be given as it stands. Arguments are what printf takes ("%s" wants a const char*).
template <typename... Args>
std::string FormatCp932(const std::string& format, Args... args)
{
    const int length = std::snprintf(nullptr, 0, format.c_str(), args...);
    if (length <= 0)
        return {};
    std::string text(static_cast<std::size_t>(length), '\0');
    std::snprintf(text.data(), text.size() + 1, format.c_str(), args...);
    return text;
}

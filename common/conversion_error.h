#pragma once

#include <stdexcept>
#include <string>

// A text that does not convert to the value asked for: a bad hexadecimal pair, a timestamp or
// date that names no real date, a card text that is no number. Thrown by the text library,
// caught by the handler of the user's action.
struct ConversionError : std::runtime_error
{
    explicit ConversionError(const std::string& what) : std::runtime_error(what) {}
};

#include "engine/money_text.h"

#include <charconv>
#include <utility>

std::string FormatMoney(float value)
{
    // Locale-independent "%.2f" (a decimal point whatever the user's locale).
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
    return std::string(buffer, result.ptr);
}

std::string ShortMoneyText(float value)
{
    std::string text = FormatMoney(value);
    for (const auto& [from, to] :
         {std::pair<std::string_view, std::string_view>{".00", ""}, {".50", ".5"}}) {
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at))
            text.replace(at, from.size(), to);
    }
    return text;
}

void MoneyText::SetText(std::string_view text)
{
    text_.assign(text);
    textIsFormatted_ = true;
    float value = 0.0f;
    const char* begin = text_.data();
    const char* end = begin + text_.size();
    if (begin != end && *begin == '+')
        ++begin;
    const auto result = std::from_chars(begin, end, value, std::chars_format::fixed);
    value_ = result.ec == std::errc() ? value : 0.0f;
}

const std::string& MoneyText::Text() const
{
    if (!textIsFormatted_) {
        text_ = FormatMoney(value_);
        textIsFormatted_ = true;
    }
    return text_;
}

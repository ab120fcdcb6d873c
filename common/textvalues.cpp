#include "common/textvalues.h"

#include "common/conversion_error.h"
#include "common/dbcs.h"
#include "common/eucsjis.h"
#include "common/strctrl.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads 1..maxDigits digits at text[at...] into value; false when there are none or more.
bool ReadNumber(std::string_view text, std::size_t& at, std::size_t maxDigits, int& value)
{
    const std::size_t start = at;
    value = 0;
    while (at < text.size() && IsDigit(text[at])) {
        if (at - start == maxDigits)
            return false;
        value = value * 10 + (text[at] - '0');
        ++at;
    }
    return at > start;
}

bool Expect(std::string_view text, std::size_t& at, char c)
{
    if (at >= text.size() || text[at] != c)
        return false;
    ++at;
    return true;
}

std::string_view TrimBlanks(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Parses yyyy/m/d at text[at...].
bool ReadDate(std::string_view text, std::size_t& at, DateTime& value)
{
    const std::size_t start = at;
    return ReadNumber(text, at, 4, value.year) && at - start == 4 && Expect(text, at, '/') &&
           ReadNumber(text, at, 2, value.month) && Expect(text, at, '/') &&
           ReadNumber(text, at, 2, value.day);
}

// Parses h:n or h:n:s at text[at...].
bool ReadTime(std::string_view text, std::size_t& at, DateTime& value)
{
    if (!ReadNumber(text, at, 2, value.hour) || !Expect(text, at, ':') ||
        !ReadNumber(text, at, 2, value.minute))
        return false;
    value.second = 0;
    if (at < text.size() && text[at] == ':')
        return Expect(text, at, ':') && ReadNumber(text, at, 2, value.second);
    return true;
}

std::optional<DateTime> ParseDateTime(std::string_view text)
{
    text = TrimBlanks(text);
    DateTime value;
    std::size_t at = 0;
    if (text.find('/') != std::string_view::npos) {
        if (!ReadDate(text, at, value))
            return std::nullopt;
        if (at < text.size()) {
            const std::size_t blanks = at;
            while (at < text.size() && text[at] == ' ')
                ++at;
            if (at == blanks || !ReadTime(text, at, value))
                return std::nullopt;
        }
    } else if (!ReadTime(text, at, value)) {
        return std::nullopt;
    }
    if (at != text.size() || !IsValidDateTime(value))
        return std::nullopt;
    return value;
}

std::optional<DateTime> ParseTimestamp(std::string_view text)
{
    if (text.size() != 14)
        return std::nullopt;
    for (char c : text)
        if (!IsDigit(c))
            return std::nullopt;
    const auto number = [text](std::size_t from, std::size_t count) {
        int value = 0;
        for (std::size_t i = from; i < from + count; ++i)
            value = value * 10 + (text[i] - '0');
        return value;
    };
    DateTime value;
    value.year = number(0, 4);
    value.month = number(4, 2);
    value.day = number(6, 2);
    value.hour = number(8, 2);
    value.minute = number(10, 2);
    value.second = number(12, 2);
    if (!IsValidDateTime(value))
        return std::nullopt;
    return value;
}

} // namespace

void AppendDecimal(std::string& out, long long value)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

bool IsTrueText(std::string_view text)
{
    return UpperCase(text) == "TRUE";
}

std::string BoolText(bool value)
{
    return value ? "True" : "False";
}

std::optional<Currency> Currency::FromText(std::string_view text)
{
    constexpr std::int64_t kMaxWhole = std::numeric_limits<std::int64_t>::max() / 10000 - 1;
    std::size_t at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        negative = text[at++] == '-';
    std::int64_t whole = 0;
    std::size_t digits = 0;
    for (; at < text.size() && IsDigit(text[at]); ++at, ++digits) {
        whole = whole * 10 + (text[at] - '0');
        if (whole > kMaxWhole)
            return std::nullopt;
    }
    // The first four places as ten-thousandths; the fifth decides the rounding.
    std::int64_t fraction = 0;
    if (at < text.size() && text[at] == '.') {
        ++at;
        int places = 0;
        bool roundUp = false;
        for (; at < text.size() && IsDigit(text[at]); ++at, ++digits, ++places) {
            if (places < 4)
                fraction = fraction * 10 + (text[at] - '0');
            else if (places == 4)
                roundUp = text[at] >= '5';
        }
        for (; places < 4; ++places)
            fraction *= 10;
        if (roundUp)
            ++fraction;
    }
    if (digits == 0 || at != text.size())
        return std::nullopt;
    const std::int64_t units = whole * 10000 + fraction;
    return FromUnits(negative ? -units : units);
}

CheckNumberResult CheckNumberText(std::string_view text, std::string_view allowed, Currency minimum,
                                  Currency maximum)
{
    const bool all = allowed.starts_with('*');
    const bool minusAllowed = all || allowed.find('-') != std::string_view::npos;
    const bool pointAllowed = all || allowed.find('.') != std::string_view::npos;
    bool pointSeen = false;
    bool digitSeen = false;
    bool onlyDigits = true;
    // A text of digits alone (a stake, every round of a run) is its own whole number: read
    // here, while its bytes are checked, rather than parsed a second time. Up to 14 digits
    // it is far inside Currency's range.
    constexpr std::size_t kWholeDigits = 14;
    long long whole = 0;
    std::size_t digits = 0;
    for (char c : text) {
        if (c == '.') {
            if (!pointAllowed || pointSeen)
                return NumberBadPoint;
            pointSeen = true;
            onlyDigits = false;
        } else if (c == '-') {
            if (!minusAllowed || digitSeen)
                return NumberBadMinus;
            onlyDigits = false;
        } else if (IsDigit(c)) {
            digitSeen = true;
            if (++digits <= kWholeDigits)
                whole = whole * 10 + (c - '0');
        } else {
            return NumberNotANumber;
        }
    }
    if (minimum == Currency() && maximum == Currency())
        return NumberValid;
    std::optional<Currency> value;
    if (onlyDigits && !text.empty() && text.size() <= kWholeDigits)
        value = Currency(whole);
    else
        value = Currency::FromText(text);
    if (!value)
        return NumberNotANumber;
    if (*value < minimum || *value > maximum)
        return NumberOutOfRange;
    return NumberValid;
}

long double TextToFloatDef(std::string_view text, long double defaultValue)
{
    std::size_t at = 0;
    while (at < text.size() && text[at] == ' ')
        ++at;
    text.remove_prefix(at);
    // Check the form here: from_chars alone would also take "inf", "nan" and hexadecimal.
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    std::size_t i = 0;
    std::size_t digits = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i)
        ++digits;
    if (i < text.size() && text[i] == '.')
        for (++i; i < text.size() && IsDigit(text[i]); ++i)
            ++digits;
    if (digits == 0)
        return defaultValue;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        const std::size_t exponentStart = i;
        while (i < text.size() && IsDigit(text[i]))
            ++i;
        if (i == exponentStart)
            return defaultValue;
    }
    if (i != text.size())
        return defaultValue;
    long double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return defaultValue;
    return negative ? -value : value;
}

DateTime TextToDateTime(std::string_view text)
{
    const std::optional<DateTime> value = ParseDateTime(text);
    if (!value)
        throw ConversionError("'" + std::string(text) + "' is not a valid date and time");
    return *value;
}

DateTime TimestampToDateTime(std::string_view text)
{
    const std::optional<DateTime> value = ParseTimestamp(text);
    if (!value)
        throw ConversionError("'" + std::string(text) + "' is not a valid timestamp");
    return *value;
}

bool TryTimestampToDateTime(std::string_view text, DateTime& result)
{
    const std::optional<DateTime> value = ParseTimestamp(text);
    if (value)
        result = *value;
    return value.has_value();
}

int CardTextValue(std::string_view text)
{
    std::string rest;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = cp932::CharLength(text, i);
        const char c = text[i];
        if (length == 2 || (c != 'D' && c != 'S' && c != 'C' && c != 'H'))
            rest += text.substr(i, length);
        i += length;
    }
    std::string_view digits = rest;
    if (digits.starts_with('+'))
        digits.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        throw ConversionError("'" + std::string(text) + "' is not a card value");
    return value;
}

void FormatRecordLine(int games, int wins, int losses, int ties, double staked, double returned,
                      float& payout, std::string& text)
{
    const auto percent = [games](int count) {
        return games == 0
                   ? 0
                   : static_cast<int>(RoundHalfAway(static_cast<double>(count) / games * 100));
    };
    payout = staked == 0 ? 0.0f : static_cast<float>(returned / staked * 100);
    // Built piece by piece rather than with printf: the simulator writes this line after
    // every one of up to a million rounds.
    const auto number = [&text](long long value) { AppendDecimal(text, value); };
    text.clear();
    number(games);
    text += SJIS("戦 ");
    number(wins);
    text += SJIS("勝(");
    number(percent(wins));
    text += " %) ";
    number(losses);
    text += SJIS("敗(");
    number(percent(losses));
    text += " %) ";
    number(ties);
    text += SJIS("分(");
    number(percent(ties));
    text += " %) ";
    text += SJIS("ペイアウト：");
    // "%2.f": no decimals, at least two characters.
    char digits[400];
    const auto end = std::to_chars(digits, digits + sizeof digits, static_cast<double>(payout),
                                   std::chars_format::fixed, 0)
                         .ptr;
    if (end - digits < 2)
        text += ' ';
    text.append(digits, end);
    text += " %";
}

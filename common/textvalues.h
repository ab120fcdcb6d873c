#pragma once

#include "common/datetime.h"

#include <cmath>
#include <compare>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

// Values written as text: booleans, numbers, fixed-point amounts, timestamps, card values,
// and the one-line result summary. Conversions that must succeed throw ConversionError
// (common/conversion_error.h); the others return a default or a result code.

// Appends a whole number in decimal ("%d" without printf, for lines written per round).
void AppendDecimal(std::string& out, long long value);

// True when the text, upper-cased, is "TRUE".
bool IsTrueText(std::string_view text);
// "True" or "False".
std::string BoolText(bool value);

// Rounds half away from zero: x >= 0 gives trunc(x + 0.5), x < 0 gives trunc(x - 0.5).
// Values beyond the range of long long are clamped to it; NaN gives 0. Inline: the counts
// round one for every card dealt.
inline long long RoundHalfAway(double x)
{
    if (std::isnan(x))
        return 0;
    const double shifted = x >= 0 ? x + 0.5 : x - 0.5;
    // 2^63 is the first value that no long long holds. Within the range the conversion cuts
    // toward zero, as trunc would (doubles this large are whole numbers already).
    constexpr double kLimit = 9223372036854775808.0;
    if (shifted >= kLimit)
        return std::numeric_limits<long long>::max();
    if (shifted < -kLimit)
        return std::numeric_limits<long long>::min();
    return static_cast<long long>(shifted);
}

// A fixed-point decimal with four places (ten-thousandths in 64 bits), as number limits and
// amounts are compared. A whole number converts implicitly: CheckNumberText(t, "", 1, 99999).
struct Currency
{
    std::int64_t units = 0; // ten-thousandths

    constexpr Currency() = default;
    constexpr Currency(long long whole) : units(whole * 10000) {}
    static constexpr Currency FromUnits(std::int64_t units)
    {
        Currency value;
        value.units = units;
        return value;
    }
    // An optional sign, digits, an optional "." and fraction (at least one digit in all);
    // places beyond the fourth are rounded half away from zero. Empty when the text is not
    // of that form or lies outside the range.
    static std::optional<Currency> FromText(std::string_view text);

    auto operator<=>(const Currency&) const = default;
};

// The results of CheckNumberText.
enum CheckNumberResult : int {
    NumberValid = 0,
    NumberOutOfRange = -6,
    NumberBadPoint = -7, // a "." where none is allowed, or a second one
    NumberBadMinus = -8, // a "-" where none is allowed, or after a digit
    NumberNotANumber = -9,
};

// Checks a typed number. allowed permits the minus sign when it contains "-", the decimal
// point when it contains ".", and both when it begins with "*". Every byte must be a digit
// or a permitted sign or point. With minimum and maximum both 0 that is all (empty text
// passes); otherwise the text must convert (empty text does not) and lie in the range.
CheckNumberResult CheckNumberText(std::string_view text, std::string_view allowed, Currency minimum,
                                  Currency maximum);

// The value of a decimal number text: leading blanks, an optional sign, digits with an
// optional "." and fraction, an optional exponent, and nothing else; "." whatever the
// locale. Anything else (also a value out of range) gives defaultValue.
long double TextToFloatDef(std::string_view text, long double defaultValue);

// A date and time written yyyy/m/d, h:n or h:n:s, or a date, blanks and a time (leading and
// trailing blanks allowed); a time alone lies on the day of the default DateTime
// (1899-12-30). Throws ConversionError when the text is of no such form or names no real
// date or time.
DateTime TextToDateTime(std::string_view text);

// The 14 digits yyyymmddhhnnss as a date and time; throws ConversionError for any other
// text and for a date or time that does not exist.
DateTime TimestampToDateTime(std::string_view text);
// The same without throwing: false, and result untouched, for text that does not convert.
bool TryTimestampToDateTime(std::string_view text, DateTime& result);

// The rank of a card text: the text less every "D", "S", "C" and "H" as a whole number
// ("H10" -> 10, "S1" -> 1). Throws ConversionError when the rest is no number.
int CardTextValue(std::string_view text);

// The statistics line "%d戦 %d勝(%d %%) %d敗(%d %%) %d分(%d %%) ペイアウト：%2.f %%" (code page
// 932) with games, wins, losses and ties, each percentage RoundHalfAway(count / games * 100)
// and the payout returned / staked * 100 in single precision, which also goes to payout.
// With no games every percentage is 0, and with nothing staked the payout is 0, so the line
// before any round reads "0戦 0勝(0 %) 0敗(0 %) 0分(0 %) ペイアウト： 0 %".
void FormatRecordLine(int games, int wins, int losses, int ties, double staked, double returned,
                      float& payout, std::string& text);

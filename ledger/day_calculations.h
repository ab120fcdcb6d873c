#pragma once

#include <optional>
#include <string>
#include <string_view>

// The figures the day report page derives from what the user typed. Everything is computed in
// exact integer arithmetic on calendar dates (no time zone, no daylight-saving shift), so a
// figure never depends on how a float happens to round.

// The minutes of a play time "h:mm" (hours of any length, so a visit of more than a day,
// "26:30", counts in full; minutes 00 to 59); empty for another text.
std::optional<long long> PlayTimeMinutes(std::string_view text);

// Minutes from the start to the end of a visit: dates "yyyy/mm/dd" (one-digit month and day
// allowed), times "h:mm". Empty when any of the four is not a real date or time.
std::optional<long long> VisitMinutes(std::string_view startDate, std::string_view startTime,
                                      std::string_view endDate, std::string_view endTime);

// The play time shown for a visit: its whole span as "hh:nn" (hours two digits at least, a
// visit past midnight or of more than a day counted in full: "26:30"), "0:00" when the end lies
// before the start, empty when a date or time is missing or not real.
std::string PlayTimeText(std::string_view startDate, std::string_view startTime,
                         std::string_view endDate, std::string_view endTime);

// A typed whole number, or `otherwise` when the trimmed text is not one (sign allowed).
long long WholeNumberOr(std::string_view text, long long otherwise);

// 収支: final balance - starting balance - deposit.
long long ResultOf(long long startBalance, long long deposit, long long endBalance);

// 時給: the result divided by the play time in hours rounded to two places, truncated towards
// zero. 0 when the result is not positive, the play time is empty or not "h:mm", or it is 0:00.
long long HourlyResult(long long result, std::string_view playTime);

// 平均ベット with two decimals: total ÷ bets, or the total itself when either is 0.
std::string AverageBetText(long long totalBet, long long bets);

// ペイアウト percentage, (total + result) ÷ total × 100 with two decimals; empty when it would
// be negative (or the total is 0), which the page reports instead of showing it.
std::optional<std::string> PayoutText(long long totalBet, long long result);

// Bonus progress after `wagered` of `required`: 達成率 (truncated percentage, 0 for a required
// wager of 0) and 残ベット額 (what is left, negative once exceeded).
struct BonusProgress
{
    long long wagered = 0;
    long long percent = 0;
    long long left = 0;
};
BonusProgress BonusProgressOf(long long required, long long wagered);

#include "ledger/day_calculations.h"

#include "common/strctrl.h"

#include <charconv>
#include <chrono>
#include <cstdio>

namespace {

// "yyyy/m/d" as days since the epoch, or nothing for anything else or a date that does not
// exist.
std::optional<long long> DayNumber(std::string_view text)
{
    int parts[3] = {};
    const char* at = text.data();
    const char* end = text.data() + text.size();
    for (int i = 0; i < 3; ++i) {
        const auto [next, error] = std::from_chars(at, end, parts[i]);
        if (error != std::errc() || next == at || parts[i] < 0)
            return std::nullopt;
        at = next;
        if (i < 2) {
            if (at == end || *at != '/')
                return std::nullopt;
            ++at;
        }
    }
    if (at != end)
        return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year{parts[0]},
                                           std::chrono::month{static_cast<unsigned>(parts[1])},
                                           std::chrono::day{static_cast<unsigned>(parts[2])}};
    if (!date.ok())
        return std::nullopt;
    return std::chrono::sys_days{date}.time_since_epoch().count();
}

} // namespace

std::optional<long long> PlayTimeMinutes(std::string_view text)
{
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0 || colon + 3 != text.size())
        return std::nullopt;
    long long hours = 0;
    long long minutes = 0;
    const char* hoursEnd = text.data() + colon;
    const char* end = text.data() + text.size();
    const auto h = std::from_chars(text.data(), hoursEnd, hours);
    const auto m = std::from_chars(hoursEnd + 1, end, minutes);
    if (h.ec != std::errc() || h.ptr != hoursEnd || m.ec != std::errc() || m.ptr != end ||
        hours < 0 || minutes < 0 || minutes > 59)
        return std::nullopt;
    return hours * 60 + minutes;
}

std::optional<long long> VisitMinutes(std::string_view startDate, std::string_view startTime,
                                      std::string_view endDate, std::string_view endTime)
{
    const auto startDay = DayNumber(startDate);
    const auto endDay = DayNumber(endDate);
    // Times of day are play times below 24 hours.
    const auto start = PlayTimeMinutes(startTime);
    const auto end = PlayTimeMinutes(endTime);
    constexpr long long day = 24 * 60;
    if (!startDay || !endDay || !start || !end || *start >= day || *end >= day)
        return std::nullopt;
    return (*endDay - *startDay) * day + (*end - *start);
}

std::string PlayTimeText(std::string_view startDate, std::string_view startTime,
                         std::string_view endDate, std::string_view endTime)
{
    const auto minutes = VisitMinutes(startDate, startTime, endDate, endTime);
    if (!minutes)
        return {};
    if (*minutes < 0)
        return "0:00";
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld", *minutes / 60, *minutes % 60);
    return text;
}

long long WholeNumberOr(std::string_view text, long long otherwise)
{
    const std::string trimmed = TrimBlanks(text);
    long long value = 0;
    const char* begin = trimmed.data();
    const char* end = trimmed.data() + trimmed.size();
    if (begin != end && *begin == '+')
        ++begin;
    const auto [next, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || next != end || begin == end)
        return otherwise;
    return value;
}

long long ResultOf(long long startBalance, long long deposit, long long endBalance)
{
    return endBalance - startBalance - deposit;
}

long long HourlyResult(long long result, std::string_view playTime)
{
    const auto minutes = PlayTimeMinutes(playTime);
    if (result <= 0 || !minutes)
        return 0;
    // The play time in hundredths of an hour, the minutes rounded half up: 1:12 is 1.20 h.
    const long long hundredths = *minutes / 60 * 100 + (*minutes % 60 * 100 + 30) / 60;
    if (hundredths == 0)
        return 0;
    return result * 100 / hundredths;
}

std::string AverageBetText(long long totalBet, long long bets)
{
    const double average = (totalBet == 0 || bets == 0) ? static_cast<double>(totalBet)
                                                        : static_cast<double>(totalBet) / bets;
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", average);
    return text;
}

std::optional<std::string> PayoutText(long long totalBet, long long result)
{
    if (totalBet <= 0 || totalBet + result < 0)
        return std::nullopt;
    char text[64];
    std::snprintf(text, sizeof text, "%.2f",
                  static_cast<double>(totalBet + result) / static_cast<double>(totalBet) * 100.0);
    return text;
}

BonusProgress BonusProgressOf(long long required, long long wagered)
{
    BonusProgress progress;
    progress.wagered = wagered;
    progress.percent = required == 0 ? 0 : wagered * 100 / required;
    progress.left = required - wagered;
    return progress;
}

#include "common/datetime.h"

#include "common/dbcs.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <string_view>

namespace {

std::mutex clockMutex;
std::optional<DateTime> fixedClock;

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

void AppendNumber(std::string& out, int value, int digits)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%0*d", digits, value);
    out += buffer;
}

} // namespace

std::time_t ToTimeT(const DateTime& value)
{
    std::tm fields{};
    fields.tm_year = value.year - 1900;
    fields.tm_mon = value.month - 1;
    fields.tm_mday = value.day;
    fields.tm_hour = value.hour;
    fields.tm_min = value.minute;
    fields.tm_sec = value.second;
    fields.tm_isdst = -1; // let the time zone rules decide
    return std::mktime(&fields);
}

DateTime FromTimeT(std::time_t value, int millisecond)
{
    std::tm fields{};
    localtime_r(&value, &fields);
    DateTime result;
    result.year = fields.tm_year + 1900;
    result.month = fields.tm_mon + 1;
    result.day = fields.tm_mday;
    result.hour = fields.tm_hour;
    result.minute = fields.tm_min;
    result.second = fields.tm_sec;
    result.millisecond = millisecond;
    return result;
}

bool IsValidDateTime(const DateTime& value)
{
    return value.year >= 1 && value.year <= 9999 && value.month >= 1 && value.month <= 12 &&
           value.day >= 1 && value.day <= DaysInMonth(value.year, value.month) && value.hour >= 0 &&
           value.hour <= 23 && value.minute >= 0 && value.minute <= 59 && value.second >= 0 &&
           value.second <= 59 && value.millisecond >= 0 && value.millisecond <= 999;
}

DateTime Now()
{
    {
        std::lock_guard lock(clockMutex);
        if (fixedClock)
            return *fixedClock;
    }
    using namespace std::chrono;
    const auto now = system_clock::now();
    const auto milliseconds = duration_cast<std::chrono::milliseconds>(now.time_since_epoch());
    return FromTimeT(system_clock::to_time_t(time_point_cast<seconds>(now)),
                     static_cast<int>(milliseconds.count() % 1000));
}

void SetClock(const DateTime& fixed)
{
    std::lock_guard lock(clockMutex);
    fixedClock = fixed;
}

void ResetClock()
{
    std::lock_guard lock(clockMutex);
    fixedClock.reset();
}

std::string FormatDateTime(const char* picture, const DateTime& value)
{
    const std::string_view text(picture);
    std::string out;
    out.reserve(text.size() + 8);
    for (std::size_t i = 0; i < text.size();) {
        const std::string_view rest = text.substr(i);
        if (rest.starts_with("yyyy")) {
            AppendNumber(out, value.year, 4);
            i += 4;
        } else if (rest.starts_with("zzz")) {
            AppendNumber(out, value.millisecond, 3);
            i += 3;
        } else if (rest.starts_with("zz")) {
            AppendNumber(out, value.millisecond, 2);
            i += 2;
        } else if (rest.starts_with("z")) {
            AppendNumber(out, value.millisecond, 1);
            i += 1;
        } else if (rest.size() >= 2 && rest[0] == rest[1] &&
                   std::strchr("mdhns", rest[0]) != nullptr) {
            const char letter = rest[0];
            const int number = letter == 'm'   ? value.month
                               : letter == 'd' ? value.day
                               : letter == 'h' ? value.hour
                               : letter == 'n' ? value.minute
                                               : value.second;
            AppendNumber(out, number, 2);
            i += 2;
        } else {
            // Copy other characters whole: the second byte of a double-byte character may
            // look like a picture letter.
            const std::size_t length = cp932::CharLength(text, i);
            out += text.substr(i, length);
            i += length;
        }
    }
    return out;
}

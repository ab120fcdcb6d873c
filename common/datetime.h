#pragma once

#include <compare>
#include <ctime>
#include <string>

// A local calendar date and time, as file times, log names and ledger dates use it.
struct DateTime
{
    int year = 1899;
    int month = 12;
    int day = 30;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;

    auto operator<=>(const DateTime&) const = default;
};

// Conversions between local time and the system's time_t (seconds since the epoch, UTC).
std::time_t ToTimeT(const DateTime& value);
DateTime FromTimeT(std::time_t value, int millisecond = 0);

// Whether the fields name a real calendar date and time of day.
bool IsValidDateTime(const DateTime& value);

// The current local time. Every reading of "now" goes through here, so tests can set the
// clock: SetClock(fixed) makes Now() return that value; ResetClock() restores the real one.
DateTime Now();
void SetClock(const DateTime& fixed);
void ResetClock();

// Formats with the picture letters yyyy, mm, dd, hh, nn, ss (two digits each but the year)
// and z, zz, zzz (the milliseconds, padded to at least one, two or three digits); every
// other character is copied: FormatDateTime("yyyymmddhhnnss", t).
std::string FormatDateTime(const char* picture, const DateTime& value);

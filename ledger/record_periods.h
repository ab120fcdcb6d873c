#pragma once

#include <string>
#include <string_view>
#include <vector>

// The periods the ledger's record page narrows a search to: the year, month and week index
// files and the day reports with a play history. Every list is in date order, whatever order
// the file system lists the folders in. Texts are code page 932.

// The years that have a year index file ("2009", ...), ascending. Files whose name is not a
// four-digit year are passed over.
std::vector<std::string> ListYears();

// The months ("01" ... "12") of the year that have a month index file, ascending.
std::vector<std::string> ListMonths(std::string_view year);

// A week index file: "20081228-0103" (the file name less ".txt"), its Sunday "20081228" and
// the text the week list shows: "mmdd-mmdd" when the Sunday lies in the chosen year, the
// whole name when it lies in the year before ("20081228-0103" under 2009/01), so that the
// list never shows a week as if it were of the wrong year.
struct WeekEntry
{
    std::string fileName;
    std::string sunday;
    std::string shown;
};

// The weeks of the week index folder whose Sunday or Saturday lies in that month of that
// year, by Sunday: a week across a month end is listed under both months (20081228-0103
// under 2008/12 and 2009/01). Files whose name is no week (a real Sunday and its Saturday)
// are passed over.
std::vector<WeekEntry> ListWeeks(std::string_view year, std::string_view month);

// A report of the day list: "2009010101収支日報" and "2009年01月01日-01".
struct DayEntry
{
    std::string reportName;
    std::string shown;
};

// The seven days "yyyymmdd" of the week that begins on the Sunday "yyyymmdd" (any real date
// is taken as the first day). A text that is no real date raises std::invalid_argument.
std::vector<std::string> DaysOfWeek(std::string_view sunday);

// The reports of the seven days from the Sunday ("yyyymmdd") that exist and have their own
// saved play history ("yyyymmddNN_detailed.txt"), by date and number. A temporary history
// left by an edit that was never saved (12 digits) has no report and never shows. A Sunday
// that is no real date raises std::invalid_argument.
std::vector<DayEntry> ListDays(std::string_view sunday);

// What the period lists have chosen; an empty text is not chosen. weekSunday is the Sunday
// of a WeekEntry, dayReport the report name of a DayEntry. A lower choice needs the upper
// ones (the lists enable it only then); the lowest one chosen decides the period.
struct PeriodChoice
{
    std::string year{};
    std::string month{};
    std::string weekSunday{};
    std::string dayReport{};
};

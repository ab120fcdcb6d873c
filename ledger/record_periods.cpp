/*
 * Builds the year, month, week and day lists from file names alone; no file is opened. FileStems
 * lists a folder and strips the suffix, and each list then drops names of the wrong form and sorts
 * the rest. Dates stay zero-padded digit texts, whose text order is date order, and become
 * calendar days only to be checked or counted on. The Sunday of a WeekEntry is what DaysOfWeek and
 * ListDays take as their start.
 */
#include "ledger/record_periods.h"

#include "ledger/day_report.h"
#include "ledger/ledger_files.h"

#include "common/eucsjis.h"
#include "common/fileio.h"
#include "common/strctrl.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <set>
#include <stdexcept>

namespace {

// True for an empty text, so callers test the length as well.
bool AllDigits(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The names of the folder's files that end with the suffix, less the suffix.
std::vector<std::string> FileStems(const std::string& folder, std::string_view suffix)
{
    std::vector<std::string> paths;
    ListFolderFiles(folder, paths);
    std::vector<std::string> stems;
    for (const std::string& path : paths) {
        std::string name = ExtractNamePart(path);
        // The name must be longer than the suffix, so a file named just ".txt" gives no empty
        // stem.
        if (name.size() > suffix.size() && name.ends_with(suffix)) {
            name.resize(name.size() - suffix.size());
            stems.push_back(std::move(name));
        }
    }
    return stems;
}

// The date "yyyymmdd" when it is a real one.
std::optional<std::chrono::sys_days> DayOf(std::string_view yyyymmdd)
{
    // The digit check must come first, as the arithmetic below takes each character for a digit.
    if (yyyymmdd.size() != 8 || !AllDigits(yyyymmdd))
        return std::nullopt;
    const auto number = [&](std::size_t from, std::size_t length) {
        int value = 0;
        for (char c : yyyymmdd.substr(from, length))
            value = value * 10 + (c - '0');
        return value;
    };
    const std::chrono::year_month_day date{std::chrono::year{number(0, 4)},
                                           std::chrono::month{static_cast<unsigned>(number(4, 2))},
                                           std::chrono::day{static_cast<unsigned>(number(6, 2))}};
    // Without this test 20090229 would silently turn into 20090301 in the conversion below.
    if (!date.ok())
        return std::nullopt;
    return std::chrono::sys_days{date};
}

// Zero padding keeps the text at eight digits for years of up to four digits, which the
// comparisons and fixed positions elsewhere need.
std::string Yyyymmdd(std::chrono::sys_days day)
{
    const std::chrono::year_month_day date{day};
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02u%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

} // namespace

std::vector<std::string> ListYears()
{
    std::vector<std::string> years;
    for (std::string& stem : FileStems(YearFolder(), ".txt"))
        if (stem.size() == 4 && AllDigits(stem))
            years.push_back(std::move(stem));
    std::sort(years.begin(), years.end());
    return years;
}

std::vector<std::string> ListMonths(std::string_view year)
{
    std::vector<std::string> months;
    for (const std::string& stem : FileStems(MonthFolder(), ".txt")) {
        if (stem.size() != 6 || !AllDigits(stem) || !stem.starts_with(year))
            continue;
        const std::string month = stem.substr(4);
        // Both sides have two digits, so comparing texts equals comparing numbers; "00" and "13"
        // drop out.
        if (month >= "01" && month <= "12")
            months.push_back(month);
    }
    std::sort(months.begin(), months.end());
    return months;
}

std::vector<WeekEntry> ListWeeks(std::string_view year, std::string_view month)
{
    const std::string chosen = std::string(year) + std::string(month); // "yyyymm"
    std::vector<WeekEntry> weeks;
    for (std::string& stem : FileStems(WeekFolder(), ".txt")) {
        // "yyyymmdd-mmdd": a real Sunday and the Saturday six days after it.
        if (stem.size() != 13 || stem[8] != '-')
            continue;
        const std::string sundayText = stem.substr(0, 8);
        const auto sunday = DayOf(sundayText);
        if (!sunday || std::chrono::weekday{*sunday} != std::chrono::Sunday)
            continue;
        // The Saturday is computed, not read, because the name leaves out its year: 20081228 plus
        // six days is 20090103, whose "0103" must match the end of "20081228-0103".
        const std::string saturdayText = Yyyymmdd(*sunday + std::chrono::days{6});
        if (stem.substr(9) != saturdayText.substr(4))
            continue;
        // Testing both ends lists a week that crosses a month end under either month.
        if (!sundayText.starts_with(chosen) && !saturdayText.starts_with(chosen))
            continue;
        // Under 2008 this week shows as "1228-0103", under 2009 with its full name. The text is
        // made before stem is moved away below.
        std::string shown = sundayText.starts_with(year) ? stem.substr(4) : stem;
        weeks.push_back(WeekEntry{std::move(stem), sundayText, std::move(shown)});
    }
    std::sort(weeks.begin(), weeks.end(),
              [](const WeekEntry& a, const WeekEntry& b) { return a.sunday < b.sunday; });
    return weeks;
}

std::vector<std::string> DaysOfWeek(std::string_view sunday)
{
    const auto first = DayOf(sunday);
    if (!first)
        throw std::invalid_argument("no date (yyyymmdd): " + std::string(sunday));
    std::vector<std::string> days;
    // Adding to calendar days, not to the digits, carries over month ends, year ends and leap
    // days.
    for (int offset = 0; offset < 7; ++offset)
        days.push_back(Yyyymmdd(*first + std::chrono::days{offset}));
    return days;
}

std::vector<DayEntry> ListDays(std::string_view sunday)
{
    // Throws on a bad date before the folder is read. The two references below point into this
    // vector, so it must outlive them.
    const std::vector<std::string> week = DaysOfWeek(sunday);
    const std::string& from = week.front();
    const std::string& to = week.back();

    const std::vector<std::string> stems = FileStems(DayFolder(), ".txt");
    // A set, since each history found below looks up its report file by name.
    const std::set<std::string> files(stems.begin(), stems.end());
    std::vector<std::string> names;
    for (const std::string& stem : stems) {
        // A saved history "yyyymmddNN_detailed"; temporary ones have 12 digits.
        const std::string_view digits = std::string_view(stem).substr(0, 10);
        // Ten digits and the nine characters of "_detailed"; the exact length is what shuts out
        // the 12-digit temporary names.
        if (stem.size() != 10 + 9 || !stem.ends_with("_detailed") || !AllDigits(digits))
            continue;
        const std::string day(digits.substr(0, 8));
        if (day < from || day > to)
            continue;
        // "2009010101_detailed" gives day 20090101 and number 1. The two characters are known to
        // be digits here, so stoi cannot fail.
        const std::string report = ReportName(day, std::stoi(std::string(digits.substr(8))));
        // A history without its "_day" file is left out, so a listed entry had both files when the
        // folder was read.
        if (IsReportName(report) && files.contains(report + "_day"))
            names.push_back(report);
    }
    std::sort(names.begin(), names.end());

    std::vector<DayEntry> days;
    for (std::string& name : names) {
        // Cuts only within the ten leading digits, so no two-byte character of the name is split:
        // "2009010101..." shows as 2009年01月01日-01.
        std::string shown = name.substr(0, 4) + SJIS("年") + name.substr(4, 2) + SJIS("月") +
                            name.substr(6, 2) + SJIS("日") + "-" + name.substr(8, 2);
        days.push_back(DayEntry{std::move(name), std::move(shown)});
    }
    return days;
}

#include "RecordFixture.h"

#include "ledger/ledger_files.h"
#include "ledger/record_periods.h"

#include "common/fileio.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using RecordPeriods = LedgerTest;

std::string Name(const char* digits)
{
    return std::string(digits) + Sjis("収支日報");
}

// Reports saved out of date order, among them the weeks around the year end 2008/2009, a
// week across the end of March and the same March week ten years later.
void SaveScrambledLedger()
{
    for (const char* date : {"2019/03/05", "2009/03/31", "2009/01/05", "2008/12/30", "2009/03/03",
                             "2010/03/09", "2009/01/01", "2009/02/25", "2019/03/06"})
        SaveReport({.date = date});
}

TEST_F(RecordPeriods, YearsAndMonthsInDateOrder)
{
    SaveScrambledLedger();
    WriteWholeFile(YearFolder() + "notes.txt", "not a year");
    EXPECT_EQ(ListYears(), (std::vector<std::string>{"2008", "2009", "2010", "2019"}));
    EXPECT_EQ(ListMonths("2009"), (std::vector<std::string>{"01", "02", "03"}));
    EXPECT_EQ(ListMonths("2008"), (std::vector<std::string>{"12"}));
    EXPECT_TRUE(ListMonths("2011").empty());
}

// Weeks of a month of one year only, by Sunday; a week across a month or year end under
// both months, shown with its year where the Sunday lies in the year before.
TEST_F(RecordPeriods, WeeksWhoseSundayOrSaturdayLiesInTheMonth)
{
    SaveScrambledLedger();
    struct Case
    {
        const char* year;
        const char* month;
        std::vector<std::vector<std::string>> weeks; // file name, Sunday, shown
    };
    const std::vector<Case> cases = {
        {"2008", "12", {{"20081228-0103", "20081228", "1228-0103"}}},
        {"2009",
         "01",
         {{"20081228-0103", "20081228", "20081228-0103"},
          {"20090104-0110", "20090104", "0104-0110"}}},
        {"2009",
         "03",
         {{"20090301-0307", "20090301", "0301-0307"}, {"20090329-0404", "20090329", "0329-0404"}}},
        {"2009", "04", {{"20090329-0404", "20090329", "0329-0404"}}},
        {"2010", "03", {{"20100307-0313", "20100307", "0307-0313"}}},
        {"2009", "05", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::vector<std::string>> listed;
        for (const WeekEntry& week : ListWeeks(c.year, c.month))
            listed.push_back({week.fileName, week.sunday, week.shown});
        EXPECT_EQ(listed, c.weeks) << c.year << "/" << c.month;
    }
}

// The days of a week across the year end: only reports that exist and have their own saved
// history, in date order; an orphan temporary history and a history without its report are
// not listed, nor days outside the week.
TEST_F(RecordPeriods, DaysListReportsWithTheirOwnHistory)
{
    SaveReport({.date = "2009/01/01", .number = 2, .history = true});
    SaveReport({.date = "2009/01/01", .number = 1, .history = true});
    SaveReport({.date = "2009/01/02", .history = false});
    SaveReport({.date = "2008/12/28", .history = true});
    SaveReport({.date = "2009/01/04", .history = true});
    WriteWholeFile(DayFolder() + "200901011230_detailed.txt", "100\r\n");
    WriteWholeFile(DayFolder() + "2009010305_detailed.txt", "100\r\n");

    std::vector<std::vector<std::string>> listed;
    for (const DayEntry& day : ListDays("20081228"))
        listed.push_back({day.reportName, day.shown});
    EXPECT_EQ(listed, (std::vector<std::vector<std::string>>{
                          {Name("2008122801"), Sjis("2008年12月28日-01")},
                          {Name("2009010101"), Sjis("2009年01月01日-01")},
                          {Name("2009010102"), Sjis("2009年01月01日-02")}}));
    EXPECT_EQ(DaysOfWeek("20081228"),
              (std::vector<std::string>{"20081228", "20081229", "20081230", "20081231", "20090101",
                                        "20090102", "20090103"}));
    EXPECT_THROW(ListDays("20090230"), std::invalid_argument);
}

} // namespace

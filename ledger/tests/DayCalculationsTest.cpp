#include "ledger/day_calculations.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct PlayTimeCase
{
    const char* startDate;
    const char* startTime;
    const char* endDate;
    const char* endTime;
    const char* expected;
};

TEST(DayCalculations, PlayTimeIsTheRealSpanOfTheVisit)
{
    const PlayTimeCase cases[] = {
        {"2009/01/15", "9:05", "2009/01/15", "11:35", "02:30"},
        {"2009/01/15", "22:40", "2009/01/16", "1:10", "02:30"},  // past midnight
        {"2009/01/15", "10:00", "2009/01/16", "12:30", "26:30"}, // longer than a day
        {"2008/12/31", "23:00", "2009/01/01", "0:15", "01:15"},  // across a year end
        {"2009/03/08", "1:30", "2009/03/08", "3:30", "02:00"},   // no clock shift on any day
        {"2009/01/15", "12:00", "2009/01/15", "11:00", "0:00"},  // end before start
        {"2009/01/15", "12:00", "2009/01/15", "12:00", "00:00"},
        {"2009/01/15", "12:00", "", "13:00", ""},           // end date missing
        {"2009/02/30", "12:00", "2009/03/01", "13:00", ""}, // no such date
        {"2009/01/15", "24:00", "2009/01/16", "1:00", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlayTimeText(c.startDate, c.startTime, c.endDate, c.endTime), c.expected)
            << c.startDate << " " << c.startTime << " - " << c.endDate << " " << c.endTime;
}

TEST(DayCalculations, HourlyResultUsesExactHundredthsOfAnHour)
{
    struct Case
    {
        long long result;
        const char* playTime;
        long long expected;
    };
    const Case cases[] = {
        {5000, "02:30", 2000}, // 5000 ÷ 2.50
        {300, "1:12", 250},    // 1.20 h exactly; single precision gave 249
        {1000, "00:01", 50000}, {100, "26:30", 3},
        {-1000, "02:30", 0},                       // a loss has no hourly figure
        {0, "02:30", 0},        {5000, "0:00", 0}, // no division by a zero play time
        {5000, "00:00", 0},     {5000, "", 0},
        {5000, "2:xx", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HourlyResult(c.result, c.playTime), c.expected) << c.result << " " << c.playTime;
}

TEST(DayCalculations, ResultAverageAndPayout)
{
    EXPECT_EQ(ResultOf(10000, 5000, 20000), 5000);
    EXPECT_EQ(ResultOf(10000, 5000, 14000), -1000);

    EXPECT_EQ(AverageBetText(3000, 0), "3000.00");
    EXPECT_EQ(AverageBetText(0, 7), "0.00");
    EXPECT_EQ(AverageBetText(1000, 3), "333.33");

    EXPECT_EQ(PayoutText(3000, -1000), "66.67");
    EXPECT_EQ(PayoutText(3000, 0), "100.00");
    EXPECT_EQ(PayoutText(3000, -3000), "0.00");
    EXPECT_EQ(PayoutText(3000, -4000), std::nullopt);
}

TEST(DayCalculations, WholeNumbersOfTypedFields)
{
    EXPECT_EQ(WholeNumberOr(" 1200 ", 0), 1200);
    EXPECT_EQ(WholeNumberOr("-40", 0), -40);
    EXPECT_EQ(WholeNumberOr("", 1), 1);
    EXPECT_EQ(WholeNumberOr("12a", 1), 1);
    EXPECT_EQ(WholeNumberOr("1.5", 0), 0);
    EXPECT_EQ(WholeNumberOr("99999999999999999999", 7), 7);
}

TEST(DayCalculations, BonusProgress)
{
    // 必要額 1000, 200 wagered before, 50 % of 600 entered now.
    const BonusProgress progress = BonusProgressOf(1000, 200 + 300);
    EXPECT_EQ(progress.wagered, 500);
    EXPECT_EQ(progress.percent, 50);
    EXPECT_EQ(progress.left, 500);

    EXPECT_EQ(BonusProgressOf(3, 1).percent, 33);
    EXPECT_EQ(BonusProgressOf(0, 100).percent, 0);
    EXPECT_EQ(BonusProgressOf(1000, 1200).left, -200);
}

} // namespace

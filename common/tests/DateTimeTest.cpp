// Local date and time values, the settable clock and the picture format.

#include "common/datetime.h"
#include "common/eucsjis.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// Runs the test in a fixed time zone (a POSIX rule, so no zone files are needed).
class DateTimeTest : public testing::Test
{
protected:
    void SetUp() override
    {
        const char* zone = std::getenv("TZ");
        hadZone_ = zone != nullptr;
        if (hadZone_)
            oldZone_ = zone;
        setenv("TZ", "JST-9", 1);
        tzset();
    }
    void TearDown() override
    {
        ResetClock();
        if (hadZone_)
            setenv("TZ", oldZone_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool hadZone_ = false;
    std::string oldZone_;
};

TEST_F(DateTimeTest, TimeTConversionsUseTheLocalZone)
{
    EXPECT_EQ(FromTimeT(0), (DateTime{1970, 1, 1, 9, 0, 0, 0}));
    EXPECT_EQ(FromTimeT(1234567890, 250), (DateTime{2009, 2, 14, 8, 31, 30, 250}));
    EXPECT_EQ(ToTimeT(DateTime{2009, 2, 14, 8, 31, 30, 0}), 1234567890);
    EXPECT_EQ(ToTimeT(DateTime{1970, 1, 1, 9, 0, 0, 0}), 0);
}

TEST_F(DateTimeTest, ValidDatesAndTimes)
{
    EXPECT_TRUE(IsValidDateTime(DateTime{2000, 2, 29, 23, 59, 59, 999}));
    EXPECT_TRUE(IsValidDateTime(DateTime{2024, 2, 29, 0, 0, 0, 0}));
    EXPECT_TRUE(IsValidDateTime(DateTime{}));
    EXPECT_TRUE(IsValidDateTime(DateTime{1, 1, 1, 0, 0, 0, 0}));
    const DateTime invalid[] = {
        {1900, 2, 29, 0, 0, 0, 0},   {2023, 2, 29, 0, 0, 0, 0}, {2023, 4, 31, 0, 0, 0, 0},
        {2023, 13, 1, 0, 0, 0, 0},   {2023, 0, 1, 0, 0, 0, 0},  {2023, 1, 0, 0, 0, 0, 0},
        {2023, 1, 1, 24, 0, 0, 0},   {2023, 1, 1, 0, 60, 0, 0}, {2023, 1, 1, 0, 0, 60, 0},
        {2023, 1, 1, 0, 0, 0, 1000}, {0, 1, 1, 0, 0, 0, 0},     {10000, 1, 1, 0, 0, 0, 0},
    };
    for (const DateTime& value : invalid)
        EXPECT_FALSE(IsValidDateTime(value))
            << value.year << '-' << value.month << '-' << value.day;
}

TEST_F(DateTimeTest, TheClockCanBeSetAndReset)
{
    const DateTime fixed{2009, 1, 15, 12, 34, 56, 789};
    SetClock(fixed);
    EXPECT_EQ(Now(), fixed);
    EXPECT_EQ(Now(), fixed);
    ResetClock();
    const DateTime now = Now();
    EXPECT_TRUE(IsValidDateTime(now));
    EXPECT_NE(now, fixed);
    EXPECT_LE(std::abs(static_cast<long>(ToTimeT(now) - std::time(nullptr))), 5L);
}

TEST_F(DateTimeTest, FormatsThePictureLetters)
{
    const DateTime value{2009, 1, 5, 7, 8, 9, 42};
    const struct
    {
        const char* picture;
        const char* expected;
    } cases[] = {
        {"yyyymmddhhnnss", "20090105070809"},
        {"yyyy/mm/dd hh:nn:ss.zzz", "2009/01/05 07:08:09.042"},
        {"z|zz|zzz", "42|42|042"},
        {"y m d h n s", "y m d h n s"}, // single letters are text
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDateTime(c.picture, value), c.expected) << c.picture;
    EXPECT_EQ(FormatDateTime("z", DateTime{2009, 1, 5, 7, 8, 9, 5}), "5");
    EXPECT_EQ(FormatDateTime("yyyy", DateTime{812, 1, 1, 0, 0, 0, 0}), "0812");
    // ホ is 83 7A ("z") and ノ is 83 6D ("m"): double-byte characters are copied whole.
    const std::string picture = SJIS("yyyy年ホノmm月");
    EXPECT_EQ(FormatDateTime(picture.c_str(), value), SJIS("2009年ホノ01月"));
}

} // namespace

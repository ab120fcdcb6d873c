#include "PresentationFixture.h"

#include "presentation/MMTimer.h"

#include <QThread>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using presentation_test::WaitUntil;

TEST(MMTimerTest, ReplyTimeoutIsNineTenthsOfTheIntervalRounded)
{
    struct Case
    {
        int interval;
        int timeout;
    };
    for (const Case c : {Case{1000, 900}, Case{20, 18}, Case{15, 14}, Case{25, 23}, Case{0, 0}}) {
        TMMTimer timer;
        timer.SetInterval(c.interval);
        EXPECT_EQ(timer.ReplyTimeout(), c.timeout) << c.interval;
    }
    EXPECT_EQ(TMMTimer().Interval(), 1000);
    EXPECT_FALSE(TMMTimer().Enabled());
}

TEST(MMTimerTest, TicksOnlyWhenEnabledWithAnIntervalAndAHandler)
{
    struct Case
    {
        bool enabled;
        int interval;
        bool handler;
        bool ticking;
    };
    for (const Case c : {Case{true, 20, true, true}, Case{false, 20, true, false},
                         Case{true, 0, true, false}, Case{true, 20, false, false}}) {
        TMMTimer timer;
        timer.SetEnabled(c.enabled);
        timer.SetInterval(c.interval);
        if (c.handler)
            timer.SetOnTimer([] {});
        EXPECT_EQ(timer.IsTicking(), c.ticking)
            << c.enabled << " " << c.interval << " " << c.handler;
    }
}

TEST(MMTimerTest, AQuickHandlerKeepsTheTimerRunning)
{
    TMMTimer timer;
    int ticks = 0;
    timer.SetInterval(5);
    timer.SetOnTimer([&] { ++ticks; });
    timer.SetEnabled(true);
    ASSERT_TRUE(WaitUntil([&] { return ticks >= 8; }));
    EXPECT_TRUE(timer.Enabled());
    timer.SetEnabled(false);
    const int stoppedAt = ticks;
    WaitUntil([] { return false; }, 30);
    EXPECT_EQ(ticks, stoppedAt);
}

TEST(MMTimerTest, SwitchesItselfOffAfterThreeLateAnswersInARow)
{
    TMMTimer timer;
    int ticks = 0;
    timer.SetInterval(10); // reply timeout 9 ms
    timer.SetOnTimer([&] {
        ++ticks;
        QThread::msleep(15);
    });
    timer.SetEnabled(true);
    ASSERT_TRUE(WaitUntil([&] { return !timer.Enabled(); }));
    EXPECT_EQ(ticks, TMMTimer::SlowTicksLimit);
    EXPECT_FALSE(timer.IsTicking());
}

TEST(MMTimerTest, AHandlerThatThrowsSwitchesTheTimerOffAndReportsTheError)
{
    std::string reported;
    TMMTimer::SetErrorHandler([&](std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            reported = e.what();
        }
    });
    TMMTimer timer;
    int ticks = 0;
    timer.SetInterval(5);
    timer.SetOnTimer([&] {
        ++ticks;
        throw std::runtime_error("broken tick");
    });
    timer.SetEnabled(true);
    const bool off = WaitUntil([&] { return !timer.Enabled(); });
    TMMTimer::SetErrorHandler(nullptr);
    ASSERT_TRUE(off);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(reported, "broken tick");
}

TEST(MMTimerTest, AHandlerThatProcessesEventsIsNeverEnteredTwice)
{
    TMMTimer timer;
    int depth = 0;
    int deepest = 0;
    int ticks = 0;
    timer.SetInterval(2);
    timer.SetOnTimer([&] {
        ++ticks;
        ++depth;
        deepest = std::max(deepest, depth);
        // Longer than the interval, so further ticks fall due while it runs.
        WaitUntil([] { return false; }, 6);
        --depth;
    });
    timer.SetEnabled(true);
    WaitUntil([&] { return ticks >= 3 || !timer.Enabled(); });
    timer.SetEnabled(false);
    EXPECT_EQ(deepest, 1);
}

} // namespace

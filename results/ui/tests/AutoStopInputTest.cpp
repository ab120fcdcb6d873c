// The check of the stop-conditions dialog's boxes.

#include "results/ui/AutoStopInput.h"

#include <gtest/gtest.h>

TEST(AutoStopInput, Cases)
{
    struct Case
    {
        const char* profit;
        const char* loss;
        AutoStopInput::Result result;
        int expectedProfit;
        int expectedLoss;
    };
    const Case cases[] = {
        {"", "", AutoStopInput::Accepted, 0, 0},
        {"0", " 0 ", AutoStopInput::Accepted, 0, 0},
        {"abc", "", AutoStopInput::Accepted, 0, 0}, // not a number counts as 0
        {"100", "0", AutoStopInput::NeedsBoth, 0, 0},
        {"", "100", AutoStopInput::NeedsBoth, 0, 0},
        {"1.5", "100", AutoStopInput::NeedsBoth, 0, 0},
        {"100000", "100", AutoStopInput::NotInRange, 0, 0},
        {"100", "-5", AutoStopInput::NotInRange, 0, 0},
        {"+5", "100", AutoStopInput::NotInRange, 0, 0},
        {"200", "300", AutoStopInput::Accepted, 200, 300},
        {" 1 ", "99999", AutoStopInput::Accepted, 1, 99999},
    };
    for (const Case& c : cases) {
        const AutoStopInput input = CheckAutoStopInput(c.profit, c.loss);
        EXPECT_EQ(input.result, c.result) << c.profit << " / " << c.loss;
        if (c.result == AutoStopInput::Accepted) {
            EXPECT_EQ(input.profit, c.expectedProfit) << c.profit;
            EXPECT_EQ(input.loss, c.expectedLoss) << c.loss;
        }
    }
}

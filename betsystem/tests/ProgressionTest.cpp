// The progressions on their own: stakes and units after each round result.

#include "betsystem/cocomo_sys.h"
#include "betsystem/current_bet_system.h"
#include "betsystem/int_stack.h"
#include "betsystem/unit_cocomo_sys.h"
#include "betsystem/unit_sys.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace {

using R = RoundResultClass;

// One round: its result, then the units and the stake that must follow.
struct Step
{
    RoundResultClass result;
    std::string units;
    int stake;
};

void Play(IBetSystem& system, std::initializer_list<Step> steps)
{
    int round = 0;
    for (const Step& step : steps) {
        ++round;
        ApplyRoundResultTo(system, step.result);
        EXPECT_EQ(system.GetUnitText(), step.units) << "round " << round;
        EXPECT_EQ(system.GetBet(), step.stake) << "round " << round;
    }
}

constexpr int NoLimit = 1000000;

} // namespace

TEST(IntStack, PoppingAnEmptyListGivesTheSentinelAndKeepsItEmpty)
{
    TIntStack stack;
    stack.Push(4);
    stack.Push(7);
    stack.Push(9);
    EXPECT_EQ(stack.PopFront(), 4);
    EXPECT_EQ(stack.Pop(), 9);
    EXPECT_EQ(stack.Pop(), 7);
    EXPECT_EQ(stack.Pop(), -500);
    EXPECT_EQ(stack.PopFront(), -500);
    EXPECT_EQ(stack.Count(), 0);
    stack.Push(3);
    EXPECT_EQ(stack.Count(), 1);
    EXPECT_EQ(stack.Pop(), 3);
}

TEST(Cocomo, LossesFollowTheFibonacciSequenceAndAnEvenWinStepsBackTwo)
{
    TCocomoSys cocomo;
    ASSERT_EQ(cocomo.Init("1", NoLimit, false).code, 0);
    EXPECT_EQ(cocomo.GetBet(), 1);
    Play(cocomo, {
                     {R::LoseEven, "1", 1},
                     {R::LoseEven, "1,1", 2},
                     {R::LoseEven, "1,1,2", 3},
                     {R::LoseEven, "1,1,2,3", 5},
                     {R::LoseEven, "1,1,2,3,5", 8},
                     {R::LoseEven, "1,1,2,3,5,8", 13},
                 });
    cocomo.SetUnitText("1,1,2,3,5");
    Play(cocomo, {{R::WinEven, "1,1,2", 3}});
}

TEST(Cocomo, AfterRestartTheFirstLossKeepsTheStartingStakeAndTheSecondDoublesIt)
{
    TCocomoSys cocomo;
    ASSERT_EQ(cocomo.Init("10", NoLimit, false).code, 0);
    cocomo.SetUnitText("10,10,20,30");
    cocomo.Restart();
    EXPECT_EQ(cocomo.GetUnitCount(), 0);
    EXPECT_EQ(cocomo.GetBet(), 10);
    Play(cocomo, {{R::LoseEven, "10", 10}, {R::LoseEven, "10,10", 20}});
}

TEST(Cocomo, LargerWinsStartANewSetAndLargerLossesPushTheStakeTwice)
{
    TCocomoSys cocomo;
    ASSERT_EQ(cocomo.Init("2", NoLimit, false).code, 0);
    Play(cocomo, {
                     {R::LoseDouble, "2,2", 4},
                     {R::LoseOther, "2,2,4,4", 8},
                     {R::WinDouble, "", 2},
                     {R::LoseEven, "2", 2},
                     {R::WinOther, "", 2},
                 });
}

TEST(UnitCocomo, WithOneUnitTheStakeIsThatUnitAndAnEvenWinRestartsWithIt)
{
    TUnitCocomoSys system;
    ASSERT_EQ(system.Init("5", NoLimit, false).code, 0);
    EXPECT_EQ(system.GetBet(), 5);
    Play(system, {{R::WinEven, "5", 5}, {R::LoseEven, "5,5", 10}, {R::WinEven, "5", 5}});
}

TEST(UnitCocomo, ABlackjackWinCancelsOlderUnitsWhileItPaidMoreThanTheNewest)
{
    const struct
    {
        const char* units;
        const char* after;
    } cases[] = {
        {"5,5,1,2", "5,5"},     // paid 3: not more than 5
        {"2,1,1,2", "2"},       // paid 3: cancels the 1, then 2 is not more than 2
        {"1,2,3,5,8", "1,2,3"}, // paid 13 cancels everything: a new set from the base
    };
    for (const auto& c : cases) {
        TUnitCocomoSys system;
        ASSERT_EQ(system.Init("1,2,3", NoLimit, false).code, 0);
        system.SetUnitText(c.units);
        system.OnWinBlackjack();
        EXPECT_EQ(system.GetUnitText(), c.after) << c.units;
    }
}

TEST(Unit, StakeIsOldestPlusNewestAndAnEvenWinTakesBothOff)
{
    TUnitSys unit;
    ASSERT_EQ(unit.Init("1,1,1,1", NoLimit, false).code, 0);
    EXPECT_EQ(unit.GetBet(), 2);
    Play(unit, {
                   {R::LoseEven, "1,1,1,1,2", 3},
                   {R::LoseEven, "1,1,1,1,2,3", 4},
                   {R::WinEven, "1,1,1,2", 3},
                   {R::LoseDouble, "1,1,1,2,3,3", 4},
               });
}

TEST(Unit, BlackjackWinCancelsUnitsWorthHalfTheStakeTruncated)
{
    const struct
    {
        const char* units;
        const char* after;
    } cases[] = {
        {"1,1,1,1,2,3", "1,1,1"}, // stake 4: 1 and 3 off, then the unit 2
        {"1,2,3,4", "3"},         // stake 5: 1 and 4 off, then trunc(5 / 2) = 2
    };
    for (const auto& c : cases) {
        TUnitSys unit;
        ASSERT_EQ(unit.Init("1,1,1,1", NoLimit, false).code, 0);
        unit.SetUnitText(c.units);
        unit.OnWinBlackjack();
        EXPECT_EQ(unit.GetUnitText(), c.after) << c.units;
    }
}

TEST(Unit, DoubleWinCancelsUnitsWorthTheWholeStakeAndAnEmptiedListRestarts)
{
    TUnitSys unit;
    ASSERT_EQ(unit.Init("1,1", NoLimit, false).code, 0);
    unit.SetUnitText("1,4,6,2,3,5");
    unit.OnWinDouble(); // 1 and 5 off, then the 6
    EXPECT_EQ(unit.GetUnitText(), "4,2,3");
    unit.OnWinOther(); // 4 and 3 off; nothing sums to 7, 6 or 8, so 7 is cancelled from the
                       // end, taking the 2; the emptied list starts a new set
    EXPECT_EQ(unit.GetUnitText(), "1,1");
}

TEST(CheckMaxBet, TruncatingRestartsAtTheFirstStakeAboveTheLimit)
{
    TCocomoSys cocomo;
    ASSERT_EQ(cocomo.Init("1", 4, true).code, 0);
    Play(cocomo, {
                     {R::LoseEven, "1", 1},
                     {R::LoseEven, "1,1", 2},
                     {R::LoseEven, "1,1,2", 3},
                     {R::LoseEven, "", 1}, // 1,1,2,3 would stake 5
                 });
    EXPECT_FALSE(cocomo.Capped());
}

TEST(CheckMaxBet, OtherwiseTheStakeIsCappedOnceAndTheNextExcessRestarts)
{
    TCocomoSys cocomo;
    ASSERT_EQ(cocomo.Init("1", 4, false).code, 0);
    Play(cocomo, {
                     {R::LoseEven, "1", 1},
                     {R::LoseEven, "1,1", 2},
                     {R::LoseEven, "1,1,2", 3},
                     {R::LoseEven, "1,1,2,2", 4}, // capped: the 3 became 4 - 2
                 });
    EXPECT_TRUE(cocomo.Capped());
    Play(cocomo, {{R::LoseEven, "", 1}});
    EXPECT_FALSE(cocomo.Capped());
}

TEST(CheckMaxBet, ALossWithinTheLimitClearsTheCapAndAWinDoesNot)
{
    TCocomoSys cocomo;
    ASSERT_EQ(cocomo.Init("1", 4, false).code, 0);
    cocomo.SetUnitText("1,1,2");
    Play(cocomo, {{R::LoseEven, "1,1,2,2", 4}, {R::WinEven, "1,1", 2}});
    EXPECT_TRUE(cocomo.Capped());
    Play(cocomo,
         {
             {R::LoseEven, "1,1,2", 3}, {R::LoseEven, "1,1,2,2", 4}, // capped again, not restarted
         });

    TUnitSys unit;
    ASSERT_EQ(unit.Init("1,1", 4, false).code, 0);
    Play(unit, {
                   {R::LoseEven, "1,1,2", 3},
                   {R::LoseEven, "1,1,2,3", 4},
                   {R::LoseEven, "1,1,2,3,3", 4}, // capped: the 4 became 4 - 1 (the oldest)
                   {R::WinEven, "1,2,3", 4},
                   {R::LoseEven, "1,1", 2}, // 1,2,3,4 stakes 5: still capped, so a new set
               });
}

TEST(UnitText, SetUnitTextTakesWholeNumbersUpToTheFirstOtherAndKeepsTheStartingUnits)
{
    TUnitCocomoSys system;
    ASSERT_EQ(system.Init("2,3", NoLimit, false).code, 0);
    const struct
    {
        const char* text;
        const char* units;
        int count;
    } cases[] = {
        {"3,4,x,5", "3,4", 2}, {"1,1,2,3", "1,1,2,3", 4}, {"0,4", "", 0},
        {"", "", 0},           {"7,-1,2", "7", 1},
    };
    for (const auto& c : cases) {
        system.SetUnitText(c.text);
        EXPECT_EQ(system.GetUnitText(), c.units) << c.text;
        EXPECT_EQ(system.GetUnitCount(), c.count) << c.text;
    }
    system.Restart();
    EXPECT_EQ(system.GetUnitText(), "2,3");
}

// The checks every stake passes, whatever the kind of bet system.

#include "BetSystemFixture.h"

#include "betsystem/stake_checks.h"
#include "common/eucsjis.h"
#include "engine/engine_state.h"

TEST_F(BetSystemTest, StakesOutsideTheLimitsOrAboveTheBalanceAreRefusedInThatOrder)
{
    game.F_MINIMUM = 10;
    game.F_MAXIMUM = 200;
    game.F_BALANCE.Set(150.0f);
    const struct
    {
        const char* stake;
        const char* message;
    } cases[] = {
        {"5", "ベット額がレート幅に収まっていません ベット額:5 MIN:10 MAX:200"},
        {"201", "ベット額がレート幅に収まっていません ベット額:201 MIN:10 MAX:200"},
        {"-20", "ベット額がレート幅に収まっていません ベット額:-20 MIN:10 MAX:200"},
        {"12.5", "ベット額がレート幅に収まっていません ベット額:12.5 MIN:10 MAX:200"},
        {"", "ベット額がレート幅に収まっていません ベット額: MIN:10 MAX:200"},
        {"160", "残高が不足しています 残高:150.00 ベット額:160"},
    };
    for (const auto& c : cases) {
        const StakeResult result =
            PlacementResult(game, PlaceCheckedStake(game, c.stake, std::string()));
        EXPECT_EQ(ShiftJisToUtf8(result.message), c.message) << c.stake;
        EXPECT_EQ(game.F_BALANCE.Text(), "150.00");
    }
}

TEST_F(BetSystemTest, APassingStakeMovesFromTheBalanceToSeatOne)
{
    game.F_BALANCE.SetText("100.5");
    const StakeResult result = PlacementResult(game, PlaceCheckedStake(game, "040", std::string()));
    EXPECT_EQ(result.message, "");
    EXPECT_EQ(result.stake, "40.00");
    EXPECT_EQ(game.F_BALANCE.Text(), "60.50");
    EXPECT_EQ(game.F_SHEET1BET.Text(), "40.00");
}

TEST_F(BetSystemTest, AnEarlierMessageStopsTheStakeAndCollectsTheFailure)
{
    game.F_MINIMUM = 0;
    const StakeResult passing = PlacementResult(game, PlaceCheckedStake(game, "0", "earlier\r\n"));
    EXPECT_EQ(passing.message, "earlier\r\n");
    EXPECT_EQ(game.F_BALANCE.Text(), "1000.00");
    game.F_MINIMUM = 1;
    const StakeResult failing = PlacementResult(game, PlaceCheckedStake(game, "0", "earlier\r\n"));
    EXPECT_EQ(ShiftJisToUtf8(failing.message),
              "earlier\r\nベット額がレート幅に収まっていません ベット額:0 MIN:1 MAX:500");
}

#include "EngineFixture.h"

#include "simulator/run_statistics.h"

TEST_F(EngineTest, FlatBettorFollowsTheFirstStake)
{
    // First stake 10; a later round staked 20 doubles (40 in all) and wins 80: the flat
    // bettor stakes 20 and gets 40 back.
    RunStatistics stats;
    stats.Start(1000);
    stats.FirstStake(10);
    game.F_BETSTOTAL.Set(10);
    game.F_REPAYMENT.Set(0);
    game.ResultCode = 1;
    stats.AfterRound(game, 10);
    EXPECT_EQ(stats.GraphFlatBalance(), 990);

    stats.FirstStake(20); // only the first round's stake counts
    game.F_BETSTOTAL.Set(40);
    game.F_REPAYMENT.Set(80);
    game.ResultCode = 0;
    stats.AfterRound(game, 20);
    EXPECT_EQ(stats.GraphFlatBalance(), 1010);

    const GraphSummary summary = stats.Summary(game, 100);
    EXPECT_DOUBLE_EQ(summary.totalIn, 50);
    EXPECT_DOUBLE_EQ(summary.totalOut, 80);
    EXPECT_DOUBLE_EQ(summary.flatPayout, 40.0 / 30.0 * 100.0);
    EXPECT_EQ(summary.wins, 1);
    EXPECT_EQ(summary.losses, 1);
    EXPECT_EQ(summary.longestLoss, 1);
    EXPECT_DOUBLE_EQ(summary.largestBet, 40);
}

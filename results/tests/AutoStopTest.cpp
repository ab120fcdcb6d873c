#include "EngineFixture.h"

#include "results/auto_stop.h"

#include "common/eucsjis.h"
#include "common/fileio.h"
#include "common/hexcode.h"

TEST_F(EngineTest, StopLimitsFileRoundTrip)
{
    LoadAutoStopLimits(game);
    EXPECT_EQ(game.F_AUTOSTOPMAX, 0);
    EXPECT_EQ(game.F_AUTOSTOPMIN, 0);

    SaveAutoStopLimits(game, 0, 0);
    EXPECT_EQ(HexDecode(ReadWholeFile(AutoStopFilePath())), "autostopmax=0&autostopmin=0");
    SaveAutoStopLimits(game, 200, 300);
    game.F_AUTOSTOPMAX = game.F_AUTOSTOPMIN = 0;
    LoadAutoStopLimits(game);
    EXPECT_EQ(game.F_AUTOSTOPMAX, 200);
    EXPECT_EQ(game.F_AUTOSTOPMIN, 300);
}

TEST_F(EngineTest, StopBoundsAndTheStopCheck)
{
    SaveAutoStopLimits(game, 200, 300);
    long long upper = -1, lower = -1;
    StopBounds(game, "1000.00", upper, lower);
    EXPECT_EQ(upper, 1200);
    EXPECT_EQ(lower, 700);

    const struct
    {
        float balance;
        bool stops;
    } cases[] = {{1000, false}, {1200.5f, false}, {1201, true}, {700, false}, {699.5f, true}};
    for (const auto& c : cases) {
        game.F_BALANCE.Set(c.balance);
        std::string message;
        EXPECT_EQ(CheckStop(game, lower, upper, message), c.stops) << c.balance;
        EXPECT_EQ(message.empty(), !c.stops);
    }
    game.F_BALANCE.Set(1201);
    std::string message;
    CheckStop(game, lower, upper, message);
    EXPECT_EQ(message, Utf8ToShiftJis("終了条件に達しました 残高:1201.00 終了利益:200(1200) "
                                      "終了損失:300(700)"));

    // A loss limit beyond the balance puts the lower bound at 0.
    SaveAutoStopLimits(game, 200, 5000);
    StopBounds(game, "1000", upper, lower);
    EXPECT_EQ(lower, 0);
}

TEST_F(EngineTest, OneLimitAloneNeverStopsARun)
{
    ForceFolders(BasePath() + "System");
    WriteWholeFile(AutoStopFilePath(), HexEncode("autostopmax=100&autostopmin=0"));
    long long upper = 0, lower = 0;
    StopBounds(game, "1000", upper, lower);
    EXPECT_EQ(upper, 1100);
    game.F_BALANCE.Set(5000);
    std::string message;
    EXPECT_FALSE(CheckStop(game, lower, upper, message));
}

#include "EngineFixture.h"

#include "engine/random.h"

#include <algorithm>

namespace {

bool HasLine(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

} // namespace

TEST_F(EngineTest, DumpAfterResetShowsTheDefaults)
{
    ResetEngineState(game);
    // The program's own fields come from the shell it hands over.
    const std::vector<std::string> lines =
        DumpEngineState(game, DumpShell{BasePath() + "sound/nomal", false, true});
    ASSERT_EQ(lines.size(), 85u);
    EXPECT_EQ(lines.front(), "F_BASEPATH=" + BasePath());
    EXPECT_EQ(lines[1], "F_SOUNDPATH=" + BasePath() + "sound/nomal");
    EXPECT_EQ(lines.back(), "F_AUTOBETSYSCNT=");
    EXPECT_EQ(lines[79], "F_SEETHROUGHFLG=False");
    EXPECT_EQ(lines[80], "F_COUNTINGFLG=True");
    EXPECT_EQ(lines[83], "F_TRAININGFLG=False");
    for (const char* line :
         {"F_BALANCE=1000.00", "F_SPLIT_MAX=2", "F_SPLIT_DAS_FLG=True", "F_MINIMUM=1",
          "F_MAXIMUM=500", "F_CARDTBL=", "F_P1CARDTBL=", "F_PTOTALNO=0", "F_SHEET1BET=0.00",
          "F_BALANCE_DEF=", "F_COUNT_HILO=0.00", "F_TOTALIN=0.00", "F_BALANCE_MEMORY=False"})
        EXPECT_TRUE(HasLine(lines, line)) << line;
    // Every key appears once, in a fixed order.
    EXPECT_EQ(lines[5].substr(0, 10), "F_CARDTBL=");
    EXPECT_EQ(lines[7].substr(0, 11), "F_DCARDTBL=");
}

TEST_F(EngineTest, DumpDuringASplitRoundShowsBothHands)
{
    game.F_SPLIT_MAX = 4;
    PlaceStake(10);
    StackShoe({"H8", "S10", "D8", "C7", "H10", "S3"});
    DealRound(game);
    SplitHand(game, FreeSheet(game));
    EndHand(game, false);
    const std::vector<std::string> lines = DumpEngineState(game, DumpShell{});
    EXPECT_TRUE(HasLine(lines, "F_HANDTOTAL=2"));
    EXPECT_TRUE(HasLine(lines, "F_P2CARDTBL=D8,H10,END,,,,,,,"));
    EXPECT_TRUE(HasLine(lines, "F_P1CARDTBL=H8,S3,,,,,,,,"));
    EXPECT_TRUE(HasLine(lines, "F_CARDTBL=H8,S10,D8,C7,H10,S3"));
    EXPECT_TRUE(HasLine(lines, "F_CARDTBLIDX=6"));
}

TEST_F(EngineTest, EachRecordPlaysOnItsOwnGenerator)
{
    SeedRandom(game, 5);
    const int firstDraw = game.F_CARDTBL.Random().UpTo(1000000);
    SeedRandom(game, 5);
    // Another record's seeding and drawing leave this game's sequence where it was.
    Game other;
    SeedRandom(other, 5);
    EXPECT_EQ(other.F_CARDTBL.Random().UpTo(1000000), firstDraw);
    Game copy = other; // a copy goes on from where its original is
    EXPECT_EQ(copy.F_CARDTBL.Random().UpTo(1000000), other.F_CARDTBL.Random().UpTo(1000000));
    // A reset keeps the sequence too.
    ResetEngineState(game);
    EXPECT_EQ(game.F_CARDTBL.Random().UpTo(1000000), firstDraw);
}

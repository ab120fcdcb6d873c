#include "EngineFixture.h"

#include "results/graph_file.h"

#include "common/eucsjis.h"
#include "common/fileio.h"

TEST(GraphFile, LinesOfARun)
{
    EXPECT_EQ(GraphHeaderLine(1000, 500, "Flat", "Basic"), "1000,500,Flat,Basic");
    EXPECT_EQ(GraphRoundLine(1015, -20), "1015,-20");

    GraphSummary s;
    s.rounds = 100;
    s.totalIn = 1000;
    s.totalOut = 990;
    s.payout = 99;
    s.flatPayout = 98.5;
    s.averageBet = 10;
    s.largestBet = 40;
    s.lowestBalance = 950;
    s.largestDrawdown = 5;
    s.longestWin = 4;
    s.longestLoss = 6;
    s.played = 200;
    s.wins = 90;
    s.losses = 100;
    s.ties = 10;
    s.blackjacks = 9;
    EXPECT_EQ(ShiftJisToUtf8(GraphSummaryA(s)),
              "試行回数：100 合計IN：1000.00 合計OUT：990.00 ペイアウト：99.00%(フラット:98.50%) "
              "平均ベット：10.00");
    const std::string b = ShiftJisToUtf8(GraphSummaryB(s));
    EXPECT_EQ(b.substr(0, b.find(" BJ")),
              "最大ベット：40.00 最大損失時残高：950.00 最大ドローダウン：5.00% 最大連勝数：4 "
              "最大連敗数：6 勝ち：90回(45.00%) 負け：100回(50.00%) 引分け：10回(5.00%)");
    EXPECT_NE(b.find(" BJ回数：9回(4.50 %) バースト回数：0回(0.00 %)"), std::string::npos);
    EXPECT_TRUE(b.ends_with(" ディーラーバースト回数：0回(0.00 %)"));
}

TEST_F(EngineTest, ReadingGraphFiles)
{
    const std::string path = BasePath() + "g.txt";
    GraphData data;
    EXPECT_FALSE(ReadGraphFile(path, data));

    // A header alone gives one point per line at the initial balance.
    WriteWholeFile(path, "1000,50,Sys,Strat\r\n");
    ASSERT_TRUE(ReadGraphFile(path, data));
    ASSERT_EQ(data.points.size(), 1u);
    EXPECT_EQ(data.points[0], std::make_pair(1000LL, 1000LL));
    EXPECT_EQ(data.systemName, "Sys");

    // Without the strategy field no names are taken; data lines and the two summaries.
    WriteWholeFile(path, "1000,3,Sys\r\n1010,1010\r\n990,x\r\n" + SJIS("試行回数：3 …") +
                             "\r\nB line\r\n5,5\r\n");
    ASSERT_TRUE(ReadGraphFile(path, data));
    EXPECT_TRUE(data.systemName.empty());
    EXPECT_TRUE(data.strategyName.empty());
    ASSERT_EQ(data.points.size(), 3u);
    EXPECT_EQ(data.points[2], std::make_pair(990LL, 0LL));
    EXPECT_EQ(data.summaryA, SJIS("試行回数：3 …"));
    EXPECT_EQ(data.summaryB, "B line");
}

#include "EngineFixture.h"

#include "engine/error_report.h"
#include "engine/money_text.h"
#include "engine/play_log.h"

#include "common/eucsjis.h"
#include "common/fileio.h"

#include <charconv>
#include <vector>

namespace {

std::string Utf8(const std::string& cp932)
{
    return ShiftJisToUtf8(cp932);
}

} // namespace

TEST_F(EngineTest, HandTextListsTheCardsUpToTheMarker)
{
    HandSlots hand;
    hand.Reset();
    hand.SetCard(0, ParseCardCode("H10"));
    hand.SetCard(1, ParseCardCode("S7"));
    hand.SetMarker(2, HandMarker::End);
    EXPECT_EQ(Utf8(HandText(SJIS("  プレーヤー"), hand, Total{17, 0})),
              "  プレーヤー【17】：(H10→S7)");

    hand.SetMarker(2, HandMarker::Surrender);
    EXPECT_EQ(Utf8(HandText(SJIS("  プレーヤー"), hand, Total{16, 0})),
              "  プレーヤー【16】：(H10→S7→SURRENDER)");

    HandSlots empty;
    EXPECT_EQ(Utf8(HandText("x", empty, Total{})), "x【0】：()");
}

TEST_F(EngineTest, RoundLineOfASplitRound)
{
    PlaceStake(10);
    StackShoe({"H8", "S10", "D8", "C7", "H3", "S2", "C10"});
    DealRound(game);
    game.F_ExecNo = 12;
    SplitHand(game, FreeSheet(game));
    game.F_PTOTALNO = TwoCardTotal(8, 2);
    game.F_PTOTALNO2 = TwoCardTotal(8, 3);
    EndHand(game, false);
    EndHand(game, false);
    game.F_DTOTALNO = Total{17, 0};
    const std::string line = Utf8(RoundLine(game, "Nomal", ""));
    EXPECT_EQ(line,
              "ラウンド:12 ベット額:20.00 獲得賞金:0.00 【残高:" + Utf8(game.F_BALANCE.Text()) +
                  "】  ディーラー【17】：(S10→C7)   プレーヤー【10】：(H8→S2)   "
                  "プレーヤー（シート2）【11】：(D8→H3)");
    EXPECT_TRUE(Utf8(RoundLine(game, "Special", "1,1,2")).ends_with("  残ユニット：(1,1,2)"));
}

TEST_F(EngineTest, ReportPercentagesAreOverTheRoundsPlayed)
{
    game.F_AUTOEXEC = 1000;
    game.F_ExecNo = 200;
    game.F_P_BJ_CNT = 9;
    game.F_D_BURST_CNT = 50;
    const std::vector<std::string> lines = ReportLines(game);
    ASSERT_EQ(lines.size(), 14u);
    EXPECT_EQ(Utf8(lines[1]), "試行回数：1000 回");
    EXPECT_EQ(Utf8(lines[5]), "BJ回数：9 回（4.50 %）");
    EXPECT_EQ(Utf8(lines[12]), "ディーラーバースト回数：50 回（25.00 %）");
    EXPECT_TRUE(lines[10].empty());
    EXPECT_TRUE(lines[13].empty());
}

TEST_F(EngineTest, TheLogFileIsTheReportThenTheRunsLines)
{
    const std::string path = BasePath() + "run.txt";
    game.F_ExecNo = 1;
    // Kept in memory, and a run too long for that which goes on in the work file: the same
    // file either way.
    std::string first;
    for (const std::size_t kept : {std::size_t{1} << 20, std::size_t{9}}) {
        SCOPED_TRACE(kept);
        DeleteFileRetry(path);
        {
            PlayLog log(path, kept);
            log.Add("first");
            log.Add(std::vector<std::string>{"second", "third"});
            EXPECT_FALSE(FileExists(path));
            log.WriteReport(game, DateTime{2026, 12, 15, 9, 5, 0, 0});
        }
        const std::string text = ReadWholeFile(path);
        EXPECT_TRUE(Utf8(text).starts_with("【戦績詳細】"));
        EXPECT_TRUE(text.ends_with(
            "first\r\nsecond\r\nthird\r\n" +
            Utf8ToShiftJis("---終了---【2026/12/15 09:05】 試行回数:0 ----------") + "\r\n"));
        EXPECT_FALSE(FileExists(path + ".run"));
        if (first.empty())
            first = text;
        EXPECT_EQ(text, first);
    }

    // A log that is never finished leaves nothing behind.
    {
        PlayLog log(BasePath() + "abandoned.txt");
        log.Add("x");
    }
    EXPECT_FALSE(FileExists(BasePath() + "abandoned.txt"));
    EXPECT_FALSE(FileExists(BasePath() + "abandoned.txt.run"));
}

// A log longer than it keeps in memory, with lines longer than a block of it: the file holds
// every line once, in order, after the report, and the last line is known all along.
TEST_F(EngineTest, ALongLogWithLongLinesIsWrittenWholeAndOnce)
{
    const std::string path = BasePath() + "long.txt";
    game.F_ExecNo = 1;
    std::string lines;
    for (int i = 0; i < 120000; ++i) {
        lines += "line " + std::to_string(i) + ' ';
        lines.append(i == 60000 || i == 119999 ? std::size_t{9} << 20 : 80,
                     static_cast<char>('a' + i % 26));
        lines += "\r\n";
    }
    std::string report;
    for (const std::string& line : ReportLines(game))
        report += line + "\r\n";
    const std::string end =
        Utf8ToShiftJis("---終了---【2026/12/15 09:05】 試行回数:0 ----------") + "\r\n";
    // Going on in the work file almost at once, after some megabytes, and not at all.
    for (const std::size_t kept :
         {std::size_t{1} << 16, std::size_t{8} << 20, std::size_t{1} << 30}) {
        SCOPED_TRACE(kept);
        {
            PlayLog log(path, kept);
            for (std::size_t at = 0; at < lines.size();) {
                const std::size_t next = lines.find("\r\n", at);
                const std::string_view line(lines.data() + at, next - at);
                log.Add(line);
                ASSERT_EQ(log.LastLine(), line);
                at = next + 2;
            }
            log.WriteReport(game, DateTime{2026, 12, 15, 9, 5, 0, 0});
        }
        EXPECT_TRUE(ReadWholeFile(path) == report + lines + end);
        EXPECT_FALSE(FileExists(path + ".run"));
    }
}

// The start and end lines carry the dealing-mode label whole, whatever its length.
TEST_F(EngineTest, StartAndEndLinesHoldTheWholeModeLabel)
{
    game.F_AUTOEXEC = 1000000;
    for (const std::string& mode :
         {Utf8ToShiftJis("スーパー地獄モード"), std::string(200000, 'x')}) {
        game.F_RANDOMMODE = mode;
        const DateTime at{2026, 12, 15, 9, 5, 0, 0};
        EXPECT_EQ(StartLine(game, at), Utf8ToShiftJis("---開始---【2026/12/15 09:05】") + mode +
                                           Utf8ToShiftJis(" 試行回数:1000000 ----------"));
        EXPECT_EQ(EndLine(game, at), Utf8ToShiftJis("---終了---【2026/12/15 09:05】") + mode +
                                         Utf8ToShiftJis(" 試行回数:1000000 ----------"));
    }
}

// Work files of a log (and of any staged file) that no running program holds are removed;
// those of a run in progress stay.
TEST_F(EngineTest, AbandonedWorkFilesAreRemovedAndLiveOnesKept)
{
    ForceFolders(BasePath() + "log");
    const std::string killed = BasePath() + "log/20240101000000AutoExec.txt.run";
    WriteWholeFile(killed, "x\r\n");
    WriteWholeFile(BasePath() + "log/kept.txt", "x");
    {
        PlayLog live(BasePath() + "log/20240101000001AutoExec.txt");
        live.Add("line");
        DeleteAbandonedWorkFiles(BasePath() + "log/", {".run", ".part"});
        EXPECT_FALSE(FileExists(killed));
        EXPECT_TRUE(FileExists(BasePath() + "log/20240101000001AutoExec.txt.run"));
        EXPECT_TRUE(FileExists(BasePath() + "log/kept.txt"));
    }
}

// A staged file appears whole at its commit or not at all.
TEST_F(EngineTest, StagedFileAppearsOnlyWhenCommitted)
{
    const std::string path = BasePath() + "graph.txt";
    WriteWholeFile(path, "old");
    {
        StagedFileWriter discarded(path);
        discarded.WriteLine("new");
    }
    EXPECT_EQ(ReadWholeFile(path), "old");
    EXPECT_FALSE(FileExists(path + ".part"));
    {
        StagedFileWriter committed(path);
        committed.WriteLine("new");
        EXPECT_EQ(ReadWholeFile(path), "old");
        committed.Commit();
    }
    EXPECT_EQ(ReadWholeFile(path), "new\r\n");
    EXPECT_FALSE(FileExists(path + ".part"));
}

TEST_F(EngineTest, ErrorReportFolderHoldsTheDumpAndTheRunsFiles)
{
    WriteWholeFile(BasePath() + "x_syspattern.txt", "[BETTYPE]\r\nMode=Nomal\r\n");
    std::string sent;
    const ErrorReporting reporting{[&sent](const std::string& folder) { sent = folder; }, {}};
    SetClock(DateTime{2026, 12, 15, 9, 5, 0, 0});
    const std::string folder = SendErrorReport(game, reporting, BasePath() + "x_syspattern.txt",
                                               BasePath() + "missing_strategy.txt");
    ResetClock();

    EXPECT_EQ(folder, BasePath() + "Errlog/202612150905");
    EXPECT_EQ(sent, folder);
    EXPECT_TRUE(FileExists(folder + "/BetSysPatternFile_Tmp.txt"));
    EXPECT_FALSE(FileExists(folder + "/StrategyFile_Tmp.txt")); // a missing file is skipped
    const std::string dump = ReadWholeFile(folder + "/202612150905.txt");
    EXPECT_TRUE(dump.starts_with("F_BASEPATH=" + BasePath() + "\r\n"));
    EXPECT_NE(dump.find("F_AUTOBETSYSCNT=\r\n"), std::string::npos);
}

// Amounts are written as "%.2f" of their float value, for every kind of amount a round can
// make and the ties and limits of rounding.
TEST(MoneyTextTest, AmountsAreWrittenAsTwoDecimalsOfTheirValue)
{
    const auto reference = [](float value) {
        char buffer[64];
        const auto end =
            std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
        return std::string(buffer, end.ptr);
    };
    std::vector<float> values = {0.0f,   -0.0f,     0.005f,  0.015f,  0.125f,    -0.125f,
                                 2.675f, 1.005f,    -0.004f, -0.006f, 9999999.f, 1e7f,
                                 -1e7f,  123456.7f, 1e20f,   -3.5e9f, 0.001f,    7.5f};
    for (int cents = -200000; cents <= 200000; cents += 7)
        values.push_back(static_cast<float>(cents) / 100.0f);
    for (float v = 1.0f; v < 2e7f; v *= 1.37f)
        values.push_back(v), values.push_back(-v / 3.0f);
    for (const float value : values)
        EXPECT_EQ(FormatMoney(value), reference(value)) << value;
}

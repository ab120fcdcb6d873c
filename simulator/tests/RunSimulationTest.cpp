#include "EngineFixture.h"

#include "engine/random.h"
#include "engine/rules.h"
#include "results/auto_stop.h"
#include "simulator/exact_return.h"
#include "simulator/run_simulation.h"

#include "common/eucsjis.h"
#include "common/fileio.h"

#include <fstream>
#include <sstream>

namespace {

// A chart that hits hard totals up to 11, doubles 10 and 11, splits aces and eights and
// stands otherwise.
std::string ChartText(const std::string& category)
{
    std::string text = "Category=" + category + "\r\n";
    for (int column = 1; column <= 10; ++column)
        for (int row = 1; row <= 28; ++row) {
            std::string code = "S";
            if (row == 1 || row == 2)
                code = "H";
            if (row == 3 || row == 4)
                code = "D/H";
            if (row == 19 || row == 26)
                code = "P/H";
            if (category == "Hilo" && row == 9)
                code = "H,0,S";
            text += std::to_string(column) + "," + std::to_string(row) + "," + code + "\r\n";
        }
    return text;
}

std::vector<std::string> Lines(const std::string& path)
{
    std::vector<std::string> lines;
    std::istringstream in(ReadWholeFile(path));
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

class RecordingHost : public SimulationHost
{
public:
    bool ShowsTable() const override { return withTable; }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    void ShowRound() override
    {
        if (cancelAt > 0 && game->F_ExecNo == cancelAt)
            cancelRequested = true;
    }
    bool TakeCancelRequest() override
    {
        const bool requested = cancelRequested;
        cancelRequested = false;
        return requested;
    }

    const Game* game = nullptr; // the game the run plays
    bool withTable = false;
    bool cancelRequested = false;
    int cancelAt = 0;
    std::vector<std::string> messages;
};

class RunSimulationTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        for (const char* folder : {"strategy", "betpattern", "log", "Graph", "System"})
            ForceFolders(BasePath() + folder);
        WriteWholeFile(StrategyFilePath("Plain"), ChartText("Nomal"));
        WriteWholeFile(StrategyFilePath("Counted"), ChartText("Hilo"));
        WriteWholeFile(BetPatternFilePath("Flat"),
                       "[BETTYPE]\r\nMode=Nomal\r\n[BETPATTERN]\r\nCardNo1=10,1,1,1,1,1,1,1\r\n");
        WriteRulesFile(DefaultRules());
        ResetEngineState(game);
        LoadRules(game);
        SeedRandom(game, 42);
        host_.game = &game;
    }

    SimulationOutcome Run(const std::string& rounds, const std::string& strategy = "Plain",
                          const std::string& system = "Flat")
    {
        request_.strategyName = strategy;
        request_.systemName = system;
        request_.roundsText = rounds;
        request_.graphPath = BasePath() + "Graph/run_TmpGraph.txt";
        request_.logPath = BasePath() + "log/runAutoExec.txt";
        return RunSimulation(request_, host_, game);
    }

    SimulationRequest request_;
    RecordingHost host_;
};

} // namespace

TEST_F(RunSimulationTest, AWholeRunLeavesItsLogAndGraphFile)
{
    SetClock(DateTime{2026, 12, 15, 10, 30, 5, 0});
    const SimulationOutcome outcome = Run("200");
    ResetClock();
    ASSERT_EQ(outcome.result, SimulationCompleted) << ShiftJisToUtf8(outcome.message);
    EXPECT_EQ(outcome.roundsPlayed, 200);
    EXPECT_TRUE(outcome.logWritten);

    const std::vector<std::string> log = Lines(request_.logPath);
    ASSERT_EQ(log.size(), 14u + 1u + 200u + 1u); // report, start, rounds, end
    EXPECT_TRUE(ShiftJisToUtf8(log[0]).starts_with("【戦績詳細】"));
    EXPECT_EQ(ShiftJisToUtf8(log[1]), "試行回数：200 回");
    EXPECT_EQ(ShiftJisToUtf8(log[14]),
              "---開始---【2026/12/15 10:30】完全確率モード 試行回数:200 ----------");
    EXPECT_EQ(ShiftJisToUtf8(log.back()),
              "---終了---【2026/12/15 10:30】完全確率モード 試行回数:200 ----------");
    int roundLines = 0;
    for (const std::string& line : log)
        roundLines += ShiftJisToUtf8(line).starts_with("ラウンド:") ? 1 : 0;
    EXPECT_EQ(roundLines, 200);
    EXPECT_TRUE(ShiftJisToUtf8(log[15]).starts_with("ラウンド:1 ベット額:10.00 獲得賞金:"));
    EXPECT_FALSE(FileExists(request_.logPath + ".run"));
    EXPECT_FALSE(FileExists(request_.logPath + ".part"));

    const std::vector<std::string> graph = Lines(request_.graphPath);
    ASSERT_EQ(graph.size(), 1u + 200u + 2u);
    EXPECT_EQ(graph[0], "5000,200,Flat,Plain");
    EXPECT_EQ(graph[201], outcome.summaryA);
    EXPECT_TRUE(ShiftJisToUtf8(graph[201]).starts_with("試行回数：200 合計IN："));
    EXPECT_TRUE(ShiftJisToUtf8(graph[202]).starts_with("最大ベット："));
    // A flat system is its own flat bettor.
    for (size_t i = 1; i <= 200; ++i) {
        const size_t comma = graph[i].find(',');
        ASSERT_EQ(graph[i].substr(0, comma), graph[i].substr(comma + 1)) << graph[i];
    }

    // The table is back to the rules afterwards.
    EXPECT_EQ(game.F_ExecNo, 0);
    EXPECT_EQ(game.F_BALANCE.Text(), "5000");
    EXPECT_EQ(game.F_PLAYMODE, 0);
    EXPECT_EQ(game.F_BEFPLAYMODE, 2);
}

TEST_F(RunSimulationTest, TheSameSeedPlaysTheSameRun)
{
    Run("300");
    std::vector<std::string> first = Lines(request_.graphPath);
    DeleteFileRetry(request_.graphPath);
    SeedRandom(game, 42);
    Run("300");
    EXPECT_EQ(Lines(request_.graphPath), first);
}

// The run hands over its rounds' results, which give the return the play log's lines give.
TEST_F(RunSimulationTest, TheRunsSumsGiveTheReturnOfItsLog)
{
    const SimulationOutcome outcome = Run("2000");
    ASSERT_EQ(outcome.roundsPlayed, 2000);
    const MeasuredReturn fromLog = MeasuredReturnOfLog(request_.logPath, 10);
    const MeasuredReturn fromSums =
        MeasuredReturnOfSums(outcome.roundsPlayed, outcome.netSum, outcome.netSquares, 10);
    ASSERT_TRUE(fromLog.known && fromSums.known);
    EXPECT_EQ(fromSums.rounds, fromLog.rounds);
    EXPECT_NEAR(fromSums.value, fromLog.value, 1e-12);
    EXPECT_NEAR(fromSums.standardError, fromLog.standardError, 1e-12);
}

// The strategy list names exactly the charts a run can open.
TEST_F(RunSimulationTest, StrategiesListedAreTheChartsThatOpen)
{
    for (const char* file : {"x_strategy_old.txt", "C_STRATEGY.TXT", "d_strategy.dat"})
        WriteWholeFile(BasePath() + "strategy/" + file, ChartText("Nomal"));
    EXPECT_EQ(ListStrategies(), (std::vector<std::string>{"Counted", "Plain"}));
    for (const std::string& name : ListStrategies())
        EXPECT_TRUE(FileExists(StrategyFilePath(name))) << name;
}

// The bet system list names exactly the systems a run can open.
TEST_F(RunSimulationTest, BetSystemsListedAreTheFilesThatOpen)
{
    for (const char* file : {"x_syspattern.txt.bak", "C_SYSPATTERN.TXT", "d_syspattern_old.txt"})
        WriteWholeFile(BasePath() + "betpattern/" + file, "[BETTYPE]\r\nMode=Nomal\r\n");
    EXPECT_EQ(ListBetSystems(), std::vector<std::string>{"Flat"});
    for (const std::string& name : ListBetSystems())
        EXPECT_TRUE(FileExists(BetPatternFilePath(name))) << name;
}

TEST_F(RunSimulationTest, RefusalsChangeNothing)
{
    const struct
    {
        std::string strategy, system, rounds;
        bool withTable;
        const char* message;
    } cases[] = {
        {"", "Flat", "10", false, "システムとストラテジを選択してください"},
        {"登録ストラテジを選択してください", "Flat", "10", false,
         "システムとストラテジを選択してください"},
        {"Plain", "Flat", "1000001", false, "処理のみでの自動実行は1,000,000回までです"},
        {"Plain", "Flat", "1001", true,
         "GUI有での自動実行は1,000回までです\r\n処理のみでの自動実行は1,000,000回までです"},
    };
    for (const auto& c : cases) {
        host_.withTable = c.withTable;
        const SimulationOutcome outcome =
            Run(c.rounds, Utf8ToShiftJis(c.strategy), Utf8ToShiftJis(c.system));
        EXPECT_EQ(outcome.result, SimulationFailed);
        EXPECT_TRUE(outcome.refused);
        EXPECT_EQ(ShiftJisToUtf8(outcome.message), c.message);
        EXPECT_FALSE(FileExists(request_.logPath));
        EXPECT_FALSE(FileExists(request_.graphPath));
    }
    // 1,000,000 without the table and 1,000 with it are allowed (not played here).
}

TEST_F(RunSimulationTest, AStopConditionEndsTheRun)
{
    SaveAutoStopLimits(game, 20, 20);
    const SimulationOutcome outcome = Run("1000");
    EXPECT_EQ(outcome.result, SimulationStopped);
    EXPECT_LT(outcome.roundsPlayed, 1000);
    EXPECT_TRUE(ShiftJisToUtf8(outcome.message).starts_with("終了条件に達しました 残高:"));
    const std::vector<std::string> log = Lines(request_.logPath);
    EXPECT_EQ(log[log.size() - 2], outcome.message);
    EXPECT_TRUE(outcome.graphWritten);
}

TEST_F(RunSimulationTest, CancellingAfterTenRounds)
{
    host_.withTable = true;
    host_.cancelAt = 10;
    const SimulationOutcome outcome = Run("100");
    EXPECT_EQ(outcome.result, SimulationCancelled);
    EXPECT_EQ(outcome.roundsPlayed, 10);
    const std::vector<std::string> log = Lines(request_.logPath);
    EXPECT_EQ(ShiftJisToUtf8(log[1]), "試行回数：100 回");
    EXPECT_EQ(ShiftJisToUtf8(log[log.size() - 2]), "処理が中断されました");
    EXPECT_EQ(game.F_BALANCE.Text(), "5000");
    EXPECT_FALSE(host_.cancelRequested); // the request was taken
}

TEST_F(RunSimulationTest, AStakeThatCannotBePlacedStopsTheRun)
{
    RuleSettings rules = DefaultRules();
    rules.balance = "25";
    WriteRulesFile(rules);
    ResetEngineState(game);
    LoadRules(game);
    const SimulationOutcome outcome = Run("1000");
    EXPECT_EQ(outcome.result, SimulationStakeError);
    EXPECT_TRUE(ShiftJisToUtf8(outcome.message).starts_with("残高が不足しています"));
    EXPECT_TRUE(outcome.logWritten);
}

TEST_F(RunSimulationTest, CountStrategiesOverrideTheDealingModeForTheRunOnly)
{
    RuleSettings rules = DefaultRules();
    rules.randomMode = Utf8ToShiftJis("地獄モード");
    WriteRulesFile(rules);
    ResetEngineState(game);
    LoadRules(game);
    const std::string before = ReadWholeFile(RulesFilePath());

    const SimulationOutcome outcome = Run("50", "Counted");
    EXPECT_EQ(outcome.result, SimulationCompleted);
    ASSERT_EQ(host_.messages.size(), 1u);
    EXPECT_TRUE(ShiftJisToUtf8(host_.messages[0]).starts_with("カウントストラテジー"));
    const std::vector<std::string> log = Lines(request_.logPath);
    EXPECT_NE(ShiftJisToUtf8(log[14]).find("完全確率モード"), std::string::npos);
    EXPECT_EQ(ReadWholeFile(RulesFilePath()), before);
    EXPECT_EQ(ShiftJisToUtf8(game.F_RANDOMMODE), "地獄モード");
}

TEST_F(RunSimulationTest, ADamagedStopConditionsFileRefusesTheRun)
{
    WriteWholeFile(AutoStopFilePath(), "not hexadecimal");
    const SimulationOutcome outcome = Run("100");
    EXPECT_EQ(outcome.result, SimulationFailed);
    EXPECT_TRUE(outcome.refused);
    EXPECT_EQ(outcome.message, AutoStopFileDamagedMessage());
    EXPECT_EQ(game.F_PLAYMODE, 0);
    EXPECT_EQ(game.F_BALANCE.Text(), "5000");
    EXPECT_FALSE(FileExists(request_.logPath));
    EXPECT_FALSE(FileExists(request_.logPath + ".run"));
    EXPECT_FALSE(FileExists(request_.graphPath));
    EXPECT_FALSE(FileExists(request_.graphPath + ".part"));
}

// Rules that cannot be used refuse the run and leave the engine state as it was.
TEST_F(RunSimulationTest, UnusableRulesRefuseTheRunAndChangeNothing)
{
    game.F_BALANCE.SetText("1200.00");
    game.F_MINIMUM = 5;
    for (const bool folderInPlace : {false, true}) {
        if (folderInPlace)
            ForceFolders(RulesFilePath());
        else
            WriteWholeFile(RulesFilePath(), "ZZ");
        const SimulationOutcome outcome = Run("10");
        EXPECT_EQ(outcome.result, SimulationFailed);
        EXPECT_TRUE(outcome.refused);
        EXPECT_EQ(outcome.message, RulesInvalidMessage());
        EXPECT_EQ(game.F_BALANCE.Text(), "1200.00");
        EXPECT_EQ(game.F_MINIMUM, 5);
        EXPECT_EQ(game.F_PLAYMODE, 0);
        EXPECT_FALSE(FileExists(request_.logPath));
        EXPECT_FALSE(FileExists(request_.graphPath));
    }
}

// Pattern files whose set-up fails, or whose Mode is missing or misspelt, are refused with the
// file-format message before anything is written; the engine state stays as it was, and a
// system left by an earlier run never stakes the refused one.
TEST_F(RunSimulationTest, BetSystemsThatCannotBeSetUpAreRefused)
{
    WriteWholeFile(BetPatternFilePath("Cocomo"),
                   "[BETTYPE]\r\nMode=Special\r\nSubMode=Cocomo\r\n[BETPATTERN]\r\n"
                   "DefBet=10\r\nMaxBet=1000\r\nIsTruncMaxBet=True\r\n");
    ASSERT_EQ(Run("20", "Plain", "Cocomo").result, SimulationCompleted);

    const struct
    {
        const char* name;
        const char* text;
    } cases[] = {
        {"BadSubMode", "[BETTYPE]\r\nMode=Special\r\nSubMode=Cocom\r\n[BETPATTERN]\r\n"
                       "DefBet=10\r\nMaxBet=1000\r\n"},
        {"NoMaxBet", "[BETTYPE]\r\nMode=Special\r\nSubMode=Unit\r\n[BETPATTERN]\r\n"
                     "BaseUnit=1,2,3\r\n"},
        {"NoMode", "[BETTYPE]\r\nSubMode=Cocomo\r\n[BETPATTERN]\r\nDefBet=10\r\n"
                   "MaxBet=1000\r\n"},
        {"Misspelt", "[BETTYPE]\r\nMode=Specal\r\nSubMode=Cocomo\r\n[BETPATTERN]\r\n"
                     "DefBet=10\r\nMaxBet=1000\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteWholeFile(BetPatternFilePath(c.name), c.text);
        DeleteFileRetry(request_.logPath);
        DeleteFileRetry(request_.graphPath);
        game.F_BALANCE.SetText("4321.00");
        const SimulationOutcome outcome = Run("20", "Plain", c.name);
        EXPECT_EQ(outcome.result, SimulationFailed);
        EXPECT_TRUE(outcome.refused);
        EXPECT_TRUE(ShiftJisToUtf8(outcome.message).starts_with("ファイル形式が不正です"))
            << ShiftJisToUtf8(outcome.message);
        EXPECT_EQ(outcome.roundsPlayed, 0);
        EXPECT_FALSE(FileExists(request_.logPath));
        EXPECT_FALSE(FileExists(request_.graphPath));
        EXPECT_EQ(game.F_BALANCE.Text(), "4321.00");
        EXPECT_EQ(game.F_PLAYMODE, 0);
    }
}

// A graph that cannot be written whole is a failed run: no graph under its name, no work file,
// and a message that says why.
TEST_F(RunSimulationTest, AGraphThatCannotBeWrittenFailsTheRun)
{
    // A folder where the finished graph must go: the last step, the rename, fails.
    ForceFolders(BasePath() + "Graph/run_TmpGraph.txt/x");
    const SimulationOutcome outcome = Run("50");
    EXPECT_EQ(outcome.result, SimulationFailed);
    EXPECT_FALSE(outcome.refused);
    EXPECT_FALSE(outcome.graphWritten);
    EXPECT_TRUE(ShiftJisToUtf8(outcome.message).starts_with("ファイルを読み書きできませんでした"))
        << ShiftJisToUtf8(outcome.message);
    EXPECT_FALSE(FileExists(request_.graphPath + ".part"));
    EXPECT_TRUE(FolderExists(request_.graphPath));
    EXPECT_EQ(game.F_PLAYMODE, 0);
}

// Work files of a run that was killed are removed when the next run starts.
TEST_F(RunSimulationTest, AKilledRunsWorkFilesAreRemovedAtTheNextStart)
{
    const std::string stale = BasePath() + "log/20240101000000AutoExec.txt.run";
    const std::string staleGraph = BasePath() + "Graph/20240101000000_TmpGraph.txt.part";
    WriteWholeFile(stale, "x");
    WriteWholeFile(staleGraph, "x");
    ASSERT_EQ(Run("5").result, SimulationCompleted);
    EXPECT_FALSE(FileExists(stale));
    EXPECT_FALSE(FileExists(staleGraph));
}

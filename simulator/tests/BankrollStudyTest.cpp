#include "EngineFixture.h"

#include "engine/random.h"
#include "engine/rules.h"
#include "results/auto_stop.h"
#include "simulator/bankroll_study.h"
#include "simulator/run_simulation.h"

#include "common/eucsjis.h"
#include "common/fileio.h"

#include <cmath>
#include <random>
#include <sstream>

namespace {

// Hits hard totals up to 11, doubles 10 and 11, splits aces and eights, stands otherwise.
std::string ChartText()
{
    std::string text = "Category=Nomal\r\n";
    for (int column = 1; column <= 10; ++column)
        for (int row = 1; row <= 28; ++row) {
            std::string code = "S";
            if (row == 1 || row == 2)
                code = "H";
            if (row == 3 || row == 4)
                code = "D/H";
            if (row == 19 || row == 26)
                code = "P/H";
            text += std::to_string(column) + "," + std::to_string(row) + "," + code + "\r\n";
        }
    return text;
}

// Doubles the stake after every loss from 10 up to 640, back to 10 after a win: above the
// table's largest stake of 500 or beyond the balance the ladder cannot go on.
std::string LadderPattern()
{
    std::string text = "[BETTYPE]\r\nMode=Nomal\r\n[BETPATTERN]\r\n";
    int stake = 10;
    for (int card = 1; card <= 7; ++card, stake *= 2) {
        const std::string next = std::to_string(std::min(card + 1, 7));
        text += "CardNo" + std::to_string(card) + "=" + std::to_string(stake) + ",1,1,1,1," + next +
                "," + next + "," + next + "\r\n";
    }
    return text;
}

class CancelAtFirstProgress : public StudyObserver
{
public:
    void Progress(int trialsDone, int trials, long long roundsPlayed) override
    {
        (void)trials;
        ++calls;
        lastTrialsDone = trialsDone;
        lastRounds = roundsPlayed;
    }
    bool CancelRequested() override { return cancel; }

    bool cancel = false;
    int calls = 0;
    int lastTrialsDone = 0;
    long long lastRounds = 0;
};

class BankrollStudyTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        for (const char* folder : {"strategy", "betpattern", "log", "Graph", "System"})
            ForceFolders(BasePath() + folder);
        WriteWholeFile(StrategyFilePath("Plain"), ChartText());
        WriteWholeFile(BetPatternFilePath("Flat"),
                       "[BETTYPE]\r\nMode=Nomal\r\n[BETPATTERN]\r\nCardNo1=10,1,1,1,1,1,1,1\r\n");
        WriteWholeFile(BetPatternFilePath("Ladder"), LadderPattern());
        WriteWholeFile(BetPatternFilePath("Ramp"),
                       "[BETTYPE]\r\nMode=Count\r\n[COUNTPATTERN]\r\nCountType=HILO\r\n"
                       "DefBet=10\r\nJyoken1=+3,3,8.0\r\nJyoken2=+1,3,3.0\r\n");
        WriteWholeFile(BetPatternFilePath("Cocomo"),
                       "[BETTYPE]\r\nMode=Special\r\nSubMode=Cocomo\r\n[BETPATTERN]\r\n"
                       "DefBet=10\r\nMaxBet=500\r\nIsTruncMaxBet=FALSE\r\n");
        RuleSettings rules = DefaultRules();
        rules.shuffle = 1;
        WriteRulesFile(rules);
        ResetEngineState(game);
        LoadRules(game);
    }

    StudyOutcome Study(const std::string& system, const std::string& balance, int trials,
                       int rounds, int jobs = 2, std::uint64_t seed = 42, bool stops = false)
    {
        StudyRequest request;
        request.useStopConditions = stops;
        request.strategyName = "Plain";
        request.systemName = system;
        request.startingBalance = balance;
        request.trials = trials;
        request.rounds = rounds;
        request.jobs = jobs;
        request.seed = seed;
        request.keepTrials = true;
        return RunBankrollStudy(request, observer_);
    }

    CancelAtFirstProgress observer_;
};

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

} // namespace

TEST_F(BankrollStudyTest, EachTrialIsTheRunOfItsSeedRoundByRound)
{
    // Ladder, Cocomo and a count ramp on a small balance: some trials go bust within the
    // rounds, others play them all. Each trial, played again through the run driver with the
    // trial's seed, ends on the same round with the same balance, through the same balances.
    constexpr int Rounds = 30; // within BandSamplePoints: every round is sampled
    for (const std::string system : {"Ladder", "Cocomo", "Ramp"}) {
        const StudyOutcome study = Study(system, "300", 6, Rounds);
        ASSERT_EQ(study.result, StudyResult::Completed) << ShiftJisToUtf8(study.message);
        ASSERT_EQ(study.trials.size(), 6u);
        ASSERT_EQ(study.bandRounds.size(), static_cast<size_t>(Rounds + 1));
        EXPECT_EQ(study.startingBalance, 300.0);

        int busted = 0;
        int ahead = 0;
        for (int i = 0; i < 6; ++i) {
            const TrialResult& trial = study.trials[static_cast<size_t>(i)];
            SimulationHost host;
            SimulationRequest request;
            request.strategyName = "Plain";
            request.systemName = system;
            request.roundsText = std::to_string(Rounds);
            request.startingBalance = "300";
            request.graphPath = BasePath() + "Graph/trial_TmpGraph.txt";
            request.logPath = BasePath() + "log/trialAutoExec.txt";
            SeedRandom(game, TrialSeed(42, i));
            const SimulationOutcome run = RunSimulation(request, host, game);

            EXPECT_EQ(trial.rounds, run.roundsPlayed) << system << " trial " << i;
            EXPECT_EQ(trial.end == TrialEnd::Bust, run.result == SimulationStakeError) << i;
            EXPECT_EQ(trial.finalBalance, std::stod(run.balance)) << system << " trial " << i;
            const std::vector<std::string> graph = Lines(request.graphPath);
            for (int round = 1; round <= run.roundsPlayed; ++round) {
                const std::string& line = graph[static_cast<size_t>(round)];
                const double sample =
                    study.bandSamples[static_cast<size_t>(i) * (Rounds + 1) + round];
                EXPECT_EQ(line.substr(0, line.find(',')), std::to_string(std::llrint(sample)))
                    << system << " trial " << i << " round " << round;
            }
            busted += run.result == SimulationStakeError ? 1 : 0;
            ahead += std::stod(run.balance) > 300 ? 1 : 0;
            DeleteFileRetry(request.graphPath);
        }
        // The figures count the trials as the runs went.
        const StudyFigures figures = study.summary.Figures();
        EXPECT_EQ(figures.busted, busted);
        EXPECT_DOUBLE_EQ(figures.shareAhead, ahead / 6.0);
        if (system == "Ladder") {
            EXPECT_GT(busted, 0) << "the case should include a bust";
        }
    }
    // The table's record was left alone.
    EXPECT_EQ(game.F_ExecNo, 0);
    EXPECT_EQ(game.F_BALANCE.Text(), "5000");
}

TEST_F(BankrollStudyTest, StopConditionsEndTrialsWhereTheRunEndsWhenAskedFor)
{
    // A profit or loss of 60 ends a run; the study follows the stop conditions only when
    // asked to, and then each trial stops on the round its run stops.
    SaveAutoStopLimits(game, 60, 60);
    const StudyOutcome ignoring = Study("Flat", "1000", 4, 300);
    const StudyOutcome stopping = Study("Flat", "1000", 4, 300, 2, 42, true);
    ASSERT_EQ(stopping.result, StudyResult::Completed) << ShiftJisToUtf8(stopping.message);
    for (int i = 0; i < 4; ++i) {
        const TrialResult& trial = stopping.trials[static_cast<size_t>(i)];
        EXPECT_EQ(ignoring.trials[static_cast<size_t>(i)].rounds, 300);
        SimulationHost host;
        SimulationRequest request;
        request.strategyName = "Plain";
        request.systemName = "Flat";
        request.roundsText = "300";
        request.startingBalance = "1000";
        request.graphPath = BasePath() + "Graph/stop_TmpGraph.txt";
        request.logPath = BasePath() + "log/stopAutoExec.txt";
        SeedRandom(game, TrialSeed(42, i));
        const SimulationOutcome run = RunSimulation(request, host, game);
        EXPECT_EQ(run.result, SimulationStopped) << i;
        EXPECT_EQ(trial.end, TrialEnd::Stopped) << i;
        EXPECT_EQ(trial.rounds, run.roundsPlayed) << i;
        EXPECT_EQ(trial.finalBalance, std::stod(run.balance)) << i;
        DeleteFileRetry(request.graphPath);
    }
}

TEST_F(BankrollStudyTest, TheSameSeedGivesTheSameTrialsWhateverTheThreads)
{
    const StudyOutcome one = Study("Cocomo", "2000", 40, 500, 1);
    const StudyOutcome two = Study("Cocomo", "2000", 40, 500, 2);
    const StudyOutcome three = Study("Cocomo", "2000", 40, 500, 3);
    const StudyOutcome otherSeed = Study("Cocomo", "2000", 40, 500, 2, 43);
    ASSERT_EQ(one.trials.size(), 40u);
    auto same = [](const StudyOutcome& a, const StudyOutcome& b) {
        if (a.trials.size() != b.trials.size() || a.bandSamples != b.bandSamples)
            return false;
        for (size_t i = 0; i < a.trials.size(); ++i) {
            const TrialResult& x = a.trials[i];
            const TrialResult& y = b.trials[i];
            if (x.rounds != y.rounds || x.end != y.end || x.finalBalance != y.finalBalance ||
                x.staked != y.staked || x.netSquares != y.netSquares ||
                x.maxDrawdown != y.maxDrawdown)
                return false;
        }
        return true;
    };
    EXPECT_TRUE(same(one, two));
    EXPECT_TRUE(same(one, three));
    EXPECT_FALSE(same(one, otherSeed));
    EXPECT_EQ(StudyFigureLines(one.summary.Figures(), 2000, 500),
              StudyFigureLines(two.summary.Figures(), 2000, 500));
}

TEST_F(BankrollStudyTest, BustRateFollowsTheRiskOfTheSystem)
{
    struct Case
    {
        const char* system;
        const char* balance;
        int rounds;
        double lowestBustRate;
        double highestBustRate;
    };
    for (const Case& c : {
             Case{"Flat", "100000", 200, 0.0, 0.0}, // stakes far below the balance
             Case{"Ladder", "150", 2000, 0.8, 1.0}, // a doubling ladder on little money
         }) {
        const StudyOutcome study = Study(c.system, c.balance, 100, c.rounds);
        ASSERT_EQ(study.result, StudyResult::Completed);
        const StudyFigures figures = study.summary.Figures();
        EXPECT_GE(figures.bustRate, c.lowestBustRate) << c.system;
        EXPECT_LE(figures.bustRate, c.highestBustRate) << c.system;
        EXPECT_LE(figures.bustRateLow, figures.bustRate);
        EXPECT_GE(figures.bustRateHigh, figures.bustRate);
        if (figures.busted > 0) {
            EXPECT_LE(figures.bustRounds25, figures.bustRoundsMedian);
            EXPECT_LE(figures.bustRoundsMedian, figures.bustRounds75);
            EXPECT_LT(figures.bustRounds75, c.rounds);
        }
    }
}

TEST_F(BankrollStudyTest, ACancelEndsTheStudyWithTheTrialsFinishedInOrder)
{
    observer_.cancel = true;
    const StudyOutcome study = Study("Flat", "1000000", 100000, 1000000);
    EXPECT_EQ(study.result, StudyResult::Cancelled);
    EXPECT_LT(study.trials.size(), 100000u);
    EXPECT_EQ(study.summary.Trials(), static_cast<int>(study.trials.size()));
    for (const TrialResult& trial : study.trials)
        EXPECT_EQ(trial.rounds, 1000000);
    EXPECT_GE(observer_.calls, 1);
}

TEST_F(BankrollStudyTest, StudiesThatCannotBePlayedAreRefusedWithTheReason)
{
    struct Case
    {
        std::string system;
        int trials;
        int rounds;
        const char* message;
    };
    WriteWholeFile(BetPatternFilePath("Odd"), "[BETTYPE]\r\nMode=Other\r\n");
    for (const Case& c : {
             Case{"", 10, 10, "システムとストラテジを選択してください"},
             Case{"None", 10, 10, "ベットシステムファイルが見つかりません："},
             Case{"Flat", 0, 10, "試行回数は1から1,000,000までです"},
             Case{"Flat", 10, 1000001, "1試行の回数は1から1,000,000までです"},
             Case{"Odd", 10, 10, "ファイル形式が不正です"},
         }) {
        const StudyOutcome study = Study(c.system, "", c.trials, c.rounds);
        EXPECT_EQ(study.result, StudyResult::Failed);
        EXPECT_TRUE(ShiftJisToUtf8(study.message).starts_with(c.message))
            << ShiftJisToUtf8(study.message);
    }
    // Rules that cannot be read stop the study with the rules' message.
    DeleteFileRetry(RulesFilePath());
    const StudyOutcome noRules = Study("Flat", "", 4, 10);
    EXPECT_EQ(noRules.result, StudyResult::Failed);
    EXPECT_EQ(noRules.message, RulesMissingMessage());
}

TEST(StudyFiguresTest, QuantilesAndIntervalsOfAHandMadeSetOfTrials)
{
    const double values[] = {1, 2, 3, 4};
    EXPECT_DOUBLE_EQ(SortedQuantile(values, 0.0), 1);
    EXPECT_DOUBLE_EQ(SortedQuantile(values, 0.25), 1.75);
    EXPECT_DOUBLE_EQ(SortedQuantile(values, 0.5), 2.5);
    EXPECT_DOUBLE_EQ(SortedQuantile(values, 1.0), 4);
    EXPECT_TRUE(std::isnan(SortedQuantile({}, 0.5)));

    double low = 0;
    double high = 0;
    WilsonInterval(5, 10, low, high); // p 0.5: 0.2366 .. 0.7634
    EXPECT_NEAR(low, 0.236593, 1e-6);
    EXPECT_NEAR(high, 0.763407, 1e-6);
    WilsonInterval(0, 20, low, high); // none: 0 .. 0.1611
    EXPECT_DOUBLE_EQ(low, 0);
    EXPECT_NEAR(high, 0.161125, 1e-6);

    // Four trials from a balance of 100: two bust, two play their 10 rounds.
    //                 rounds  end               final  staked  net   net²  drawdown
    const TrialResult trials[] = {
        {4, TrialEnd::Bust, 5, 120, -95, 2500, 95},
        {10, TrialEnd::Completed, 130, 100, 30, 900, 20},
        {8, TrialEnd::Bust, 2, 200, -98, 3000, 110},
        {10, TrialEnd::Completed, 90, 100, -10, 400, 40},
    };
    const StudyFigures f = ComputeStudyFigures(trials, 100);
    EXPECT_EQ(f.trials, 4);
    EXPECT_EQ(f.busted, 2);
    EXPECT_EQ(f.roundsPlayed, 32);
    EXPECT_DOUBLE_EQ(f.totalStaked, 520);
    EXPECT_DOUBLE_EQ(f.bustRate, 0.5);
    EXPECT_DOUBLE_EQ(f.bustRounds25, 5);
    EXPECT_DOUBLE_EQ(f.bustRoundsMedian, 6);
    EXPECT_DOUBLE_EQ(f.bustRounds75, 7);
    // Final balances 2, 5, 90, 130.
    EXPECT_DOUBLE_EQ(f.finalBalance[0], 2 + 3 * 0.15);
    EXPECT_DOUBLE_EQ(f.finalBalance[2], 47.5);
    EXPECT_DOUBLE_EQ(f.finalBalance[4], 90 + 40 * 0.85);
    EXPECT_DOUBLE_EQ(f.medianMaxDrawdown, 67.5);
    EXPECT_DOUBLE_EQ(f.shareAhead, 0.25);
    // Net -173 over 520 staked and 32 rounds.
    EXPECT_DOUBLE_EQ(f.returnPerStaked, -173.0 / 520);
    EXPECT_DOUBLE_EQ(f.returnPerRound, -173.0 / 32);
    // The interval of a ratio of sums: residuals y - r x over the trials, their standard
    // deviation over sqrt(n), divided by the mean x, times 1.96.
    double squares = 0;
    for (const TrialResult& t : trials)
        squares += std::pow(t.net - f.returnPerRound * t.rounds, 2);
    const double half = 1.959963984540054 * std::sqrt(squares / 3 / 4) / 8.0;
    EXPECT_NEAR(f.returnPerRoundLow, f.returnPerRound - half, 1e-12);
    EXPECT_NEAR(f.returnPerRoundHigh, f.returnPerRound + half, 1e-12);
    EXPECT_LT(f.returnPerStakedLow, f.returnPerStaked);
    EXPECT_GT(f.returnPerStakedHigh, f.returnPerStaked);
    // Per round: sum of squares 6800 and sum -173 over 32 rounds.
    EXPECT_NEAR(f.sdPerRound, std::sqrt((6800 - 173.0 * 173 / 32) / 31), 1e-12);
}

// A bust ends near 0 whatever the system: the chart's histogram of the others leaves those
// trials out, so their spread is not squeezed into one bar.
TEST(StudyFiguresTest, TheHistogramWithoutBustsKeepsTheOthersSpread)
{
    StudySummary summary(1000);
    for (const double balance : {3.0, 7.0})
        summary.Add({50, TrialEnd::Bust, balance, 0, balance - 1000, 0, 0});
    for (const double balance : {900.0, 1000.0, 1100.0, 1200.0})
        summary.Add({100, TrialEnd::Completed, balance, 0, balance - 1000, 0, 0});
    const std::vector<HistogramBin> all = summary.Histogram(4);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_DOUBLE_EQ(all.front().from, 3);
    EXPECT_EQ(all[0].count, 2); // both busts
    const std::vector<HistogramBin> others = summary.HistogramWithoutBusts(4);
    ASSERT_EQ(others.size(), 4u);
    EXPECT_DOUBLE_EQ(others.front().from, 900);
    EXPECT_DOUBLE_EQ(others.back().to, 1200);
    for (const HistogramBin& bin : others)
        EXPECT_EQ(bin.count, 1);
    EXPECT_EQ(summary.Figures().busted, 2);

    StudySummary allBust(1000);
    allBust.Add({10, TrialEnd::Bust, 0, 0, -1000, 0, 0});
    EXPECT_TRUE(allBust.HistogramWithoutBusts(30).empty());
}

TEST(StudyFiguresTest, GroupedFiguresSeparateThousands)
{
    const struct
    {
        const char* number;
        const char* grouped;
    } cases[] = {
        {"0", "0"},
        {"999", "999"},
        {"1000", "1,000"},
        {"-1000", "-1,000"},
        {"1234567.50", "1,234,567.50"},
        {"-0.0012", "-0.0012"},
        {"100000", "100,000"},
        {"-", "-"},
        {"12.5 %", "12.5 %"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GroupThousands(c.number), c.grouped) << c.number;

    StudyFigures f;
    f.trials = 10000;
    f.busted = 0;
    for (double& balance : f.finalBalance)
        balance = 1234567;
    const auto rows = StudyFigureRows(f, 1000000, 250000, true);
    EXPECT_EQ(ShiftJisToUtf8(rows[0].second),
              "10,000 回（1試行 250,000 回まで、開始残高 1,000,000）");
    EXPECT_TRUE(ShiftJisToUtf8(rows[3].second).starts_with("5%: 1,234,567  25%: 1,234,567"))
        << ShiftJisToUtf8(rows[3].second);
    // Without grouping the console's lines keep their plain numbers.
    EXPECT_EQ(ShiftJisToUtf8(StudyFigureRows(f, 1000000, 250000)[0].second),
              "10000 回（1試行 250000 回まで、開始残高 1000000）");
}

TEST(StudyFiguresTest, HistogramBandsAndAlignedLines)
{
    const TrialResult trials[] = {
        {10, TrialEnd::Completed, 0, 10, -100, 0, 0},
        {10, TrialEnd::Completed, 50, 10, -50, 0, 0},
        {10, TrialEnd::Completed, 100, 10, 0, 0, 0},
    };
    const std::vector<HistogramBin> bins = FinalBalanceHistogram(trials, 4);
    ASSERT_EQ(bins.size(), 4u);
    EXPECT_DOUBLE_EQ(bins.front().from, 0);
    EXPECT_DOUBLE_EQ(bins.back().to, 100);
    EXPECT_EQ(bins[0].count + bins[1].count + bins[2].count + bins[3].count, 3);
    EXPECT_EQ(bins[2].count, 1); // 50 opens the third bin
    EXPECT_EQ(bins[3].count, 1); // the highest balance is in the last bin

    StudySummary summary(100, {0, 5, 10});
    const float samples[3][3] = {{100, 60, 0}, {100, 80, 50}, {100, 90, 100}};
    for (int i = 0; i < 3; ++i)
        summary.Add(trials[i], samples[i]);
    const std::vector<BalanceBand> bands = summary.Bands();
    ASSERT_EQ(bands.size(), 3u);
    EXPECT_EQ(bands[1].round, 5);
    EXPECT_DOUBLE_EQ(bands[1].median, 80);
    EXPECT_DOUBLE_EQ(bands[1].low, 62);
    EXPECT_DOUBLE_EQ(bands[2].high, 95);

    const std::vector<std::string> lines =
        StudyFigureLines(ComputeStudyFigures(trials, 100), 100, 10);
    ASSERT_GE(lines.size(), 9u);
    EXPECT_TRUE(ShiftJisToUtf8(lines[1]).starts_with("破産率"));
    // Every value starts in one column (a code page 932 byte is a column).
    const size_t column = lines[0].find_first_not_of(' ', lines[0].find(' '));
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find_first_not_of(' ', line.find("  ")), column) << ShiftJisToUtf8(line);
    }
}

TEST(QuantileStoreTest, PastItsExactLimitQuantilesStayWithinTheirBucketsWidth)
{
    // Balances around a start of 1000: many exactly at it, the rest spread far below and
    // above (a lognormal distance), in an order that does not matter to the buckets.
    std::mt19937_64 generator(7);
    std::lognormal_distribution<double> distance(3.0, 2.0);
    std::vector<double> values;
    for (int i = 0; i < 30000; ++i) {
        const int kind = static_cast<int>(generator() % 5);
        values.push_back(kind == 0 ? 1000.0
                                   : 1000.0 + (kind % 2 == 0 ? 1 : -1) * distance(generator));
    }
    QuantileStore exact(1000, values.size());
    for (const double value : values)
        exact.Add(value);
    ASSERT_TRUE(exact.Exact());
    // Each bucket's middle is within (g - 1) / (g + 1) of the distances in it.
    for (const auto& [growth, within] : {std::pair{QuantileStore::FineGrowth, 0.0006},
                                         std::pair{QuantileStore::ChartGrowth, 0.006}}) {
        QuantileStore bucketed(1000, 100, growth);
        QuantileStore reversed(1000, 100, growth);
        for (size_t i = 0; i < values.size(); ++i) {
            bucketed.Add(values[i]);
            reversed.Add(values[values.size() - 1 - i]);
        }
        ASSERT_FALSE(bucketed.Exact());
        EXPECT_EQ(bucketed.Count(), values.size());
        EXPECT_EQ(bucketed.Min(), exact.Min());
        EXPECT_EQ(bucketed.Max(), exact.Max());
        for (const double p : {0.0, 0.01, 0.05, 0.25, 0.5, 0.75, 0.95, 0.999, 1.0}) {
            const double truth = exact.Quantile(p);
            const double tolerance = std::fabs(truth - 1000) * within + 1e-9;
            EXPECT_NEAR(bucketed.Quantile(p), truth, tolerance) << growth << " " << p;
            EXPECT_EQ(reversed.Quantile(p), bucketed.Quantile(p)) << growth << " " << p;
        }
        size_t counted = 0;
        double previous = -1e300;
        bucketed.ForEachValue([&](double value, size_t count) {
            EXPECT_GE(value, previous);
            previous = value;
            counted += count;
        });
        EXPECT_EQ(counted, values.size());
    }
}

TEST(StudySummaryTest, ALargeStudysSummaryAgreesWithItsTrialsTakenWhole)
{
    // The summary of 20,000 trials past its exact limit gives the counts and sums exactly and
    // the quantiles within their buckets' width of the exact ones.
    std::mt19937_64 generator(11);
    std::normal_distribution<double> spread(0.0, 300.0);
    std::vector<TrialResult> trials;
    for (int i = 0; i < 20000; ++i) {
        const bool bust = i % 7 == 0;
        const double final = bust ? 0.0 : std::max(1.0, 1000 + spread(generator));
        trials.push_back({bust ? 10 + i % 90 : 100, bust ? TrialEnd::Bust : TrialEnd::Completed,
                          final, 1000.0 + i % 13, final - 1000, 5000,
                          std::fabs(spread(generator))});
    }
    StudySummary bounded(1000, {}, 500);
    for (const TrialResult& trial : trials)
        bounded.Add(trial);
    const StudyFigures whole = ComputeStudyFigures(trials, 1000);
    const StudyFigures f = bounded.Figures();
    EXPECT_EQ(f.trials, whole.trials);
    EXPECT_EQ(f.busted, whole.busted);
    EXPECT_EQ(f.roundsPlayed, whole.roundsPlayed);
    EXPECT_EQ(f.returnPerStaked, whole.returnPerStaked);
    EXPECT_EQ(f.shareAhead, whole.shareAhead);
    EXPECT_NEAR(f.returnPerRoundLow, whole.returnPerRoundLow, 1e-9);
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(f.finalBalance[i], whole.finalBalance[i],
                    std::fabs(whole.finalBalance[i] - 1000) * 0.0006 + 1e-9)
            << i;
    EXPECT_NEAR(f.bustRoundsMedian, whole.bustRoundsMedian, whole.bustRoundsMedian * 0.0006);
    EXPECT_NEAR(f.medianMaxDrawdown, whole.medianMaxDrawdown, whole.medianMaxDrawdown * 0.0006);
    int inBins = 0;
    for (const HistogramBin& bin : bounded.Histogram(30))
        inBins += bin.count;
    EXPECT_EQ(inBins, 20000);
}

// Stores gathered apart and merged hold what one store given every value holds, whether the
// parts stay below the exact limit, cross it together, or are bucketed already.
TEST(QuantileStoreTest, MergedPartsEqualOneStoreOfEveryValue)
{
    std::mt19937_64 generator(11);
    std::normal_distribution<double> spread(0.0, 300.0);
    std::vector<double> values;
    for (int i = 0; i < 3000; ++i)
        values.push_back(i % 7 == 0 ? 1000.0 : 1000.0 + spread(generator));
    for (const std::size_t limit : {std::size_t{5000}, std::size_t{1000}, std::size_t{100}}) {
        SCOPED_TRACE(limit);
        QuantileStore whole(1000, limit);
        for (const double value : values)
            whole.Add(value);
        // Uneven parts in an order of their own: 0..199, 200..1499, 1500..2999, merged last first.
        QuantileStore parts[3] = {QuantileStore(1000, limit), QuantileStore(1000, limit),
                                  QuantileStore(1000, limit)};
        for (std::size_t i = 0; i < values.size(); ++i)
            parts[i < 200 ? 0 : i < 1500 ? 1 : 2].Add(values[i]);
        QuantileStore merged(1000, limit);
        for (int k = 2; k >= 0; --k)
            merged.Merge(parts[k]);
        EXPECT_EQ(merged.Count(), whole.Count());
        EXPECT_EQ(merged.Exact(), whole.Exact());
        EXPECT_EQ(merged.Min(), whole.Min());
        EXPECT_EQ(merged.Max(), whole.Max());
        for (const double p : {0.0, 0.05, 0.25, 0.5, 0.75, 0.95, 1.0})
            EXPECT_EQ(merged.Quantile(p), whole.Quantile(p)) << p;
    }
}

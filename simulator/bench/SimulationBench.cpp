// Times a seeded run of a million rounds without the table (shipped multi-deck basic
// strategy, flat bet system, a starting balance that lasts) and prints a signature of the
// graph file it wrote: a change that alters the play changes the signature. Then the bankroll
// study: one trial of a million rounds on one thread (the engine and the bet system alone,
// no text), and a study of 1,000 trials of 10,000 rounds on every core.

#include "engine/engine_state.h"
#include "engine/random.h"
#include "engine/rules.h"
#include "simulator/bankroll_study.h"
#include "simulator/run_simulation.h"

#include "common/eucsjis.h"
#include "common/fileio.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

fs::path MakeInstallation()
{
    const fs::path base =
        fs::temp_directory_path() / ("corvella-bench-" + std::to_string(::getpid()));
    fs::remove_all(base);
    for (const char* folder : {"log", "Graph", "System"})
        fs::create_directories(base / folder);
    const fs::path dist = CORVELLA_DIST_DIR;
    fs::copy(dist / "strategy", base / "strategy", fs::copy_options::recursive);
    fs::copy(dist / "betpattern", base / "betpattern", fs::copy_options::recursive);
    return base;
}

std::uint64_t Fnv1a(const std::string& bytes)
{
    std::uint64_t hash = 1469598103934665603ULL;
    for (const unsigned char c : bytes) {
        hash ^= c;
        hash *= 1099511628211ULL;
    }
    return hash;
}

void MillionRounds(benchmark::State& state)
{
    const fs::path base = MakeInstallation();
    SetBasePath(Utf8ToShiftJisReversible(base.string() + "/"));
    RuleSettings rules = DefaultRules();
    rules.balance = "1000000";
    WriteRulesFile(rules);

    SimulationHost host;
    SimulationOutcome outcome;
    SimulationRequest request;
    request.strategyName = Utf8ToShiftJis("基本戦略マルチデッキ");
    request.systemName = Utf8ToShiftJis("フラットベット");
    request.roundsText = std::to_string(state.range(0));
    Game game;
    for (auto _ : state) {
        state.PauseTiming();
        ResetEngineState(game);
        LoadRules(game);
        SeedRandom(game, 20261215);
        request.graphPath = BasePath() + "Graph/bench_TmpGraph.txt";
        request.logPath = BasePath() + "log/benchAutoExec.txt";
        DeleteFileRetry(request.graphPath);
        state.ResumeTiming();
        outcome = RunSimulation(request, host, game);
    }
    const std::string graph = ReadWholeFile(request.graphPath);
    state.counters["rounds"] = outcome.roundsPlayed;
    state.counters["rounds_per_s"] =
        benchmark::Counter(outcome.roundsPlayed, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["signature"] = static_cast<double>(Fnv1a(graph) % 1000000007ULL);
    state.SetLabel("balance " + outcome.balance);
    fs::remove_all(base);
}

StudyRequest ShippedStudy(int trials, int rounds, int jobs, const char* system)
{
    StudyRequest request;
    request.strategyName = Utf8ToShiftJis("基本戦略マルチデッキ");
    request.systemName = Utf8ToShiftJis(system);
    request.trials = trials;
    request.rounds = rounds;
    request.jobs = jobs;
    request.startingBalance = "1000000";
    request.seed = 20261215;
    return request;
}

void RunStudy(benchmark::State& state, const StudyRequest& request)
{
    const fs::path base = MakeInstallation();
    SetBasePath(Utf8ToShiftJisReversible(base.string() + "/"));
    RuleSettings rules = DefaultRules();
    WriteRulesFile(rules);
    StudyObserver quiet;
    StudyOutcome outcome;
    for (auto _ : state)
        outcome = RunBankrollStudy(request, quiet);
    const StudyFigures figures = outcome.summary.Figures();
    state.counters["rounds"] = static_cast<double>(figures.roundsPlayed);
    state.counters["rounds_per_s"] = benchmark::Counter(
        static_cast<double>(figures.roundsPlayed), benchmark::Counter::kIsIterationInvariantRate);
    state.SetLabel("median final " +
                   std::to_string(static_cast<long long>(figures.finalBalance[2])));
    fs::remove_all(base);
}

// One trial of a million flat rounds on one thread: the engine and the bet system alone.
void TrialRoundsOneCore(benchmark::State& state)
{
    RunStudy(state, ShippedStudy(1, 1000000, 1, "フラットベット"));
}

// The same with the Cocomo progression (an automatic system object per trial).
void TrialRoundsOneCoreCocomo(benchmark::State& state)
{
    RunStudy(state, ShippedStudy(1, 1000000, 1, "ココモ法"));
}

// 1,000 trials of 10,000 rounds, flat, on every core.
void Study1000x10000(benchmark::State& state)
{
    RunStudy(state, ShippedStudy(1000, 10000, static_cast<int>(state.range(0)), "フラットベット"));
}

// The return of the shipped multi-deck chart under the default rules (six decks, a new shoe
// every round, dealer stands on 17, double after split, two hands, no surrender), flat
// stakes of 10, from a study of 400 trials of 250,000 rounds on every core: per round in %
// of the stake, with its 95 % interval. The bare loop ../shared/bench/bjlimit.cpp with
// CSM=1 plays the same game and gives about -0.465 %.
void ShippedChartReturn(benchmark::State& state)
{
    const fs::path base = MakeInstallation();
    SetBasePath(Utf8ToShiftJisReversible(base.string() + "/"));
    WriteRulesFile(DefaultRules());
    const StudyRequest request = ShippedStudy(400, 250000, 0, "フラットベット");
    StudyObserver quiet;
    StudyOutcome outcome;
    for (auto _ : state)
        outcome = RunBankrollStudy(request, quiet);
    const StudyFigures figures = outcome.summary.Figures();
    constexpr double Stake = 10.0;
    state.counters["rounds"] = static_cast<double>(figures.roundsPlayed);
    state.counters["return_pct_per_round"] = figures.returnPerRound / Stake * 100.0;
    state.counters["ci95_low_pct"] = figures.returnPerRoundLow / Stake * 100.0;
    state.counters["ci95_high_pct"] = figures.returnPerRoundHigh / Stake * 100.0;
    fs::remove_all(base);
}

} // namespace

BENCHMARK(ShippedChartReturn)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(MillionRounds)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(TrialRoundsOneCore)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(TrialRoundsOneCoreCocomo)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Study1000x10000)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();

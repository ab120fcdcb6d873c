// corvella-sim: the automatic simulator on the command line, for large runs, scripts and
// comparisons. It plays the same runs as the main window's "オート実行処理のみ" and leaves
// the same play log and graph file in the installation folder. With --trials it runs a
// bankroll study instead: many seeded trials on every core, and their figures.

#include "simcli/Analyze.h"
#include "simcli/CommandLine.h"
#include "simcli/ConsoleHost.h"

#include "engine/engine_state.h"
#include "engine/random.h"
#include "engine/rules.h"
#include "simulator/bankroll_study.h"
#include "simulator/exact_return.h"
#include "simulator/run_simulation.h"

#include "common/datetime.h"
#include "common/eucsjis.h"
#include "common/fileio.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <future>
#include <random>
#include <string>

namespace {

// The chart's exact return beside the measured one, on the console only (the play log and
// the graph file keep their formats). The rules are read before the run or study resets the
// engine state.
void PrintExactReturn(const ExactChartFigure& exact, const MeasuredReturn& measured);

// ExactReturnOfRun on a thread of its own; a chart that cannot be read gives no figure.
std::future<ExactChartFigure> ExactReturnMeanwhile(const std::string& strategy,
                                                   const std::string& system,
                                                   const RuleSettings& rules)
{
    return std::async(std::launch::async, [strategy, system, rules] {
        try {
            return ExactReturnOfRun(strategy, system, rules);
        } catch (const std::exception&) {
            ExactChartFigure none;
            none.why = SJIS("ストラテジーファイルを読み込めません");
            return none;
        }
    });
}

// Names, paths and messages print in UTF-8. The conversion is the reversible one: names and
// paths from the system (the installation folder, listed file names) may hold characters that
// code page 932 lacks, and a name given on the command line must match its listed form.
void PrintLine(std::FILE* out, const std::string& cp932)
{
    std::fputs(ShiftJisToUtf8Reversible(cp932).c_str(), out);
    std::fputc('\n', out);
}

int List()
{
    std::puts("Strategies (strategy/):");
    for (const std::string& name : ListStrategies())
        std::printf("  %s\n", ShiftJisToUtf8Reversible(name).c_str());
    std::puts("Bet systems (betpattern/):");
    for (const std::string& name : ListBetSystems())
        std::printf("  %s\n", ShiftJisToUtf8Reversible(name).c_str());
    return ExitOk;
}

bool Contains(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The rules file read into the game as the main program reads it; a missing or invalid one is
// replaced by the rules dialog's defaults.
void PrepareRules(Game& game)
{
    switch (LoadRules(game)) {
    case RulesLoad::Loaded:
        return;
    case RulesLoad::Missing:
        std::fprintf(stderr, "corvella-sim: no rules file; writing the default rules to %s\n",
                     ShiftJisToUtf8Reversible(RulesFilePath()).c_str());
        break;
    case RulesLoad::Invalid:
        std::fprintf(stderr,
                     "corvella-sim: the rules file was invalid; writing the default "
                     "rules to %s\n",
                     ShiftJisToUtf8Reversible(RulesFilePath()).c_str());
        break;
    }
    WriteRulesFile(DefaultRules());
    LoadRules(game);
}

// stem + ending, or stem + "_2" + ending and so on when a run of the same second left one.
// Command-line runs keep their graph as a kept graph, which the graph window lists.
std::string UniquePath(const std::string& stem, const std::string& ending)
{
    std::string path = stem + ending;
    for (int n = 2; FileExists(path); ++n)
        path = stem + "_" + std::to_string(n) + ending;
    return path;
}

// A bankroll study: the figures as aligned Japanese labels on standard output.
int Study(const CommandLine& options, const std::string& strategy, const std::string& system,
          const RuleSettings& rules)
{
    // The exact return is worked out on a thread of its own while the study plays.
    std::future<ExactChartFigure> exact = ExactReturnMeanwhile(strategy, system, rules);
    StudyRequest request;
    request.strategyName = strategy;
    request.systemName = system;
    request.trials = options.trials;
    request.rounds = options.rounds;
    request.jobs = options.jobs;
    request.startingBalance = options.balance;
    request.useStopConditions = options.stopConditions;
    // Without --seed the study is seeded from the clock, and the seed is printed so that the
    // study can be repeated.
    request.seed = options.seeded
                       ? options.seed
                       : std::random_device{}() ^
                             static_cast<std::uint64_t>(
                                 std::chrono::steady_clock::now().time_since_epoch().count());
    ConsoleStudyObserver observer(!options.quiet, options.rounds);
    std::signal(SIGINT, ConsoleHost::OnInterrupt);
    const StudyOutcome outcome = RunBankrollStudy(request, observer);
    observer.EndProgress();
    if (outcome.result == StudyResult::Failed) {
        std::fprintf(stderr, "corvella-sim: ");
        PrintLine(stderr, outcome.message);
        return ExitRefused;
    }
    PrintLine(stdout, SJIS("ストラテジ：") + strategy + SJIS("  システム：") + system +
                          SJIS("  シード：") + std::to_string(request.seed));
    if (outcome.result == StudyResult::Cancelled)
        PrintLine(stdout, SJIS("中断されました（終えた試行までの集計）"));
    const StudyFigures figures = outcome.summary.Figures();
    for (const std::string& line :
         StudyFigureLines(figures, outcome.startingBalance, outcome.roundsRequested))
        PrintLine(stdout, line);
    if (figures.roundsPlayed > 0)
        PrintExactReturn(exact.get(), StudyMeasuredReturn(figures, FlatStakeOf(system)));
    return outcome.result == StudyResult::Completed ? ExitOk : ExitFailed;
}

void PrintExactReturn(const ExactChartFigure& exact, const MeasuredReturn& measured)
{
    for (const std::string& line : ExactReturnLines(exact, measured))
        PrintLine(stdout, line);
}

} // namespace

static int Main(int argc, char* argv[])
{
    CommandLine options;
    std::string error;
    if (!ParseCommandLine(argc, argv, options, error)) {
        std::fprintf(stderr, "corvella-sim: %s (see --help)\n", error.c_str());
        return ExitRefused;
    }
    if (options.help) {
        std::fputs(HelpText(), stdout);
        return ExitOk;
    }
    if (!options.base.empty())
        SetBasePath(Utf8ToShiftJisReversible(options.base));
    if (options.list)
        return List();
    if (options.analyze)
        return Analyze(options);

    const std::string strategy = Utf8ToShiftJisReversible(options.strategy);
    const std::string system = Utf8ToShiftJisReversible(options.system);
    if (!Contains(ListStrategies(), strategy)) {
        std::fprintf(stderr, "corvella-sim: no strategy named \"%s\" (see --list)\n",
                     options.strategy.c_str());
        return ExitRefused;
    }
    if (!Contains(ListBetSystems(), system)) {
        std::fprintf(stderr, "corvella-sim: no bet system named \"%s\" (see --list)\n",
                     options.system.c_str());
        return ExitRefused;
    }

    // The rules as the table would play them; a study's trials and the run play games of their
    // own, which read the file again.
    Game table;
    ResetEngineState(table);
    PrepareRules(table);
    const RuleSettings rules = CurrentRules(table);
    if (options.trials > 0)
        return Study(options, strategy, system, rules);
    // The run plays a game of its own.
    Game game;
    if (options.seeded)
        SeedRandom(game, options.seed);

    // The exact return is worked out on a thread of its own while the run plays.
    std::future<ExactChartFigure> exact = ExactReturnMeanwhile(strategy, system, rules);
    ConsoleHost host(!options.quiet);
    std::signal(SIGINT, ConsoleHost::OnInterrupt);
    SimulationRequest request;
    request.strategyName = strategy;
    request.systemName = system;
    request.roundsText = std::to_string(options.rounds);
    request.startingBalance = options.balance;
    request.graphPath = UniquePath(BasePath() + "Graph/" + FormatDateTime("yyyymmddhhnnss", Now()) +
                                       "_corvella-sim",
                                   "_Graph_Flat.txt");
    request.logPath =
        UniquePath(BasePath() + "log/" + FormatDateTime("yyyymmddhhnnss", Now()), "AutoExec.txt");
    const SimulationOutcome outcome = RunSimulation(request, host, game);
    host.EndProgress();

    if (outcome.refused) {
        std::fprintf(stderr, "corvella-sim: ");
        PrintLine(stderr, outcome.message);
        return ExitRefused;
    }
    if (!outcome.message.empty())
        PrintLine(outcome.result == SimulationCompleted ? stdout : stderr, outcome.message);
    for (const std::string& line : outcome.reportLines)
        PrintLine(stdout, line);
    if (outcome.logWritten)
        std::printf("Play log:   %s\n", ShiftJisToUtf8Reversible(request.logPath).c_str());
    if (outcome.graphWritten)
        std::printf("Graph file: %s\n", ShiftJisToUtf8Reversible(request.graphPath).c_str());
    if (outcome.roundsPlayed > 0 && outcome.logWritten)
        PrintExactReturn(exact.get(),
                         MeasuredReturnOfSums(outcome.roundsPlayed, outcome.netSum,
                                              outcome.netSquares, FlatStakeOf(system)));
    return outcome.result == SimulationCompleted || outcome.result == SimulationStopped
               ? ExitOk
               : ExitFailed;
}

int main(int argc, char* argv[])
{
    try {
        return Main(argc, argv);
    } catch (const std::exception& error) {
        // A folder or file that cannot be written (the rules file, the log folder); the file
        // module's errors name the path as code page 932 text.
        std::fprintf(stderr, "corvella-sim: %s\n", ShiftJisToUtf8Reversible(error.what()).c_str());
        return ExitFailed;
    }
}

#include "simcli/Analyze.h"

#include "simcli/CommandLine.h"

#include "analysis/analysis_rules.h"
#include "analysis/composition.h"
#include "analysis/game_analysis.h"

#include "engine/engine_state.h"
#include "engine/rules.h"
#include "simulator/run_simulation.h"
#include "strategy/strategy_chart.h"
#include "strategy/strategy_file.h"

#include "common/eucsjis.h"
#include "common/fileio.h"
#include "common/install_folder.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

namespace {

const char* const RowLabels[28] = {"<=8", "9",   "10",  "11",  "12",  "13",  "14",
                                   "15",  "16",  "17+", "A,2", "A,3", "A,4", "A,5",
                                   "A,6", "A,7", "A,8", "A,9", "A,A", "2,2", "3,3",
                                   "4,4", "5,5", "6,6", "7,7", "8,8", "9,9", "10,10"};
const char* const ColumnLabels[10] = {"2", "3", "4", "5", "6", "7", "8", "9", "10", "A"};

std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The best chart into the strategy folder, refusing what the chart editor refuses and never
// replacing a chart without --force.
int SaveChart(const CommandLine& options, const ChartCells& cells)
{
    const std::string name = Trimmed(Utf8ToShiftJisReversible(options.saveChart));
    if (name.empty() || HasForbiddenNameChar(name)) {
        std::fprintf(stderr,
                     "corvella-sim: a chart may not be named \"%s\" (empty, or one of \\ / : * "
                     "? \" < > | .)\n",
                     options.saveChart.c_str());
        return ExitRefused;
    }
    const std::string path = ChartFilePath(BasePath() + "strategy/", name);
    if (FileExists(path) && !options.force) {
        std::fprintf(stderr,
                     "corvella-sim: a chart named \"%s\" exists already; add --force to replace "
                     "it\n",
                     options.saveChart.c_str());
        return ExitRefused;
    }
    WriteWholeFile(path, SavedChartText(cells, "Nomal"));
    std::printf("Saved the best chart as %s\n", ShiftJisToUtf8Reversible(path).c_str());
    return ExitOk;
}

} // namespace

int Analyze(const CommandLine& options)
{
    std::shared_ptr<const StrategyChart> chart;
    if (!options.strategy.empty()) {
        const std::string name = Utf8ToShiftJisReversible(options.strategy);
        const std::vector<std::string> names = ListStrategies();
        if (std::find(names.begin(), names.end(), name) == names.end()) {
            std::fprintf(stderr, "corvella-sim: no strategy named \"%s\" (see --list)\n",
                         options.strategy.c_str());
            return ExitRefused;
        }
        chart = StrategyChart::Load(StrategyFilePath(name));
    }
    if (!options.saveChart.empty()) {
        const std::string name = Trimmed(Utf8ToShiftJisReversible(options.saveChart));
        if (name.empty() || HasForbiddenNameChar(name)) {
            std::fprintf(stderr,
                         "corvella-sim: a chart may not be named \"%s\" (empty, or one of \\ / : "
                         "* ? \" < > | .)\n",
                         options.saveChart.c_str());
            return ExitRefused;
        }
    }

    Game game; // the rules as the table would read them
    ResetEngineState(game);
    if (LoadRules(game) != RulesLoad::Loaded) {
        WriteRulesFile(DefaultRules());
        LoadRules(game);
    }
    const RuleSettings settings = CurrentRules(game);
    const AnalysisRules rules = RulesFrom(settings);
    std::string why;
    const std::vector<WeightedComposition> shoes =
        ModeCompositions(settings.randomMode, rules.decks, &why);
    std::printf("Rules: %s\n", DescribeRules(rules).c_str());
    std::printf("Dealing mode: %s\n", ShiftJisToUtf8Reversible(settings.randomMode).c_str());
    if (shoes.empty()) {
        std::fprintf(stderr, "corvella-sim: this dealing mode cannot be analysed: %s\n",
                     why.c_str());
        return ExitRefused;
    }
    if (settings.shuffle != 0)
        std::puts("Note: the figures are for a freshly shuffled shoe (the rules renew the shoe "
                  "only at the penetration point).");
    std::puts("Method: exact recursion over the cards left; split hands valued with the shoe "
              "less the pair cards dealt to them (conditioned on the number of hands split).");
    if (chart && chart->Category() != "Nomal")
        std::puts("Note: the chart is a count chart; it is valued at a true count of zero.");

    double optimal = 0.0, totalDependent = 0.0, best = 0.0, named = 0.0;
    const WeightedComposition* heaviest = &shoes.front();
    GameAnalysis shown;
    for (const WeightedComposition& shoe : shoes) {
        GameAnalysis game = AnalyseGame(rules, shoe.composition);
        optimal += shoe.weight * game.optimalReturn;
        totalDependent += shoe.weight * game.totalDependentReturn;
        best += shoe.weight * game.chartReturn;
        if (chart)
            named += shoe.weight * ChartReturn(*chart, rules, shoe.composition).expectedReturn;
        if (&shoe == heaviest || shoe.weight > heaviest->weight) {
            heaviest = &shoe;
            shown = std::move(game);
        }
    }
    if (shoes.size() > 1)
        std::printf("Shoes: a mix of %zu base orders; the table below is for the most likely "
                    "one (%.4f).\n",
                    shoes.size(), heaviest->weight);

    std::puts("Return per round (% of the stake):");
    std::printf("  composition-dependent best play  %+.6f\n", optimal * 100);
    std::printf("  total-dependent best play        %+.6f\n", totalDependent * 100);
    std::printf("  best chart                       %+.6f\n", best * 100);
    if (chart)
        std::printf("  %s  %+.6f\n", options.strategy.c_str(), named * 100);
    std::printf("optimal: %.6f\n", optimal * 100);
    if (chart)
        std::printf("chart: %.6f\n", named * 100);

    std::array<double, 280> losses{};
    if (chart)
        losses = CellLosses(*chart, shown, rules);
    std::puts(chart ? "Best chart; below each code the loss of the chart per round (% x 1000):"
                    : "Best chart:");
    std::printf("%-6s", "");
    for (const char* label : ColumnLabels)
        std::printf("%8s", label);
    std::puts("");
    for (int row = 1; row <= 28; ++row) {
        std::printf("%-6s", RowLabels[row - 1]);
        for (int column = 1; column <= 10; ++column)
            std::printf("%8s", shown.chart.At(column, row).c_str());
        std::puts("");
        if (!chart)
            continue;
        std::printf("%-6s", "");
        for (int column = 1; column <= 10; ++column)
            std::printf("%8.3f", losses[size_t((column - 1) * 28 + row - 1)] * 100 * 1000);
        std::puts("");
    }
    if (!options.saveChart.empty())
        return SaveChart(options, shown.chart);
    return ExitOk;
}

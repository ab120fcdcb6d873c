#include "simulator/exact_return.h"

#include "simulator/run_simulation.h"
#include "simulator/study_summary.h"

#include "analysis/table_analysis.h"
#include "betsystem/bet_pattern_file.h"
#include "engine/rules.h"
#include "strategy/strategy_chart.h"

#include "common/eucsjis.h"
#include "common/fileio.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>

namespace {

std::string Fixed(double value, int decimals)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

// Field i (from 0) of a comma-separated card line.
std::string Field(const std::string& line, int index)
{
    size_t from = 0;
    for (int i = 0; i < index; ++i) {
        from = line.find(',', from);
        if (from == std::string::npos)
            return {};
        ++from;
    }
    return line.substr(from, line.find(',', from) - from);
}

// The number after a label in a round line ("ベット額:12.00 "), NaN when absent.
double NumberAfter(const std::string& line, const std::string& label)
{
    const size_t at = line.find(label);
    if (at == std::string::npos)
        return std::nan("");
    return std::strtod(line.c_str() + at + label.size(), nullptr);
}

} // namespace

ExactChartFigure ExactReturnOfRun(const std::string& strategyName, const std::string& systemName,
                                  const RuleSettings& rules)
{
    ExactChartFigure figure;
    const auto chart = StrategyChart::Load(StrategyFilePath(strategyName));
    BetPatternFile pattern(BetPatternFilePath(systemName));
    const bool countPlay =
        chart->Category() != "Nomal" || pattern.Value("BETTYPE", "Mode") == "Count";
    const TableShoes shoes = ShoesOfTable(rules, countPlay);
    if (!shoes.Analysable()) {
        figure.why = shoes.why;
        return figure;
    }
    const TableChartReturn result = ChartReturnOnTable(*chart, shoes);
    figure.analysable = true;
    figure.countChart = result.figures.countChart;
    figure.value = result.figures.expectedReturn;
    return figure;
}

double FlatStakeOf(const std::string& systemName)
{
    BetPatternFile pattern(BetPatternFilePath(systemName));
    if (pattern.Value("BETTYPE", "Mode") != "Nomal")
        return 0;
    double stake = 0;
    std::set<int> seen;
    std::vector<int> next{1};
    while (!next.empty()) {
        const int number = next.back();
        next.pop_back();
        if (!seen.insert(number).second)
            continue;
        const PatternCard& card = pattern.Card(number);
        if (card.percentage || !card.fixedStakeValid)
            return 0;
        const double amount = std::strtod(card.stakeField.c_str(), nullptr);
        if (stake != 0 && amount != stake)
            return 0;
        stake = amount;
        for (int field = 1; field <= 8; ++field) {
            const std::string text = Field(card.line, field);
            const int following = std::atoi(text.c_str());
            if (following > 0 && seen.size() < 1000)
                next.push_back(following);
        }
    }
    return stake;
}

namespace {

// The mean return per round, in stakes, and its standard error, from the sums of the rounds'
// results and of their squares (at least 2 rounds).
MeasuredReturn MeanAndError(long long rounds, double sum, double squares)
{
    MeasuredReturn measured;
    const auto n = static_cast<double>(rounds);
    measured.known = true;
    measured.rounds = rounds;
    measured.value = sum / n;
    const double variance = (squares - sum * sum / n) / (n - 1);
    measured.standardError = std::sqrt(std::max(0.0, variance) / n);
    return measured;
}

} // namespace

MeasuredReturn MeasuredReturnOfLog(const std::string& logPath, double flatStake)
{
    MeasuredReturn measured;
    if (flatStake <= 0 || !FileExists(logPath))
        return measured;
    const std::string text = ReadWholeFile(logPath);
    const std::string round = SJIS("ラウンド:");
    const std::string staked = SJIS("ベット額:");
    const std::string paid = SJIS("獲得賞金:");
    double sum = 0, squares = 0;
    long long n = 0;
    for (size_t from = 0; from < text.size();) {
        size_t end = text.find('\n', from);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(from, end - from);
        from = end + 1;
        if (line.compare(0, round.size(), round) != 0)
            continue;
        const double bet = NumberAfter(line, staked);
        const double back = NumberAfter(line, paid);
        if (std::isnan(bet) || std::isnan(back))
            continue;
        const double result = (back - bet) / flatStake;
        sum += result;
        squares += result * result;
        ++n;
    }
    if (n < 2)
        return measured;
    return MeanAndError(n, sum, squares);
}

MeasuredReturn MeasuredReturnOfSums(long long rounds, double netSum, double netSquares,
                                    double flatStake)
{
    MeasuredReturn measured;
    if (flatStake <= 0 || rounds < 2)
        return measured;
    return MeanAndError(rounds, netSum / flatStake, netSquares / (flatStake * flatStake));
}

MeasuredReturn StudyMeasuredReturn(const StudyFigures& figures, double flatStake)
{
    MeasuredReturn measured;
    if (flatStake <= 0 || figures.roundsPlayed <= 0 || std::isnan(figures.returnPerRoundLow) ||
        std::isnan(figures.returnPerRoundHigh))
        return measured;
    constexpr double Z95 = 1.959963984540054;
    measured.known = true;
    measured.rounds = figures.roundsPlayed;
    measured.value = figures.returnPerRound / flatStake;
    measured.standardError =
        (figures.returnPerRoundHigh - figures.returnPerRoundLow) / (2 * Z95) / flatStake;
    return measured;
}

std::vector<std::string> ExactReturnLines(const ExactChartFigure& exact,
                                          const MeasuredReturn& measured)
{
    std::vector<std::string> lines;
    if (measured.known)
        lines.push_back(SJIS("収支（実測、初回ベットあたり） ") + Fixed(measured.value * 100, 4) +
                        SJIS(" %（標準誤差 ") + Fixed(measured.standardError * 100, 4) +
                        SJIS(" %）"));
    if (!exact.analysable) {
        lines.push_back(SJIS("期待値（厳密計算） 計算できません：") + exact.why);
        return lines;
    }
    std::string line = SJIS("期待値（厳密計算） ") + Fixed(exact.value * 100, 4) + " %";
    if (measured.known && measured.standardError > 0)
        line += SJIS("  差 ") + Fixed((measured.value - exact.value) / measured.standardError, 1) +
                SJIS(" 標準誤差");
    if (exact.countChart)
        line += SJIS("（カウント戦略：カウント0での値）");
    if (!measured.known)
        line += SJIS("（賭け金が一定でないため実測とは比べません）");
    lines.push_back(line);
    return lines;
}

#pragma once

// A basic-strategy chart file and the decision lookup on it. A chart names an action for
// every pairing of the player's hand class (rows 1..28) with the dealer's up card (columns
// 1..10); a count cell holds two actions and a threshold on a true count.
//
// The file is read once into a StrategyChart: for every possible cell key "c,r," the first
// line that contains it (a substring test over the whole file, header lines included) is
// found at load time, so a lookup is a table access.

#include "strategy/chart_cell.h"

#include <array>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A strategy file that is missing or cannot be read.
struct StrategyFileError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// The counting system a lookup compares thresholds against, and the current true counts.
struct CountView
{
    std::string_view mode; // "Nomal", "Hilo", "Ko", "HiOpt" or anything else
    float hilo = 0.0f;
    float ko = 0.0f;
    float hiopt = 0.0f;
};

// One line of a chart file split at its commas (fields counted from 1, double quotes around a
// field removed, a field beyond the end empty). Both readers of a chart use it: the lookup
// (StrategyChart, the first line that contains a cell's key) and the editor
// (strategy/strategy_file.h, every in-grid line placed by its own numbers, the last one
// winning).
struct ChartLine
{
    int fieldCount = 0;
    int column = 0;        // field 1 as a decimal integer, 0 when it is none
    int row = 0;           // field 2 likewise
    std::string below;     // field 3: the action code, or the below-threshold one
    std::string threshold; // field 4 as written
    std::string above;     // field 5: the at-or-above-threshold action code
};
ChartLine ParseChartLine(std::string_view line);

// The lines of a chart file's text, each less its "\r\n" (no line after a final line end),
// without a UTF-8 byte-order mark an editor may have put before the first one.
std::vector<std::string_view> ChartTextLines(std::string_view text);

// A decimal integer with an optional "-" and nothing else around it; 0 for anything else.
int ChartIntegerOrZero(std::string_view text);

class StrategyChart
{
public:
    // Reads a chart file (path in code page 932). Throws StrategyFileError when the file is
    // missing or unreadable.
    static std::shared_ptr<const StrategyChart> Load(const std::string& path);
    // A chart from the file's text (for tests and the editor).
    static std::shared_ptr<const StrategyChart> FromText(std::string_view text);

    // The value of the first header line with this key (case-insensitive), or empty.
    std::string HeaderValue(std::string_view key) const;
    // "Nomal", "Hilo", "Ko" or "HiOpt" as the file's Category line says.
    const std::string& Category() const { return category_; }

    // The action code for a hand of the card values given (in the order dealt; its row as
    // HandRow finds it), empty when no line answers.
    std::string Lookup(std::span<const int> hand, int dealerUpValue, const CountView& counts) const;
    // The same for a two-card hand.
    std::string Lookup(int firstValue, int secondValue, int dealerUpValue,
                       const CountView& counts) const;
    // The same codes as kept in the chart (valid as long as the chart), for lookups made at
    // every decision of many rounds: inline, as far as a cell of one action.
    const std::string& Action(std::span<const int> hand, int dealerUpValue,
                              const CountView& counts) const
    {
        return ActionAt(HandRow(hand), StrategyColumn(dealerUpValue), counts);
    }
    const std::string& Action(int firstValue, int secondValue, int dealerUpValue,
                              const CountView& counts) const
    {
        return ActionAt(StrategyRow(firstValue, secondValue), StrategyColumn(dealerUpValue),
                        counts);
    }
    // The code of a cell by its row and column (chart_cell.h).
    const std::string& ActionAt(int row, int column, const CountView& counts) const
    {
        if (row >= 0 && row < Rows && column >= 0 && column < Columns) {
            const Cell& cell = cells_[static_cast<size_t>(column * Rows + row)];
            // A cell of one action answers whatever the counting system (asked first: it is the
            // common cell, and needs no comparison of the system's name).
            if (cell.found && cell.fieldCount == 3)
                return cell.below;
        }
        return OtherAction(row, column, counts);
    }

private:
    // ActionAt past a found cell of one action.
    const std::string& OtherAction(int row, int column, const CountView& counts) const;

    struct Cell
    {
        bool found = false;
        int fieldCount = 0;
        std::string below; // field 3
        int threshold = 0; // field 4 (0 when it is no integer)
        std::string above; // field 5
    };

    static constexpr int Columns = 11; // 0..10
    static constexpr int Rows = 29;    // 0..28

    std::vector<std::string> lines_;
    std::array<Cell, Columns * Rows> cells_{};
    std::string category_;
};

// The below-threshold or at-or-above-threshold action of a count cell, by the count of the
// chart's counting system; empty for an unknown system.
std::string ChooseCountAction(std::string_view below, int threshold, std::string_view above,
                              const CountView& counts);

#pragma once

// Strategy chart files as the chart editor reads and writes them: the 10 x 28 cell texts,
// the saved and the exported form, the checks before a save, the action-code grammar, the
// names a user may give a chart and the list of charts in a folder. No Qt here; texts are
// code page 932.
//
// The editor reads a file differently from the lookup (strategy/strategy_chart.h): every
// line that names a cell of the grid is placed at its own column and row, so the last line
// of a cell wins, while the lookup answers from the first line that contains the cell's key.
// Both split lines with ParseChartLine.

#include <array>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int kChartColumns = 10; // dealer cards 2..10, A
inline constexpr int kChartRows = 28;    // player hand classes

// The cell texts of one chart: an action code ("H", "D/S"), a count cell ("H,2,S") or empty.
// Columns 1..10 and rows 1..28, as in the file.
class ChartCells
{
public:
    std::string& At(int column, int row) { return cells_[Index(column, row)]; }
    const std::string& At(int column, int row) const { return cells_[Index(column, row)]; }
    void Clear();
    bool operator==(const ChartCells&) const = default;

private:
    static size_t Index(int column, int row);
    std::array<std::string, kChartColumns * kChartRows> cells_;
};

// What reading a chart file found besides its cells.
struct ChartFileHeader
{
    std::string name;     // the Name line's value, empty when there is none
    std::string category; // the Category line's value
    int skippedLines = 0; // lines that named no cell of the grid (headers not counted)
};

// Places every line of the file that names a cell of the grid (column 1..10, row 1..28) into
// that cell: field 3, or fields 3, 4 and 5 joined by "," when 4 and 5 are both non-empty.
// Other cells keep their text. Lines outside the grid (a blank line, "11,3,H") are skipped,
// as are the Name and Category lines. A byte-order mark at the start is ignored.
ChartFileHeader ReadChartText(std::string_view text, ChartCells& cells);

// The file a save writes: the Category line, then one line per cell, column by column.
std::string SavedChartText(const ChartCells& cells, std::string_view category);
// The export form: the Name line before the same text.
std::string ExportedChartText(const ChartCells& cells, std::string_view name,
                              std::string_view category);

// The action-code grammar: "H", "S", "D/H", "D/S", "P/H", "P/S", "R/H", "R/S".
bool IsActionCode(std::string_view text);
// A count cell as the editor writes it: two action codes around a decimal integer without
// "+" ("H,-2,S").
bool IsCountCellText(std::string_view text);
// A text the editor may save in a cell: an action code or a count cell.
bool IsChartCellText(std::string_view text);
// Whether the text splits into exactly three comma fields, which makes a chart count-
// dependent.
bool HasThreeFields(std::string_view text);

// Why a chart may not be saved or exported, in the order the checks run.
enum class ChartProblem {
    None,
    EmptyName,         // the trimmed name is empty
    EmptyCell,         // column/row: the first empty cell, column by column
    ForbiddenNameChar, // the name holds \ / : * ? " < > | or .
    BadCell,           // column/row: the first cell outside the grammar
};

struct ChartCheck
{
    ChartProblem problem = ChartProblem::None;
    int column = 0;
    int row = 0;
    bool countChart = false; // some cell has three comma fields
};

ChartCheck CheckChartForSave(std::string_view name, const ChartCells& cells);

// Whether a chart name holds one of the ten characters a name may not have (only whole
// characters count: the second byte of a double-byte character is never one of them).
bool HasForbiddenNameChar(std::string_view name);

// The file of a named chart in a strategy folder (with its trailing "/").
std::string ChartFilePath(std::string_view folder, std::string_view name);

// The names of the charts in the folder, sorted: every file named "<name>_strategy.txt" with
// a non-empty name, so that each listed name opens with ChartFilePath.
std::vector<std::string> ListChartNames(std::string_view folder);

// The path an export writes to for a path chosen in the file dialog: kept when its name
// already ends in "_strategy.txt" (in any case); otherwise the name loses its extension and
// gets "_strategy.txt" ("a.txt" and "a" give "a_strategy.txt"), or ".txt" when it already
// ends in "_strategy" ("mine_strategy" gives "mine_strategy.txt").
std::string ExportChartPath(std::string_view chosen);

// The threshold of the count-action dialog: shown as "+3", "±0" or "-2", and read back from
// such a text ("+3" reads 3; "±0" or anything that is no number reads 0).
std::string ThresholdText(int threshold);
int ThresholdValue(std::string_view text);

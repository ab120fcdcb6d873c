#include "strategy/strategy_file.h"

#include "strategy/strategy_chart.h"

#include "common/dbcs.h"
#include "common/eucsjis.h"
#include "common/fileio.h"
#include "common/strctrl.h"

#include <algorithm>
#include <cassert>
#include <charconv>

namespace {

constexpr std::string_view Suffix = "_strategy";
constexpr std::string_view FileSuffix = "_strategy.txt";

bool IsHeaderKey(std::string_view line, std::string_view key)
{
    const size_t equals = line.find('=');
    return equals != std::string_view::npos && UpperCase(line.substr(0, equals)) == key;
}

bool IsDecimalInteger(std::string_view text)
{
    if (text.starts_with('-'))
        text.remove_prefix(1);
    if (text.empty() ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    return true;
}

bool EndsWithNoCase(std::string_view text, std::string_view end)
{
    return text.size() >= end.size() &&
           LowerCase(text.substr(text.size() - end.size())) == LowerCase(end);
}

void AppendCellLines(std::string& text, const ChartCells& cells)
{
    for (int column = 1; column <= kChartColumns; ++column) {
        for (int row = 1; row <= kChartRows; ++row) {
            text += std::to_string(column) + ',' + std::to_string(row) + ',' +
                    cells.At(column, row) + "\r\n";
        }
    }
}

} // namespace

size_t ChartCells::Index(int column, int row)
{
    assert(column >= 1 && column <= kChartColumns && row >= 1 && row <= kChartRows);
    return static_cast<size_t>((column - 1) * kChartRows + (row - 1));
}

void ChartCells::Clear()
{
    for (std::string& cell : cells_)
        cell.clear();
}

ChartFileHeader ReadChartText(std::string_view text, ChartCells& cells)
{
    ChartFileHeader header;
    bool nameSeen = false;
    bool categorySeen = false;
    for (const std::string_view line : ChartTextLines(text)) {
        // The first line of each key gives its value, as the lookup reads the header.
        if (IsHeaderKey(line, "NAME")) {
            if (!nameSeen)
                header.name = ValueOfLine(line);
            nameSeen = true;
            continue;
        }
        if (IsHeaderKey(line, "CATEGORY")) {
            if (!categorySeen)
                header.category = ValueOfLine(line);
            categorySeen = true;
            continue;
        }
        const ChartLine parsed = ParseChartLine(line);
        if (parsed.column < 1 || parsed.column > kChartColumns || parsed.row < 1 ||
            parsed.row > kChartRows) {
            ++header.skippedLines;
            continue;
        }
        std::string cell = parsed.below;
        if (!parsed.threshold.empty() && !parsed.above.empty())
            cell += ',' + parsed.threshold + ',' + parsed.above;
        cells.At(parsed.column, parsed.row) = std::move(cell);
    }
    return header;
}

std::string SavedChartText(const ChartCells& cells, std::string_view category)
{
    std::string text = "Category=" + std::string(category) + "\r\n";
    AppendCellLines(text, cells);
    return text;
}

std::string ExportedChartText(const ChartCells& cells, std::string_view name,
                              std::string_view category)
{
    return "Name=" + std::string(name) + "\r\n" + SavedChartText(cells, category);
}

bool IsActionCode(std::string_view text)
{
    static constexpr std::string_view Codes[] = {"H",   "S",   "D/H", "D/S",
                                                 "P/H", "P/S", "R/H", "R/S"};
    return std::find(std::begin(Codes), std::end(Codes), text) != std::end(Codes);
}

bool IsCountCellText(std::string_view text)
{
    const size_t first = text.find(',');
    if (first == std::string_view::npos)
        return false;
    const size_t second = text.find(',', first + 1);
    if (second == std::string_view::npos || text.find(',', second + 1) != std::string_view::npos)
        return false;
    const std::string_view threshold = text.substr(first + 1, second - first - 1);
    int value = 0;
    const auto parsed =
        std::from_chars(threshold.data(), threshold.data() + threshold.size(), value);
    return IsActionCode(text.substr(0, first)) && IsDecimalInteger(threshold) &&
           parsed.ec == std::errc() && IsActionCode(text.substr(second + 1));
}

bool IsChartCellText(std::string_view text)
{
    return IsActionCode(text) || IsCountCellText(text);
}

bool HasThreeFields(std::string_view text)
{
    return std::count(text.begin(), text.end(), ',') == 2;
}

ChartCheck CheckChartForSave(std::string_view name, const ChartCells& cells)
{
    ChartCheck check;
    const auto firstCell = [&](auto&& wanted) {
        for (int column = 1; column <= kChartColumns; ++column) {
            for (int row = 1; row <= kChartRows; ++row) {
                if (wanted(cells.At(column, row))) {
                    check.column = column;
                    check.row = row;
                    return true;
                }
            }
        }
        return false;
    };
    if (name.empty()) {
        check.problem = ChartProblem::EmptyName;
        return check;
    }
    if (firstCell([](const std::string& cell) { return cell.empty(); })) {
        check.problem = ChartProblem::EmptyCell;
        return check;
    }
    if (HasForbiddenNameChar(name)) {
        check.problem = ChartProblem::ForbiddenNameChar;
        return check;
    }
    if (firstCell([](const std::string& cell) { return !IsChartCellText(cell); })) {
        check.problem = ChartProblem::BadCell;
        return check;
    }
    check.countChart = firstCell([](const std::string& cell) { return HasThreeFields(cell); });
    check.column = check.row = 0;
    return check;
}

bool HasForbiddenNameChar(std::string_view name)
{
    static constexpr std::string_view Forbidden = "\\/:*?\"<>|.";
    for (size_t i = 0; i < name.size(); i += cp932::CharLength(name, i)) {
        if (cp932::CharLength(name, i) == 1 && Forbidden.find(name[i]) != std::string_view::npos)
            return true;
    }
    return false;
}

std::string ChartFilePath(std::string_view folder, std::string_view name)
{
    return std::string(folder) + std::string(name) + std::string(FileSuffix);
}

std::vector<std::string> ListChartNames(std::string_view folder)
{
    std::vector<std::string> files;
    ListFolderFiles(folder, files);
    std::vector<std::string> names;
    for (const std::string& file : files) {
        const std::string name = ExtractNamePart(file);
        // The lookup opens exactly "<name>_strategy.txt": a name in another case, or with
        // "_strategy" elsewhere, would list a chart that cannot be opened.
        if (name.size() > FileSuffix.size() && name.ends_with(FileSuffix))
            names.push_back(name.substr(0, name.size() - FileSuffix.size()));
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string ExportChartPath(std::string_view chosen)
{
    const std::string folder = ExtractDirPart(chosen);
    std::string name = ExtractNamePart(chosen);
    if (EndsWithNoCase(name, FileSuffix))
        return std::string(chosen);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    if (EndsWithNoCase(name, FileSuffix))
        return folder + name;
    if (EndsWithNoCase(name, Suffix))
        return folder + name + ".txt";
    return folder + name + std::string(FileSuffix);
}

std::string ThresholdText(int threshold)
{
    if (threshold > 0)
        return "+" + std::to_string(threshold);
    if (threshold == 0)
        return SJIS("±0");
    return std::to_string(threshold);
}

int ThresholdValue(std::string_view text)
{
    if (text.starts_with('+') && text.size() > 1 && text[1] != '-')
        text.remove_prefix(1);
    return ChartIntegerOrZero(text);
}

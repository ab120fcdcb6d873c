#include "strategy/strategy_chart.h"

#include "common/fileio.h"
#include "common/strctrl.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <utility>

namespace {

// A field of a cell line, without surrounding double quotes.
std::string Unquoted(std::string field)
{
    if (field.size() >= 2 && field.front() == '"' && field.back() == '"')
        return field.substr(1, field.size() - 2);
    return field;
}

} // namespace

int ChartIntegerOrZero(std::string_view text)
{
    int value = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    const auto result = std::from_chars(begin, end, value);
    return (result.ec == std::errc() && result.ptr == end && begin != end) ? value : 0;
}

ChartLine ParseChartLine(std::string_view line)
{
    std::vector<std::string> fields;
    ChartLine parsed;
    parsed.fieldCount = SplitFields(line, 0, 0, ",", fields);
    fields.resize(std::max<size_t>(fields.size(), 5));
    parsed.column = ChartIntegerOrZero(Unquoted(fields[0]));
    parsed.row = ChartIntegerOrZero(Unquoted(fields[1]));
    parsed.below = Unquoted(fields[2]);
    parsed.threshold = Unquoted(fields[3]);
    parsed.above = Unquoted(fields[4]);
    return parsed;
}

namespace {

// The count of the view's counting system, or nothing for an unknown system.
const float* CountOf(const CountView& counts)
{
    if (counts.mode == "Hilo")
        return &counts.hilo;
    if (counts.mode == "Ko")
        return &counts.ko;
    if (counts.mode == "HiOpt")
        return &counts.hiopt;
    return nullptr;
}

} // namespace

std::string ChooseCountAction(std::string_view below, int threshold, std::string_view above,
                              const CountView& counts)
{
    const float* count = CountOf(counts);
    if (count == nullptr)
        return {};
    return std::string(*count >= static_cast<float>(threshold) ? above : below);
}

std::shared_ptr<const StrategyChart> StrategyChart::Load(const std::string& path)
{
    if (!FileExists(path))
        throw StrategyFileError("strategy file not found: " + path);
    std::string text;
    try {
        text = ReadWholeFile(path);
    } catch (const std::exception& error) {
        throw StrategyFileError(std::string("strategy file cannot be read: ") + error.what());
    }
    return FromText(text);
}

std::shared_ptr<const StrategyChart> StrategyChart::FromText(std::string_view text)
{
    auto chart = std::make_shared<StrategyChart>();
    for (const std::string_view line : ChartTextLines(text))
        chart->lines_.emplace_back(line);
    chart->category_ = chart->HeaderValue("Category");

    char key[32];
    for (int column = 0; column < Columns; ++column) {
        for (int row = 0; row < Rows; ++row) {
            const int n = std::snprintf(key, sizeof key, "%d,%d,", column, row);
            const std::string_view wanted(key, static_cast<size_t>(n));
            Cell& cell = chart->cells_[static_cast<size_t>(column * Rows + row)];
            for (const std::string& line : chart->lines_) {
                if (line.find(wanted) == std::string::npos)
                    continue;
                ChartLine parsed = ParseChartLine(line);
                cell.found = true;
                cell.fieldCount = parsed.fieldCount;
                cell.below = std::move(parsed.below);
                cell.threshold = ChartIntegerOrZero(parsed.threshold);
                cell.above = std::move(parsed.above);
                break;
            }
        }
    }
    return chart;
}

std::string StrategyChart::HeaderValue(std::string_view key) const
{
    const std::string wanted = UpperCase(key);
    for (const std::string& line : lines_) {
        const size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        if (UpperCase(std::string_view(line).substr(0, equals)) == wanted)
            return line.substr(equals + 1);
    }
    return {};
}

std::string StrategyChart::Lookup(std::span<const int> hand, int dealerUpValue,
                                  const CountView& counts) const
{
    return Action(hand, dealerUpValue, counts);
}

std::string StrategyChart::Lookup(int firstValue, int secondValue, int dealerUpValue,
                                  const CountView& counts) const
{
    return Action(firstValue, secondValue, dealerUpValue, counts);
}

const std::string& StrategyChart::OtherAction(int row, int column, const CountView& counts) const
{
    static const std::string none;
    if (row < 0 || row >= Rows || column < 0 || column >= Columns)
        return none;
    const Cell& cell = cells_[static_cast<size_t>(column * Rows + row)];
    if (!cell.found)
        return none;
    if (cell.fieldCount == 3 || counts.mode == "Nomal")
        return cell.below;
    const float* count = CountOf(counts);
    if (count == nullptr)
        return none;
    return *count >= static_cast<float>(cell.threshold) ? cell.above : cell.below;
}

std::vector<std::string_view> ChartTextLines(std::string_view text)
{
    // A byte-order mark is no part of the first line (its header key would not match).
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        size_t stop = end;
        if (stop > start && text[stop - 1] == '\r')
            --stop;
        lines.push_back(text.substr(start, stop - start));
        start = end + 1;
    }
    return lines;
}

#include "results/graph_file.h"

#include "common/eucsjis.h"
#include "common/fileio.h"
#include "common/strctrl.h"
#include "common/textvalues.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>

namespace {

long long ToNumberOrZero(std::string_view text)
{
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end ? value : 0;
}

// The balances of a line of digits, signs and commas only, as the general field rules read
// them (no quoted field, no summary mark); none for any other line.
std::optional<std::pair<long long, long long>> PlainRoundLine(std::string_view line)
{
    std::size_t firstComma = std::string_view::npos;
    std::size_t secondComma = line.size();
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == ',') {
            if (firstComma == std::string_view::npos)
                firstComma = i;
            else if (secondComma == line.size())
                secondComma = i;
        } else if ((c < '0' || c > '9') && c != '-') {
            return std::nullopt;
        }
    }
    if (firstComma == std::string_view::npos)
        return std::pair{ToNumberOrZero(line), 0LL};
    return std::pair{ToNumberOrZero(line.substr(0, firstComma)),
                     ToNumberOrZero(line.substr(firstComma + 1, secondComma - firstComma - 1))};
}

double Percent(int count, int base)
{
    return base > 0
               ? static_cast<double>(static_cast<float>(count) / static_cast<float>(base) * 100.0f)
               : 0.0;
}

std::string Formatted(const char* utf8Format, auto... values)
{
    // Sized by a first pass, so no figure can run past the end of a buffer.
    const int n = std::snprintf(nullptr, 0, utf8Format, values...);
    std::string text(static_cast<size_t>(std::max(n, 0)) + 1, '\0');
    std::snprintf(text.data(), text.size(), utf8Format, values...);
    text.resize(static_cast<size_t>(std::max(n, 0)));
    return text;
}

} // namespace

std::string GraphHeaderLine(long long initialBalance, int rounds, std::string_view systemName,
                            std::string_view strategyName)
{
    std::string line = std::to_string(initialBalance) + "," + std::to_string(rounds) + ",";
    line += systemName;
    line += ',';
    line += strategyName;
    return line;
}

void AppendGraphRoundLine(std::string& out, long long balance, long long flatBalance)
{
    AppendDecimal(out, balance);
    out += ',';
    AppendDecimal(out, flatBalance);
}

std::string GraphRoundLine(long long balance, long long flatBalance)
{
    std::string line;
    AppendGraphRoundLine(line, balance, flatBalance);
    return line;
}

std::string GraphSummaryA(const GraphSummary& s)
{
    return Utf8ToShiftJis(Formatted("試行回数：%d 合計IN：%.2f 合計OUT：%.2f "
                                    "ペイアウト：%.2f%%(フラット:%.2f%%) 平均ベット：%.2f",
                                    s.rounds, s.totalIn, s.totalOut, s.payout, s.flatPayout,
                                    s.averageBet));
}

std::string GraphSummaryB(const GraphSummary& s)
{
    const int n = s.played;
    std::string line = Formatted("最大ベット：%.2f 最大損失時残高：%.2f 最大ドローダウン：%.2f%% "
                                 "最大連勝数：%d 最大連敗数：%d "
                                 "勝ち：%d回(%.2f%%) 負け：%d回(%.2f%%) 引分け：%d回(%.2f%%)",
                                 s.largestBet, s.lowestBalance, s.largestDrawdown, s.longestWin,
                                 s.longestLoss, s.wins, Percent(s.wins, n), s.losses,
                                 Percent(s.losses, n), s.ties, Percent(s.ties, n));
    line += Formatted(" BJ回数：%d回(%.2f %%)", s.blackjacks, Percent(s.blackjacks, n));
    line += Formatted(" バースト回数：%d回(%.2f %%)", s.busts, Percent(s.busts, n));
    line += Formatted(" ダブル回数：%d回(%.2f %%)", s.doubles, Percent(s.doubles, n));
    line += Formatted(" スプリット回数：%d回(%.2f %%)", s.splits, Percent(s.splits, n));
    line += Formatted(" サレンダー回数：%d回(%.2f %%)", s.surrenders, Percent(s.surrenders, n));
    line += Formatted(" ディーラーBJ回数：%d回(%.2f %%)", s.dealerBlackjacks,
                      Percent(s.dealerBlackjacks, n));
    line += Formatted(" ディーラーバースト回数：%d回(%.2f %%)", s.dealerBusts,
                      Percent(s.dealerBusts, n));
    return Utf8ToShiftJis(line);
}

bool ReadGraphFile(const std::string& path, GraphData& data)
{
    data = GraphData{};
    if (!FileExists(path))
        return false;
    // Read at its known size in one piece; a file that cannot be read that way (or that has
    // grown since) is read as any other, which says why it cannot be read.
    std::string text;
    const std::int64_t size = FileSizeOf(path);
    const std::size_t expected = size > 0 ? static_cast<std::size_t>(size) : 0;
    text.reserve(expected + 1);
    if (expected == 0 || !ReadRegularFile(path, expected + 1, text) || text.size() > expected)
        text = ReadWholeFile(path);
    // A round line is about 15 bytes.
    data.points.reserve(text.size() / 12 + 2);
    const std::string& summaryMark = SJIS("試行回数：");

    size_t start = 0;
    int lineNumber = 0;
    bool inSummary = false;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string_view line(text.data() + start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        start = end + 1;
        ++lineNumber;

        if (lineNumber == 1) {
            data.initialBalance = ToNumberOrZero(GetField(line, ",", 1));
            const std::string system = GetField(line, ",", 3);
            const std::string strategy = GetField(line, ",", 4);
            if (!system.empty() && !strategy.empty()) {
                data.systemName = system;
                data.strategyName = strategy;
            }
            data.points.emplace_back(data.initialBalance, data.initialBalance);
            continue;
        }
        if (inSummary) {
            data.summaryB.assign(line);
            break;
        }
        if (const std::optional<std::pair<long long, long long>> point = PlainRoundLine(line)) {
            data.points.push_back(*point);
            continue;
        }
        if (PosFrom(1, line, summaryMark) > 0) {
            data.summaryA.assign(line);
            inSummary = true;
            continue;
        }
        data.points.emplace_back(ToNumberOrZero(GetField(line, ",", 1)),
                                 ToNumberOrZero(GetField(line, ",", 2)));
    }
    if (lineNumber == 0)
        data.points.emplace_back(0, 0);
    return true;
}

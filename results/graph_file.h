#pragma once

// The graph file of an automatic run (code page 932, "\r\n" line ends): a header line, one
// line per round with the bet system's balance and a flat bettor's balance, and two summary
// lines at the end.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// "%d,%d,%s,%s": initial balance, rounds requested, bet system name, strategy name.
std::string GraphHeaderLine(long long initialBalance, int rounds, std::string_view systemName,
                            std::string_view strategyName);
// "%d,%d": both balances rounded to whole numbers.
std::string GraphRoundLine(long long balance, long long flatBalance);
void AppendGraphRoundLine(std::string& out, long long balance, long long flatBalance);

// The figures of a run's summary. Counts are of the rounds played (F_ExecNo).
struct GraphSummary
{
    int rounds = 0; // requested
    double totalIn = 0;
    double totalOut = 0;
    double payout = 0;     // %
    double flatPayout = 0; // %
    double averageBet = 0;
    double largestBet = 0;
    double lowestBalance = 0;
    double largestDrawdown = 0; // %
    int longestWin = 0;
    int longestLoss = 0;
    int played = 0; // F_ExecNo, the base of every percentage
    int wins = 0;
    int losses = 0;
    int ties = 0;
    int blackjacks = 0;
    int busts = 0;
    int doubles = 0;
    int splits = 0;
    int surrenders = 0;
    int dealerBlackjacks = 0;
    int dealerBusts = 0;
};

// "試行回数：… 合計IN：… 合計OUT：… ペイアウト：…%(フラット:…%) 平均ベット：…"
std::string GraphSummaryA(const GraphSummary& summary);
// "最大ベット：… 最大損失時残高：… 最大ドローダウン：…% … ディーラーバースト回数：…回(… %)"
std::string GraphSummaryB(const GraphSummary& summary);

// A graph file as the graph window reads it.
struct GraphData
{
    long long initialBalance = 0;
    std::string systemName;   // empty unless both names are in the header
    std::string strategyName; // likewise
    // Points from round 0: (system balance, flat balance); point 0 is the initial balance.
    std::vector<std::pair<long long, long long>> points;
    std::string summaryA;
    std::string summaryB;
};

// Reads a graph file; false when it does not exist.
bool ReadGraphFile(const std::string& path, GraphData& data);

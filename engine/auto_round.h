#pragma once

// The automatic round: a whole round played from the deal to the settlement, every player
// decision taken from a strategy chart.

#include <string>

struct EngineState;
class StrategyChart;

// The action code of a strategy chart for a hand (empty when the chart has no answer), by
// the engine's counting system and counts. Charts are read once and kept until
// ForgetStrategyCharts(), which every run calls at its start so that a chart saved between
// two runs is seen by the next one. Each thread keeps its own.
std::string LookupStrategyAction(int firstValue, int secondValue, int dealerUpValue,
                                 const std::string& strategyPath);
void ForgetStrategyCharts();

// Reduces an action code to what the rules and the balance allow for the active sheet:
// the code itself, or its fallback (its last letter) when the wanted double, split or
// surrender is not possible. A lone "D", "P" or "R" that is not possible becomes "S". For a
// possible split, *splitTarget receives the sheet the split goes to.
std::string FilterAction(const std::string& code, int* splitTarget = nullptr);

// Plays one round with the stake already placed. 0: played; -5: the chart has no answer for
// the opening hand (message says so; no money moved, the stake stays taken). Without
// recordText the round keeps the run totals and payout but writes no history or statistics
// text (RoundTotals in place of RoundRecord); the play is the same.
int PlayAutoRound(const std::string& strategyPath, std::string& message, bool recordText = true);
// The same round on the record given. chart is the chart of strategyPath as found for an
// earlier round, or nullptr: it is found at the round's first lookup, as above, and kept
// there for the caller's next rounds (valid until ForgetStrategyCharts()).
int PlayAutoRound(EngineState& e, const std::string& strategyPath, const StrategyChart*& chart,
                  std::string& message, bool recordText);

#pragma once

// The automatic round: a whole round played from the deal to the settlement, every player
// decision taken from a strategy chart.

#include <string>

struct Game;
class StrategyChart;

// Plays one round on the game with the stake already placed, every player decision taken
// from the chart. 0: played; -5: the chart has no answer for the opening hand (message says
// so; no money moved, the stake stays taken). Without recordText the round keeps the run
// totals and payout but writes no history or statistics text (RoundTotals in place of
// RoundRecord); the play is the same.
int PlayAutoRound(Game& e, const StrategyChart& chart, std::string& message,
                  bool recordText = true);

#pragma once

// Count bet systems ("Count"): a base stake multiplied by the factor of the first condition
// that the current true count meets.

#include "betsystem/stake_result.h"

#include <string>
#include <string_view>

class BetPatternFile;
struct Game;

// Stakes a round on the game from [COUNTPATTERN] of the pattern file (read for
// this stake alone). Base: F_MINIMUM when DefBet is "MIN", else DefBet as a whole number
// (0 when none). Once a card has been counted (F_USE_COUNT > 0) the count of countType
// ("HILO": F_COUNT_HILO, "KO": F_COUNT_KO, both unrounded; "HIOPT": F_COUNT_HIOPTACEAFTER;
// anything else 0) is tried against Jyoken1..7 in order, and the first that matches
// multiplies the base (single precision). The stake is that rounded half away from zero,
// then the checks of every stake (stake_checks.h).
StakeResult CountPatternStake(Game& e, std::string_view countType, const std::string& fileName);
// The same with the pattern file found already: the message
// alone, empty when the stake was placed, and no stake text made.
std::string CountPatternStake(Game& e, BetPatternFile& pattern, std::string_view countType);

#pragma once

// Automatic bet systems ("Special"): the stake comes from the current system
// (current_bet_system.h).

#include "betsystem/stake_result.h"

#include <string>

struct EngineState;

// The current system's stake as a whole number, then the checks of every stake
// (stake_checks.h).
StakeResult SpecialStake();
// The same on the record given, without the stake's text: the message alone, empty when the
// stake was placed.
std::string SpecialStake(EngineState& e);

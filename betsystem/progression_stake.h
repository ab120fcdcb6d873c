#pragma once

// Automatic bet systems ("Special"): the stake comes from the run's system
// (current_bet_system.h).

#include "betsystem/stake_result.h"

#include <string>

class IBetSystem;
struct Game;

// The system's stake as a whole number placed on the game, then the checks of every stake
// (stake_checks.h).
StakeResult SpecialStake(Game& e, IBetSystem& system);
// The same without the stake's text: the message alone, empty when the stake was placed.
std::string SpecialStakeMessage(Game& e, IBetSystem& system);

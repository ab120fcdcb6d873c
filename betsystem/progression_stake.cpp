#include "betsystem/progression_stake.h"

#include "betsystem/bet_system.h"
#include "betsystem/current_bet_system.h"
#include "betsystem/stake_checks.h"

#include <charconv>
#include <string_view>

StakeResult SpecialStake(Game& e, IBetSystem& system)
{
    return PlacementResult(e, SpecialStakeMessage(e, system));
}

std::string SpecialStakeMessage(Game& e, IBetSystem& system)
{
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, system.GetBet());
    return PlaceCheckedStake(
        e, std::string_view(digits, static_cast<std::size_t>(result.ptr - digits)), std::string());
}

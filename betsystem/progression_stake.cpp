#include "betsystem/progression_stake.h"

#include "betsystem/current_bet_system.h"
#include "betsystem/stake_checks.h"

#include <charconv>
#include <string_view>

StakeResult SpecialStake()
{
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, CurrentBet());
    return PlaceCheckedStake(
        std::string_view(digits, static_cast<std::size_t>(result.ptr - digits)));
}

std::string SpecialStake(EngineState& e)
{
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, CurrentBet());
    return PlaceCheckedStake(
        e, std::string_view(digits, static_cast<std::size_t>(result.ptr - digits)), std::string());
}

#pragma once

// The checks every stake of the automatic simulator passes before the round is played, and
// the move of the stake from the balance to seat 1.

#include "betsystem/stake_result.h"

#include <string>
#include <string_view>

struct Game;

// stakeText must be digits only within the table limits F_MINIMUM..F_MAXIMUM, else
// "ベット額がレート幅に収まっていません ベット額:%s MIN:%d MAX:%d"; the balance must be at
// least the stake, else "残高が不足しています 残高:%s ベット額:%s". A failure message is
// appended to earlierMessage (a card stake's own failure). When the message is then empty,
// the stake leaves F_BALANCE for F_SHEET1BET (single precision, "%.2f"). Returns the message
// alone, empty when the stake was placed (PlacementResult makes it a stake result).
std::string PlaceCheckedStake(Game& e, std::string_view stakeText, std::string earlierMessage);
// A placement's message as that result: the message when there is one, else the stake
// placed in F_SHEET1BET as "%.2f".
StakeResult PlacementResult(const Game& e, std::string message);

// The part of those checks that depends on the stake text and the table limits alone: whether
// the text is digits within F_MINIMUM..F_MAXIMUM, and then the stake's amount.
struct StakeLimitCheck
{
    bool withinLimits = false;
    float amount = 0.0f;
};
StakeLimitCheck CheckStakeLimits(const Game& e, std::string_view stakeText);
// PlaceCheckedStake(e, stakeText, {}) with that part worked out already, for the same text
// and limits (a card staked round after round).
std::string PlaceCheckedStake(Game& e, std::string_view stakeText, const StakeLimitCheck& check);

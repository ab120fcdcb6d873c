/*
 * Hands out each round's stake from the bet system its mode selects, and feeds the round's result
 * back so that the next stake can follow from it. Place and AfterRound alternate: in card mode
 * AfterRound works from the card Place looked up, and in special mode both use the system that
 * Start creates, so Start has to succeed first.
 */
#include "simulator/stake_source.h"

#include "betsystem/card_pattern_stake.h"
#include "betsystem/count_pattern_stake.h"
#include "betsystem/progression_stake.h"
#include "betsystem/round_result_class.h"
#include "engine/engine_state.h"

#include <utility>

// The match is exact and case-sensitive; on false, mode keeps its earlier value.
bool StakeModeFromText(const std::string& text, StakeMode& mode)
{
    if (text == "Nomal")
        mode = StakeMode::Card;
    else if (text == "Count")
        mode = StakeMode::Count;
    else if (text == "Special")
        mode = StakeMode::Special;
    else
        return false;
    return true;
}

StakeSource::StakeSource(StakeMode mode, std::shared_ptr<BetPatternFile> pattern)
    : mode_(mode), pattern_(std::move(pattern))
{}

BetSystemResult StakeSource::Start(const BetSystemSettings& settings)
{
    if (mode_ != StakeMode::Special)
        return {};
    return CreateBetSystem(settings, system_);
}

const char* StakeSource::ModeText() const
{
    switch (mode_) {
    case StakeMode::Card:
        return "Nomal";
    case StakeMode::Count:
        return "Count";
    case StakeMode::Special:
        return "Special";
    }
    return "Nomal";
}

std::string StakeSource::UnitText() const
{
    // Before Start has created a system the text is empty too.
    return mode_ == StakeMode::Special && system_ ? system_->GetUnitText() : std::string();
}

std::string StakeSource::Place(Game& e)
{
    switch (mode_) {
    case StakeMode::Card:
        // The card is looked up only on first use or when its number has changed since the last
        // lookup.
        if (card_ == nullptr || cardNumber_ != cardFound_) {
            card_ = &pattern_->Card(cardNumber_);
            cardFound_ = cardNumber_;
        }
        return CardPatternStake(e, *card_, cardNumber_, pattern_->FileName(), lineCard_);
    case StakeMode::Count:
        return CountPatternStake(e, *pattern_, e.F_AUTOBETSYSCNT);
    case StakeMode::Special:
        return SpecialStakeMessage(e, *system_);
    }
    return {};
}

void StakeSource::AfterRound(Game& e, float initialStake)
{
    // A round that ends in a tie changes no system.
    if (e.ResultCode != 0 && e.ResultCode != 1)
        return;
    // Only the number moves on here: if card 1 leads to 3, the next Place sees 3 against 1 and
    // fetches the new card. Count mode needs no feedback.
    if (mode_ == StakeMode::Card)
        cardNumber_ = NextCardNumber(e, *card_, initialStake);
    else if (mode_ == StakeMode::Special)
        ApplyRoundResultTo(*system_, ClassifyRoundResult(e, initialStake));
}

#pragma once

// Where a run's or a trial's stakes come from: its bet system, read from its pattern file and
// owned here. A card system stakes the card its last round led to, a count system by the
// true count, an automatic ("Special") system by its progression.

#include "betsystem/bet_pattern_file.h"
#include "betsystem/bet_system.h"
#include "betsystem/current_bet_system.h"

#include <memory>
#include <string>

struct Game;

enum class StakeMode { Card, Count, Special };

// The mode of a pattern file's [BETTYPE] Mode text ("Nomal", "Count", "Special"); false for
// any other text.
bool StakeModeFromText(const std::string& text, StakeMode& mode);

class StakeSource
{
public:
    // A source over the pattern file; an automatic system is set up by Start.
    StakeSource(StakeMode mode, std::shared_ptr<BetPatternFile> pattern);

    // Sets up a fresh automatic system from settings read before (nothing for the other
    // modes): Init's code and message.
    BetSystemResult Start(const BetSystemSettings& settings);

    StakeMode Mode() const { return mode_; }
    // "Nomal", "Count" or "Special", as the play log names the mode.
    const char* ModeText() const;
    // The automatic system's unit list (empty for the other modes).
    std::string UnitText() const;

    // Places this round's stake on the record: empty when it was placed, else the message
    // that says why not.
    std::string Place(Game& e);
    // Tells the system how the round went, the stake placed being initialStake.
    void AfterRound(Game& e, float initialStake);

private:
    StakeMode mode_;
    std::shared_ptr<BetPatternFile> pattern_;
    std::shared_ptr<IBetSystem> system_;
    int cardNumber_ = 1;
    // The card found for cardNumber_ and the card whose line the record holds.
    const PatternCard* card_ = nullptr;
    int cardFound_ = 0;
    const PatternCard* lineCard_ = nullptr;
};

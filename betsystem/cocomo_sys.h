#pragma once

// The "Cocomo" system: a set starts with no units and the starting stake; each loss pushes
// the stake, and the stake is then the newest unit plus the one before it, as in
// "UnitCocomo", whose win handlers it shares.

#include "betsystem/unit_cocomo_sys.h"

class TCocomoSys : public TUnitCocomoSys
{
public:
    // pattern is the starting stake. Codes: -10 a starting stake that is not a whole number
    // >= 1; else -11 maxBet <= 0. Any error sets the message "ファイル形式が不正です".
    BetSystemResult Init(std::string_view pattern, int maxBet, bool isTruncMaxBet) override;

    // The starting stake while the list is empty.
    int GetBet() const override;

    // A new set has no units.
    void Restart() override { Clear(); }

    int DefBet() const { return defBet_; }

private:
    int defBet_ = EmptyStack;
};

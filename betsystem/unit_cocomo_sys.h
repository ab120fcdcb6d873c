#pragma once

// The "UnitCocomo" system: the stake is the newest unit plus the one before it. An even win
// takes those two off; a blackjack win also cancels older units while what it paid exceeds
// the newest one; any larger win starts a new set.

#include "betsystem/unit_sys_base.h"

class TUnitCocomoSys : public TUnitSysBase
{
public:
    // The newest unit plus the one before it; the newest alone with one unit; 0 with none.
    int GetBet() const override;

    void OnWinEven() override;
    void OnWinBlackjack() override;
    void OnWinDouble() override { Restart(); }
    void OnWinOther() override { Restart(); }
};

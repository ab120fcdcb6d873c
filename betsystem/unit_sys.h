#pragma once

// The "Unit" system: the stake is the oldest unit plus the newest. A win takes both off and,
// when it paid more than even money, cancels further units worth what it paid.

#include "betsystem/unit_sys_base.h"

class TUnitSys : public TUnitSysBase
{
public:
    // The oldest unit plus the newest; the oldest alone with one unit; 0 with none.
    int GetBet() const override;

    void OnWinEven() override;
    // Cancels units worth half the stake, truncated.
    void OnWinBlackjack() override;
    // Cancels units worth the stake.
    void OnWinDouble() override;
    void OnWinOther() override { OnWinDouble(); }

    // Removes units worth amount: the newest unit of that value, else the first group that
    // sums to it (FirstGroupSummingTo). The top-level call then tries amount + 1 and
    // amount - 1 the same way, and failing those cancels amount from the newest units
    // (shrinking one, popping the ones not larger than what is left). True when units were
    // removed by value.
    bool RemoveAmount(long long amount, bool topLevel);

protected:
    // Here the stake is the oldest unit plus the newest.
    void CapNewestUnit() override;

private:
    bool RemoveNewestOf(long long value);
};

#include "betsystem/unit_cocomo_sys.h"

int TUnitCocomoSys::GetBet() const
{
    if (items_.empty())
        return 0;
    if (items_.size() < 2)
        return Newest();
    return SaturatedSum(Newest(), SecondNewest());
}

void TUnitCocomoSys::OnWinEven()
{
    Pop();
    Pop();
    if (Empty())
        Restart();
}

void TUnitCocomoSys::OnWinBlackjack()
{
    long long paid = Pop();
    if (!Empty())
        paid += Pop();
    while (!Empty() && paid > Newest())
        paid -= Pop();
    if (Empty())
        Restart();
}

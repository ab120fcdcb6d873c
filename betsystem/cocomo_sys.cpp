#include "betsystem/cocomo_sys.h"

#include "betsystem/int_text.h"

BetSystemResult TCocomoSys::Init(std::string_view pattern, int maxBet, bool isTruncMaxBet)
{
    Clear();
    isTruncMaxBet_ = isTruncMaxBet;
    maxBet_ = maxBet;
    baseUnits_.clear();
    defBet_ = IntFromText(pattern, EmptyStack);
    if (defBet_ <= 0)
        return InitResult(-10);
    if (maxBet <= 0)
        return InitResult(-11);
    return InitResult(0);
}

int TCocomoSys::GetBet() const
{
    return Empty() ? defBet_ : TUnitCocomoSys::GetBet();
}

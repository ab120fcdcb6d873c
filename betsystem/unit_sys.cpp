#include "betsystem/unit_sys.h"

#include "betsystem/unit_groups.h"

#include <algorithm>

int TUnitSys::GetBet() const
{
    if (items_.empty())
        return 0;
    if (items_.size() < 2)
        return First();
    return SaturatedSum(First(), Newest());
}

void TUnitSys::OnWinEven()
{
    PopFront();
    Pop();
    if (Empty())
        Restart();
}

void TUnitSys::OnWinBlackjack()
{
    const long long stake = static_cast<long long>(PopFront()) + Pop();
    if (!Empty())
        RemoveAmount(stake / 2, true);
    if (Empty())
        Restart();
}

void TUnitSys::OnWinDouble()
{
    const long long stake = static_cast<long long>(PopFront()) + Pop();
    if (!Empty())
        RemoveAmount(stake, true);
    if (Empty())
        Restart();
}

bool TUnitSys::RemoveNewestOf(long long value)
{
    const auto found = std::find(items_.rbegin(), items_.rend(), value);
    if (found == items_.rend())
        return false;
    items_.erase(std::next(found).base());
    return true;
}

bool TUnitSys::RemoveAmount(long long amount, bool topLevel)
{
    if (RemoveNewestOf(amount))
        return true;
    const std::vector<int> group = FirstGroupSummingTo(items_, amount);
    if (!group.empty()) {
        for (const int unit : group)
            RemoveNewestOf(unit);
        return true;
    }
    if (!topLevel)
        return false;
    if (RemoveAmount(amount + 1, false) || RemoveAmount(amount - 1, false))
        return true;

    // Nothing matches: cancel the amount from the newest units.
    while (!Empty() && amount > 0) {
        if (Newest() > amount) {
            items_.back() = static_cast<int>(Newest() - amount);
            break;
        }
        amount -= Pop();
    }
    return false;
}

void TUnitSys::CapNewestUnit()
{
    // With one unit, that unit is both the oldest and the newest: it becomes the largest
    // stake itself.
    if (items_.empty())
        return;
    items_.back() =
        items_.size() < 2 ? maxBet_ : SaturatedSum(maxBet_, -static_cast<long long>(First()));
}

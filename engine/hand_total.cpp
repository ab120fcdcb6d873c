#include "engine/hand_total.h"

#include "engine/card.h"

#include <charconv>

namespace {

// Low total L with an ace that may count 11: the soft form, or 21, or hard when 11 would bust.
Total WithAceAsEleven(int low, int high)
{
    if (high == 21)
        return Total{21, 0};
    if (high > 21)
        return Total{low, 0};
    return Total{low, high};
}

} // namespace

std::string Total::Text() const
{
    if (high == 0)
        return std::to_string(low);
    return std::to_string(low) + '/' + std::to_string(high);
}

Total TwoCardTotal(int a, int b)
{
    if (a == AceValue && b == AceValue)
        return Total{2, 12};
    if (a == AceValue || b == AceValue) {
        const int x = a == AceValue ? b : a;
        return WithAceAsEleven(x + 1, x + 11);
    }
    return Total{a + b, 0};
}

Total AddCardToTotal(Total total, int v)
{
    if (!total.IsSoft()) {
        if (v != AceValue)
            return Total{total.low + v, 0};
        return WithAceAsEleven(total.low + 1, total.low + 11);
    }
    if (v != AceValue)
        return WithAceAsEleven(total.low + v, total.high + v);
    // A second ace can only count 1 on top of a soft hand.
    const int low = total.low + 1;
    const int high = total.low + 11;
    if (high == 21)
        return Total{21, 0};
    return Total{low, high};
}

bool ParseTotal(const std::string& text, Total& total)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    int low = 0;
    auto [p, ec] = std::from_chars(begin, end, low);
    if (ec != std::errc() || p == begin)
        return false;
    if (p == end) {
        total = Total{low, 0};
        return true;
    }
    if (*p != '/')
        return false;
    int high = 0;
    auto [q, ec2] = std::from_chars(p + 1, end, high);
    if (ec2 != std::errc() || q != end || q == p + 1)
        return false;
    total = Total{low, high};
    return true;
}

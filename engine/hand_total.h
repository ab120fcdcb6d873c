#pragma once

#include "engine/card.h"

#include <string>

// A hand total. A hard total is one number ("12"); a soft total, which can still count an
// ace as 11, has a low and a high value ("7/17", high = low + 10 <= 20). A total whose high
// value would be exactly 21 is the hard total 21. Before any card a hand's total is 0.
struct Total
{
    int low = 0;
    int high = 0; // 0 for a hard total

    constexpr bool IsSoft() const { return high != 0; }
    // The value a closed hand counts: the high value of a soft total, else the number.
    constexpr int Final() const { return high != 0 ? high : low; }
    // A closed hand keeps only its high value.
    constexpr Total Closed() const { return Total{Final(), 0}; }
    constexpr bool operator==(const Total&) const = default;

    std::string Text() const;
};

namespace hand_total_detail {

// Low total L with an ace that may count 11: the soft form, or 21, or hard when 11 would bust.
constexpr Total WithAceAsEleven(int low, int high)
{
    if (high == 21)
        return Total{21, 0};
    if (high > 21)
        return Total{low, 0};
    return Total{low, high};
}

} // namespace hand_total_detail

// The total of a first two-card hand; values as CardValue (ace = 99). Inline, like the
// next: every card of a round is added.
constexpr Total TwoCardTotal(int a, int b)
{
    if (a == AceValue && b == AceValue)
        return Total{2, 12};
    if (a == AceValue || b == AceValue) {
        const int x = a == AceValue ? b : a;
        return hand_total_detail::WithAceAsEleven(x + 1, x + 11);
    }
    return Total{a + b, 0};
}

// The total after adding a card of value v (ace = 99) to a hand.
constexpr Total AddCardToTotal(Total total, int v)
{
    if (!total.IsSoft()) {
        if (v != AceValue)
            return Total{total.low + v, 0};
        return hand_total_detail::WithAceAsEleven(total.low + 1, total.low + 11);
    }
    if (v != AceValue)
        return hand_total_detail::WithAceAsEleven(total.low + v, total.high + v);
    // A second ace can only count 1 on top of a soft hand.
    const int low = total.low + 1;
    const int high = total.low + 11;
    if (high == 21)
        return Total{21, 0};
    return Total{low, high};
}
// Reads a total text ("12", "7/17", "21", "0"); false when it is none.
bool ParseTotal(const std::string& text, Total& total);

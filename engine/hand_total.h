#pragma once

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

// The total of a first two-card hand; values as CardValue (ace = 99).
Total TwoCardTotal(int a, int b);
// The total after adding a card of value v (ace = 99) to a hand.
Total AddCardToTotal(Total total, int v);
// Reads a total text ("12", "7/17", "21", "0"); false when it is none.
bool ParseTotal(const std::string& text, Total& total);

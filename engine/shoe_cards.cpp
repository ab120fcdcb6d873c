#include "engine/shoe_cards.h"

#include "engine/random.h"

#include <cstring>

void ShoeCards::AssignUnshuffled(const Card* cards, std::size_t count)
{
    cards_.assign(cards, cards + count);
    settled_ = 0;
}

void ShoeCards::Settle(std::size_t count) const
{
    const std::size_t n = cards_.size();
    // The last position has only one card left to take.
    if (count >= n)
        count = n;
    Card* cards = cards_.data();
    for (; settled_ < count; ++settled_) {
        const std::size_t i = settled_;
        if (i + 1 >= n)
            continue;
        const std::size_t j = i + static_cast<std::size_t>(RandomInt(static_cast<int>(n - 1 - i)));
        if (j == i)
            continue;
        const Card moved = cards[j];
        std::memmove(cards + i + 1, cards + i, (j - i) * sizeof(Card));
        cards[i] = moved;
    }
}

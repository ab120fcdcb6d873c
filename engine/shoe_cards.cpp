#include "engine/shoe_cards.h"

#include "engine/random.h"

#include <algorithm>
#include <cstring>
#include <utility>

void ShoeCards::AssignUnshuffled(const Card* cards, std::size_t count)
{
    base_.assign(cards, cards + count);
    lasting_ = nullptr;
    cards_.resize(count);
    settled_ = 0;
    takenCount_ = 0;
    laidOut_ = false;
}

void ShoeCards::AssignLastingOrder(const Card* cards, std::size_t count)
{
    base_.clear();
    lasting_ = cards;
    cards_.resize(count);
    settled_ = 0;
    takenCount_ = 0;
    laidOut_ = false;
}

void ShoeCards::Settle(std::size_t count, bool shuffle) const
{
    const std::size_t n = cards_.size();
    if (count > n)
        count = n;
    const Card* base = Base();
    Card* cards = cards_.data();
    std::size_t i = settled_;
    // Kept in locals while cards are written: a card is a byte, whose stores could
    // otherwise alias every member and force it to be read again.
    std::size_t taken = takenCount_;
    bool laidOut = laidOut_;
    for (; i < count; ++i) {
        // The last position has only one card left to take.
        const std::size_t k = shuffle && i + 1 < n
                                  ? static_cast<std::size_t>(RandomInt(static_cast<int>(n - 1 - i)))
                                  : 0;
        if (!laidOut) {
            if (taken < kFewTaken) {
                // The k-th card left in base order: each taken position at or before it
                // moves it one further. The taken positions are sorted, so once one lies
                // past it every later one does too, and all of them can be tested without
                // a branch that depends on the draw.
                std::size_t position = k;
                for (std::size_t t = 0; t < taken; ++t)
                    position += taken_[t] <= position ? 1 : 0;
                // Inserted in order at the number of positions it passed: the slots behind
                // move up by one, each chosen by a mask rather than a branch on the draw.
                const std::size_t at = position - k;
                for (std::size_t u = taken; u > 0; --u) {
                    const auto keep = static_cast<std::uint16_t>(u > at ? 0 : 0xFFFF);
                    taken_[u] =
                        static_cast<std::uint16_t>((taken_[u] & keep) | (taken_[u - 1] & ~keep));
                }
                taken_[at] = static_cast<std::uint16_t>(position);
                ++taken;
                cards[i] = base[position];
                continue;
            }
            // Many settled: the cards left are laid out behind them, in base order.
            std::size_t out = i;
            std::size_t t = 0;
            for (std::size_t position = 0; position < n; ++position) {
                if (t < taken && taken_[t] == position)
                    ++t;
                else
                    cards[out++] = base[position];
            }
            laidOut = true;
        }
        const std::size_t j = i + k;
        if (j == i)
            continue;
        const Card moved = cards[j];
        std::memmove(cards + i + 1, cards + i, (j - i) * sizeof(Card));
        cards[i] = moved;
    }
    settled_ = i;
    takenCount_ = taken;
    laidOut_ = laidOut;
}

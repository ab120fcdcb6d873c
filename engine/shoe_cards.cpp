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
    for (; settled_ < count; ++settled_) {
        const std::size_t i = settled_;
        // The last position has only one card left to take.
        const std::size_t k = shuffle && i + 1 < n
                                  ? static_cast<std::size_t>(RandomInt(static_cast<int>(n - 1 - i)))
                                  : 0;
        if (!laidOut_) {
            if (takenCount_ < kFewTaken) {
                // The k-th card left in base order: skip the taken positions at or before it.
                std::size_t position = k;
                std::size_t t = 0;
                for (; t < takenCount_ && taken_[t] <= position; ++t)
                    ++position;
                // Inserted in order by passing it along the few behind it: a handful of
                // moves, cheaper than a call to move memory.
                auto carried = static_cast<std::uint16_t>(position);
                for (std::size_t u = t; u <= takenCount_; ++u)
                    std::swap(carried, taken_[u]);
                ++takenCount_;
                cards_[i] = base[position];
                continue;
            }
            // Many settled: the cards left are laid out behind them, in base order.
            std::size_t out = i;
            std::size_t t = 0;
            for (std::size_t position = 0; position < n; ++position) {
                if (t < takenCount_ && taken_[t] == position)
                    ++t;
                else
                    cards_[out++] = base[position];
            }
            laidOut_ = true;
        }
        const std::size_t j = i + k;
        if (j == i)
            continue;
        Card* cards = cards_.data();
        const Card moved = cards[j];
        std::memmove(cards + i + 1, cards + i, (j - i) * sizeof(Card));
        cards[i] = moved;
    }
}

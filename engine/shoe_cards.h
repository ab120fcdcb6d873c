#pragma once

#include "engine/card.h"

#include <cstddef>
#include <vector>

// The cards of the shoe, shuffled as they are needed. A new shoe is cut from its base
// order and shuffled by shifts from the front: for each position i in turn a card at a
// random position j in i..n-1 moves to i and the cards between close up toward the back
// (a shift, not an exchange; every order is equally likely). Position i is settled the
// first time any card at or after it is read, so a round that uses ten cards of a fresh
// six-deck shoe shuffles those ten and leaves the rest for later. Draws come from the
// engine's generator in position order, so a seeded run deals the same shoe however the
// cards are read.
class ShoeCards
{
public:
    // A new shoe in this order, to be shuffled as it is read.
    void AssignUnshuffled(const Card* cards, std::size_t count);

    std::size_t size() const { return cards_.size(); }
    bool empty() const { return cards_.empty(); }
    void clear()
    {
        cards_.clear();
        settled_ = 0;
    }
    // Appends a card that is taken as it stands (a stacked shoe).
    void push_back(Card card)
    {
        cards_.push_back(card);
        settled_ = cards_.size();
    }

    Card operator[](std::size_t i) const
    {
        if (i >= settled_)
            Settle(i + 1);
        return cards_[i];
    }
    // Every card, the whole shoe settled.
    const std::vector<Card>& All() const
    {
        Settle(cards_.size());
        return cards_;
    }
    std::vector<Card>::const_iterator begin() const { return All().begin(); }
    std::vector<Card>::const_iterator end() const { return All().end(); }

    bool operator==(const std::vector<Card>& other) const { return All() == other; }

private:
    void Settle(std::size_t count) const;

    mutable std::vector<Card> cards_;
    mutable std::size_t settled_ = 0;
};

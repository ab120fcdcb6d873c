#pragma once

#include "engine/card.h"
#include "engine/random.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace shoe_detail {

// The base positions not yet taken of a shoe that many cards have left (see ShoeCards):
// left holds them as set bits, 64 positions a word; before[w] counts those in the words
// before word w, the entry past the words every one of them; byte b of running[w] counts
// those in bytes 0..b of word w.
struct Marks
{
    static constexpr std::size_t kWords = 7;
    alignas(16) std::array<std::uint16_t, kWords + 1> before{};
    std::array<std::uint64_t, kWords> left{};
    std::array<std::uint64_t, kWords> running{};
};

} // namespace shoe_detail

// The cards of the shoe, shuffled as they are needed. A new shoe is cut from its base
// order and shuffled by shifts from the front: for each position i in turn a card at a
// random position j in i..n-1 moves to i and the cards between close up toward the back
// (a shift, not an exchange; every order is equally likely). Position i is settled the
// first time any card at or after it is read, so a round that uses ten cards of a fresh
// six-deck shoe shuffles those ten and leaves the rest for later. Draws come from the shoe's
// own generator in position order, so a seeded run deals the same shoe however the cards
// are read. The generator goes on from shoe to shoe: a new order or an emptied shoe keeps it.
//
// A card is settled a few positions ahead of the reads, so that reading one is a plain load
// rather than a draw and a search that the round waits on. Those positions are no part of
// the shoe's state until they are read: the generator's state before the first of them is
// kept, and whoever asks for the generator gets it as the cards read have left it, the
// positions ahead given up (and their draws with them).
class ShoeCards
{
public:
    // The most cards a shoe holds in itself: eight decks. Cards stacked past them are kept
    // apart.
    static constexpr std::size_t kCapacity = 8 * 52;

    ShoeCards() = default;
    ShoeCards(const ShoeCards& other) { *this = other; }
    ShoeCards& operator=(const ShoeCards& other);

    // A new shoe in this order, to be shuffled as it is read (at most kCapacity cards).
    void AssignUnshuffled(const Card* cards, std::size_t count);
    // The same from an order that outlives the shoe and every copy of it (a built-in base
    // order): the shoe reads it in place instead of keeping a copy, which a shoe renewed
    // every round would otherwise make every round.
    void AssignLastingOrder(const Card* cards, std::size_t count);

    // Whether a card is found with the processor's bit-deposit instruction (BMI2) or by
    // portable arithmetic. The shoe uses the instruction where the processor runs it fast;
    // both ways deal the same cards, and tests and the benchmark switch between them (on is
    // kept off where the processor lacks it).
    static bool UsesBitDeposit();
    static void UseBitDeposit(bool on);

    // The shoe's generator, as the cards read so far have left it: a copy of the shoe carries
    // it in the state it has reached.
    RandomGenerator& Random() const
    {
        if (settled_ > used_) [[unlikely]]
            GiveUpAhead();
        return random_;
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    void clear()
    {
        size_ = 0;
        cards_ = own_.data();
        more_.clear();
        base_.clear();
        lasting_ = nullptr;
        settled_ = 0;
        used_ = 0;
        replay_ = false;
        takenCount_ = 0;
        marked_ = true;
    }
    // Appends a card that is taken as it stands (a stacked shoe).
    void push_back(Card card)
    {
        Settle(size_, false);
        if (size_ >= kCapacity) [[unlikely]] {
            Grow(card);
            return;
        }
        cards_[size_++] = card;
        settled_ = size_;
        used_ = size_;
    }

    Card operator[](std::size_t i) const
    {
        if (i >= used_) [[unlikely]] {
            if (i < settled_)
                used_ = i + 1;
            else
                Settle(i + 1, true);
        }
        return cards_[i];
    }
    // Every card, the whole shoe settled.
    std::vector<Card> All() const { return std::vector<Card>(begin(), end()); }
    const Card* begin() const
    {
        Settle(size_, true);
        return cards_;
    }
    const Card* end() const { return begin() + size_; }

    bool operator==(const std::vector<Card>& other) const
    {
        return std::equal(begin(), end(), other.begin(), other.end());
    }

private:
    // Settles the positions up to count, drawing from the generator, or, with shuffle false,
    // taking the cards left in their order.
    void Settle(std::size_t count, bool shuffle) const;
    // Fills the positions from settled_ up to count, and with ahead a few more past it,
    // keeping the generator's state before the first of those.
    void SettleRange(std::size_t count, bool shuffle, bool ahead) const;
    // Gives up the positions settled ahead of the reads: the generator goes back to its state
    // before the first of them, and the taken positions are found again from the draws of
    // those read (when a position is next settled).
    void GiveUpAhead() const;
    void Replay() const;
    // Starts a new shoe of count cards in the base order set.
    void Restart(std::size_t count);
    // The base position of the k-th card not yet taken, which it then counts as taken.
    std::size_t Take(std::size_t k) const;
    // The same while fewer than kFewTaken are taken, kept in gaps_.
    std::size_t TakeFew(std::size_t k) const;
    // Empties gaps_: every slot kNoGap.
    void ClearGaps() const;
    // Moves the taken positions of gaps_ into marks_.
    void Mark() const;

    // Appends a card to a shoe of kCapacity cards or more, every card settled.
    void Grow(Card card);

    // The base order: the lasting one when set, else the kept copy.
    const Card* Base() const { return lasting_ != nullptr ? lasting_ : base_.data(); }

    // cards_ holds every position up to size_: own_, in the shoe itself, unless cards were
    // stacked past kCapacity, then more_. Those from settled_ on are filled as they settle. The
    // cards not yet settled always stand in their base order (a shift keeps the order of the cards
    // it passes over), so settling position i takes the k-th of them from the base order, and no
    // card is ever moved. While few have been taken (a shoe renewed every round deals a handful),
    // their base positions are kept sorted in gaps_ as the number of untaken positions before each
    // (the j-th taken position is gaps_[j] + j). Past kFewTaken they are marked_: the untaken
    // ones are the set bits of marks_, where the k-th lies in the last word with at most k before
    // it, and within that word in the last byte with at most k - before[w] before it.
    //
    // used_ positions have been read; settled_ - used_ more are settled ahead, at most kAhead,
    // from ahead_ on (ahead_ <= used_), aheadStart_ being the generator before position ahead_
    // was drawn (the draws of the positions read past it are drawn again from it when those
    // ahead are given up). drawn_ keeps each settled position's draw; with replay_, the
    // positions taken are those of the draws of the used_ positions, to be found again before
    // the next settles.
    Card* cards_ = own_.data();
    std::size_t size_ = 0;
    mutable std::size_t settled_ = 0;
    mutable std::size_t used_ = 0;
    mutable std::size_t ahead_ = 0;
    mutable bool replay_ = false;
    mutable std::size_t takenCount_ = 0;
    const Card* lasting_ = nullptr;
    mutable bool marked_ = true;
    static constexpr std::size_t kFewTaken = 8;
    static constexpr std::uint16_t kNoGap = 0x7FFF;
    static constexpr std::array<std::uint16_t, kFewTaken> kNoGaps = {
        kNoGap, kNoGap, kNoGap, kNoGap, kNoGap, kNoGap, kNoGap, kNoGap};
    alignas(16) mutable std::array<std::uint16_t, kFewTaken> gaps_ = kNoGaps;
    mutable shoe_detail::Marks marks_;
    static constexpr std::size_t kAhead = 8;
    mutable RandomGenerator aheadStart_;
    mutable std::array<std::uint16_t, kCapacity> drawn_{};
    std::vector<Card> base_;
    std::vector<Card> more_;
    mutable std::array<Card, kCapacity> own_{};
    mutable RandomGenerator random_;
};

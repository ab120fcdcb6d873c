#pragma once

// The analysis's working core: the values of hands for one base shoe and rules, by recursion
// over the cards left with memos, both for the best composition-dependent play and for a
// fixed policy (a strategy chart, or a total-dependent strategy).
//
// Values are in units of the original stake and, where the dealer peeks, joint with "the
// dealer has no blackjack": a hand's value is E[result x 1{no dealer blackjack}], so a round's
// value is -P(dealer blackjack) + the hand's value. Under the early surrender the dealer's
// blackjack is a plain 21 and values are unconditioned.

#include "analysis/analysis_rules.h"
#include "analysis/composition.h"
#include "analysis/dealer_table.h"
#include "analysis/flat_map.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace analysis_detail {

using std::size_t;

// The shoe left: counts by value index, their sum, and the memo key of what has been
// removed from the base shoe (6 bits a value) with the up card's index on top.
struct Shoe
{
    std::array<int, 10> counts{};
    int total = 0;
    std::uint64_t key = 0;

    void Remove(int index)
    {
        --counts[static_cast<size_t>(index)];
        --total;
        key += std::uint64_t{1} << (6 * index);
    }
    double P(int index) const
    {
        return static_cast<double>(counts[static_cast<size_t>(index)]) / total;
    }
};

// A player's hand: low total (aces as 1), whether it holds an ace, its number of cards.
struct HandState
{
    int low = 0;
    bool ace = false;
    int cards = 0;

    int Total() const { return ace && low + 10 <= 21 ? low + 10 : low; }
    bool Soft() const { return ace && low + 10 <= 21; }
    HandState With(int index) const { return {low + index + 1, ace || index == 0, cards + 1}; }
};

// A policy: the code of each chart cell for a hand of two cards, and the letter (H or S) for a
// hand of three or more cards in the cell's row. Index column * 29 + row.
struct Policy
{
    std::array<std::string, 11 * 29> twoCards;
    std::array<char, 11 * 29> moreCards{};

    static int Cell(int column, int row) { return column * 29 + row; }
};

// The action a code comes to for a hand, as the automatic round's filter reduces it.
struct FilterContext
{
    bool twoCards = true;
    bool canDouble = true;
    bool canSplit = false;
    bool canSurrender = false;
};
char FilterLetter(std::string_view code, const FilterContext& context);

// The value of an action the rules do not offer: below any real value, so never the best.
constexpr double AbsentAction = -1e9;

// An action's value for showing: NaN where the action is absent. A value net of the dealer's
// blackjack chance stays far below any real value, hence the margin.
inline double OrNaN(double value)
{
    return value <= AbsentAction / 10 ? std::numeric_limits<double>::quiet_NaN() : value;
}

// Every action's value for a hand of two cards (NaN-free: absent actions are AbsentAction).
struct ActionValues
{
    double stand = AbsentAction, hit = AbsentAction, doubled = AbsentAction, split = AbsentAction,
           surrender = AbsentAction;
    double Best() const;
    char BestLetter() const; // S H D P R
};

class Evaluator
{
public:
    Evaluator(const AnalysisRules& rules, const Composition& base);

    const AnalysisRules& Rules() const { return rules_; }
    const Composition& Base() const { return base_; }

    // The shoe after the up card (index) was dealt.
    Shoe AfterUp(int up) const;
    // P(dealer blackjack) for the shoe left (0 without the peek).
    double BlackjackChance(const Shoe& shoe, int up) const;

    // Best composition-dependent values of an opening hand (cards a, b by index) against up.
    ActionValues OpeningValues(int up, int a, int b);
    // The same hand's value under a policy (which must be set first).
    double OpeningPolicyValue(int up, int a, int b, bool* missing);

    void SetPolicy(const Policy& policy);

    // The CD value of a hand of three or more cards: the better of standing and hitting.
    double BestMore(const Shoe& shoe, int up, HandState hand);
    double Stand(const Shoe& shoe, int up, int total);
    // Value of hitting once and then playing best.
    double HitBest(const Shoe& shoe, int up, HandState hand);
    // Value of doubling (one card, then standing), in original stakes.
    double Double(const Shoe& shoe, int up, HandState hand);
    // Splits: the value of splitting the pair x against up, from the shoe left after the
    // deal, with the hands played best (policy == false) or by the policy. A pair of
    // ten-value cards is one of a single rank.
    double SplitValue(const Shoe& afterDeal, int up, int x, bool policy);

private:
    struct SplitShape;
    double Mass(const Shoe& shoe, int up) const;
    const DealerResult& Dealer(const Shoe& shoe, int up);
    double Surrender(const Shoe& shoe, int up) const;
    // Draws one card to hand: a bust loses the stake (the mass of the outcomes that are
    // played), any other hand is valued by then(shoe left, hand).
    template <class Then>
    double DrawOne(const Shoe& shoe, int up, HandState hand, Then then);

    double AceSplitValue(const Shoe& afterDeal, int up, bool policy, bool resplit);
    double PostSplitHand(const Shoe& shoe, int up, int x, int c, bool policy);

    // Policy play of a hand of three or more cards.
    double PolicyMore(const Shoe& shoe, int up, HandState hand);
    // Hitting once and then playing by the policy.
    double PolicyHit(const Shoe& shoe, int up, HandState hand);
    double PolicyTwo(const Shoe& shoe, int up, HandState hand, int row, const FilterContext& ctx,
                     bool* splitWanted);

    AnalysisRules rules_;
    Composition base_;
    const DealerTable& table_;
    FlatMap<DealerResult> dealer_;
    std::vector<DealerDist> dealerScratch_; // DealerTable::Evaluate's, for every shoe
    FlatMap<double> best_;
    FlatMap<double> policyMemo_;
    Policy policy_;
    bool hasPolicy_ = false;
    double tenSame_ = 0.25;  // P(two ten-value cards are of one rank)
    double tenSameLeft_ = 0; // of a ten pair's rank, the fraction of the tens left
};

} // namespace analysis_detail

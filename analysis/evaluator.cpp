#include "analysis/evaluator.h"

#include "strategy/chart_cell.h"

#include <algorithm>
#include <cmath>

namespace analysis_detail {

namespace {

int ChartValue(int index)
{
    return index == 0 ? ChartAceValue : index + 1;
}

int Column(int up)
{
    return StrategyColumn(ChartValue(up));
}

MemoKey KeyOf(const Shoe& shoe, HandState hand)
{
    return {shoe.key,
            static_cast<std::uint32_t>(hand.low | (hand.ace ? 32 : 0) | (hand.cards << 6))};
}

} // namespace

char FilterLetter(std::string_view code, const FilterContext& context)
{
    const char wanted = code.empty() ? '\0' : code[0];
    if (wanted != 'D' && wanted != 'P' && wanted != 'R')
        return wanted;
    bool possible = context.twoCards;
    if (possible && wanted == 'D')
        possible = context.canDouble;
    if (possible && wanted == 'P')
        possible = context.canSplit;
    if (possible && wanted == 'R')
        possible = context.canSurrender;
    if (possible)
        return wanted;
    if (code.size() == 1)
        return 'S';
    return FilterLetter(code.substr(code.size() - 1), context);
}

double ActionValues::Best() const
{
    return std::max({stand, hit, doubled, split, surrender});
}

char ActionValues::BestLetter() const
{
    const double best = Best();
    if (best == stand)
        return 'S';
    if (best == hit)
        return 'H';
    if (best == doubled)
        return 'D';
    if (best == split)
        return 'P';
    return 'R';
}

Evaluator::Evaluator(const AnalysisRules& rules, const Composition& base)
    : rules_(rules), base_(base), table_(DealerTable::Get())
{
    // Of two ten-value cards, the chance that they are of one rank (only such a pair splits),
    // and for such a pair the share of the tens left that are of its rank.
    double pairs = 0.0, triples = 0.0;
    for (const int t : base.tens) {
        pairs += double(t) * (t - 1);
        triples += double(t) * (t - 1) * (t - 2);
    }
    const double tens = base.counts[9];
    tenSame_ = tens > 1 ? pairs / (tens * (tens - 1)) : 0.0;
    tenSameLeft_ = pairs > 0 && tens > 2 ? triples / pairs / (tens - 2) : 0.0;
}

Shoe Evaluator::AfterUp(int up) const
{
    Shoe shoe;
    shoe.counts = base_.counts;
    shoe.total = base_.Total();
    shoe.key = std::uint64_t(up) << 60;
    shoe.Remove(up);
    return shoe;
}

double Evaluator::BlackjackChance(const Shoe& shoe, int up) const
{
    return 1.0 - Mass(shoe, up);
}

double Evaluator::Mass(const Shoe& shoe, int up) const
{
    if (!rules_.DealerPeeks() || shoe.total <= 0)
        return 1.0;
    if (up == 0)
        return 1.0 - shoe.P(9);
    if (up == 9)
        return 1.0 - shoe.P(0);
    return 1.0;
}

const DealerResult& Evaluator::Dealer(const Shoe& shoe, int up)
{
    const MemoKey key{shoe.key, 0xFFFFFFFFu};
    if (DealerResult* found = dealer_.Find(key))
        return *found;
    return dealer_.Insert(key,
                          table_.Evaluate(shoe.counts, up, rules_.DealerPeeks(), dealerScratch_));
}

double Evaluator::Stand(const Shoe& shoe, int up, int total)
{
    const DealerDist& d = Dealer(shoe, up).dist;
    double value = d[5];
    for (int k = 0; k < 5; ++k) {
        const int dealer = 17 + k;
        if (total > dealer)
            value += d[static_cast<size_t>(k)];
        else if (total < dealer)
            value -= d[static_cast<size_t>(k)];
    }
    return value;
}

double Evaluator::BestMore(const Shoe& shoe, int up, HandState hand)
{
    const int total = hand.Total();
    if (total >= 21 || hand.cards >= 9)
        return Stand(shoe, up, total);
    const MemoKey key = KeyOf(shoe, hand);
    if (const double* found = best_.Find(key))
        return *found;
    const double value = std::max(Stand(shoe, up, total), HitBest(shoe, up, hand));
    best_.Insert(key, value);
    return value;
}

template <class Then>
double Evaluator::DrawOne(const Shoe& shoe, int up, HandState hand, Then then)
{
    double value = 0.0;
    for (int r = 0; r < 10; ++r) {
        if (shoe.counts[static_cast<size_t>(r)] <= 0)
            continue;
        Shoe next = shoe;
        next.Remove(r);
        const HandState h = hand.With(r);
        value += shoe.P(r) * (h.Total() > 21 ? -Mass(next, up) : then(next, h));
    }
    return value;
}

double Evaluator::HitBest(const Shoe& shoe, int up, HandState hand)
{
    return DrawOne(shoe, up, hand,
                   [&](const Shoe& next, HandState h) { return BestMore(next, up, h); });
}

double Evaluator::Double(const Shoe& shoe, int up, HandState hand)
{
    return 2.0 * DrawOne(shoe, up, hand,
                         [&](const Shoe& next, HandState h) { return Stand(next, up, h.Total()); });
}

double Evaluator::Surrender(const Shoe& shoe, int up) const
{
    return -0.5 * Mass(shoe, up);
}

ActionValues Evaluator::OpeningValues(int up, int a, int b)
{
    Shoe shoe = AfterUp(up);
    shoe.Remove(a);
    shoe.Remove(b);
    const HandState hand = HandState{}.With(a).With(b);
    ActionValues v;
    v.stand = Stand(shoe, up, hand.Total());
    v.hit = HitBest(shoe, up, hand);
    v.doubled = Double(shoe, up, hand);
    if (rules_.surrender != SurrenderRule::None)
        v.surrender = Surrender(shoe, up);
    if (a == b) {
        const double split = SplitValue(shoe, up, a, false);
        if (a == 9) {
            const double other = v.Best();
            // Equal to the best other action unless splitting is better (never above it by
            // rounding, so that a tie never reads as a split).
            v.split = other + tenSame_ * std::max(0.0, split - other);
        } else {
            v.split = split;
        }
    }
    return v;
}

// ---- Splits ----------------------------------------------------------------------------

double Evaluator::PostSplitHand(const Shoe& shoe, int up, int x, int c, bool policy)
{
    const HandState hand = HandState{}.With(x).With(c);
    if (x == 0)
        return Stand(shoe, up, hand.Total()); // one card to each split ace
    if (!policy) {
        double value = std::max(Stand(shoe, up, hand.Total()), HitBest(shoe, up, hand));
        if (rules_.doubleAfterSplit)
            value = std::max(value, Double(shoe, up, hand));
        if (rules_.surrender != SurrenderRule::None)
            value = std::max(value, Surrender(shoe, up));
        return value;
    }
    FilterContext ctx;
    ctx.canDouble = rules_.doubleAfterSplit;
    ctx.canSurrender = rules_.surrender != SurrenderRule::None;
    return PolicyTwo(shoe, up, hand, StrategyRow(ChartValue(x), ChartValue(c)), ctx, nullptr);
}

double Evaluator::SplitValue(const Shoe& afterDeal, int up, int x, bool policy)
{
    if (x == 0) {
        const double once = AceSplitValue(afterDeal, up, policy, false);
        if (!rules_.resplitAces || rules_.maxHands <= 2)
            return once;
        const double again = AceSplitValue(afterDeal, up, policy, true);
        return policy ? again : std::max(once, again);
    }
    const int maxHands = rules_.maxHands;
    const double pairCards =
        x == 9 ? tenSameLeft_ * afterDeal.counts[9] : afterDeal.counts[size_t(x)];
    const double cards = afterDeal.total;

    // Per-hand values, conditioned on i cards of the pair's rank dealt to the split hands.
    std::array<double, 16> nonPair{}, pair{};
    std::array<bool, 16> haveNonPair{}, havePair{};
    auto shoeWith = [&](int i) {
        Shoe s = afterDeal;
        for (int t = 0; t < i; ++t)
            s.Remove(x);
        return s;
    };
    auto nonPairValue = [&](int i) {
        if (haveNonPair[size_t(i)])
            return nonPair[size_t(i)];
        const Shoe s = shoeWith(i);
        const double samePair = x == 9 ? std::max(0.0, pairCards - i) : s.counts[size_t(x)];
        double sum = 0.0, weight = 0.0;
        for (int c = 0; c < 10; ++c) {
            double w = s.counts[size_t(c)];
            if (c == x)
                w -= samePair;
            if (w <= 1e-12)
                continue;
            Shoe t = s;
            t.Remove(c);
            sum += w * PostSplitHand(t, up, x, c, policy);
            weight += w;
        }
        haveNonPair[size_t(i)] = true;
        return nonPair[size_t(i)] = weight > 0 ? sum / weight : 0.0;
    };
    auto pairValue = [&](int i) {
        if (havePair[size_t(i)])
            return pair[size_t(i)];
        havePair[size_t(i)] = true;
        return pair[size_t(i)] = PostSplitHand(shoeWith(i), up, x, x, policy);
    };

    // The second cards of the hands, one at a time: a card of the pair's rank splits again
    // while hands are left (the chance of each card exact for the pair-or-not sequence).
    double value = 0.0;
    auto deal = [&](auto&& self, int hands, int pending, int i, int j, int k, double p) -> void {
        if (pending == 0) {
            value += p * (j * nonPairValue(i) + k * pairValue(i));
            return;
        }
        const double left = cards - i - j;
        const double pPair = left > 0 ? std::max(0.0, pairCards - i) / left : 0.0;
        if (pPair > 0) {
            if (hands < maxHands)
                self(self, hands + 1, pending + 1, i + 1, j, k, p * pPair);
            else
                self(self, hands, pending - 1, i + 1, j, k + 1, p * pPair);
        }
        if (pPair < 1)
            self(self, hands, pending - 1, i, j + 1, k, p * (1 - pPair));
    };
    deal(deal, 2, 2, 0, 0, 0, 1.0);
    return value;
}

double Evaluator::AceSplitValue(const Shoe& afterDeal, int up, bool policy, bool resplit)
{
    (void)policy; // split aces stand on their one card whatever the chart says
    const int maxResplits = resplit ? rules_.maxHands - 2 : 0;
    const double aces = afterDeal.counts[0];
    const double cards = afterDeal.total;
    // The value of a split ace's hand when m more aces went to new hands; withoutAce: its
    // card is known not to be an ace (it would have been split again).
    auto handValue = [&](int m, bool withoutAce) {
        Shoe s = afterDeal;
        for (int t = 0; t < m; ++t)
            s.Remove(0);
        double sum = 0.0, weight = 0.0;
        for (int c = withoutAce ? 1 : 0; c < 10; ++c) {
            const double w = s.counts[size_t(c)];
            if (w <= 0)
                continue;
            Shoe t = s;
            t.Remove(c);
            sum += w * Stand(t, up, HandState{}.With(0).With(c).Total());
            weight += w;
        }
        return weight > 0 ? sum / weight : 0.0;
    };
    // The engine splits again only the newest hand, while it holds two aces.
    double value = 0.0, reach = 1.0;
    for (int m = 0; m <= maxResplits; ++m) {
        const double pAce = cards - m > 0 ? std::max(0.0, aces - m) / (cards - m) : 0.0;
        const bool last = m == maxResplits;
        const double stop = last ? 1.0 : 1.0 - pAce;
        const double chain = last ? handValue(m, false) : handValue(m, true);
        value += reach * stop * ((m + 1) * handValue(m, false) + chain);
        reach *= pAce;
    }
    return value;
}

// ---- Policy play -----------------------------------------------------------------------

void Evaluator::SetPolicy(const Policy& policy)
{
    policy_ = policy;
    hasPolicy_ = true;
    policyMemo_.Clear();
}

double Evaluator::PolicyMore(const Shoe& shoe, int up, HandState hand)
{
    const int total = hand.Total();
    if (total >= 21 || hand.cards >= 9)
        return Stand(shoe, up, total);
    const MemoKey key = KeyOf(shoe, hand);
    if (const double* found = policyMemo_.Find(key))
        return *found;
    const char letter =
        policy_.moreCards[size_t(Policy::Cell(Column(up), ClassRow(hand.low, hand.ace)))];
    const double value = letter == 'H' ? PolicyHit(shoe, up, hand) : Stand(shoe, up, total);
    policyMemo_.Insert(key, value);
    return value;
}

double Evaluator::PolicyHit(const Shoe& shoe, int up, HandState hand)
{
    return DrawOne(shoe, up, hand,
                   [&](const Shoe& next, HandState h) { return PolicyMore(next, up, h); });
}

double Evaluator::PolicyTwo(const Shoe& shoe, int up, HandState hand, int row,
                            const FilterContext& ctx, bool* splitWanted)
{
    const std::string& code = policy_.twoCards[size_t(Policy::Cell(Column(up), row))];
    const char letter = FilterLetter(code, ctx);
    switch (letter) {
    case 'H': {
        if (hand.Total() >= 21)
            return Stand(shoe, up, hand.Total());
        return PolicyHit(shoe, up, hand);
    }
    case 'D':
        return Double(shoe, up, hand);
    case 'R':
        return Surrender(shoe, up);
    case 'P':
        if (splitWanted != nullptr)
            *splitWanted = true;
        return 0.0;
    default:
        return Stand(shoe, up, hand.Total());
    }
}

double Evaluator::OpeningPolicyValue(int up, int a, int b, bool* missing)
{
    Shoe shoe = AfterUp(up);
    shoe.Remove(a);
    shoe.Remove(b);
    const HandState hand = HandState{}.With(a).With(b);
    const int row = StrategyRow(ChartValue(a), ChartValue(b));
    if (missing != nullptr && policy_.twoCards[size_t(Policy::Cell(Column(up), row))].empty())
        *missing = true;
    FilterContext ctx;
    ctx.canSurrender = rules_.surrender != SurrenderRule::None;
    auto play = [&](bool canSplit) {
        ctx.canSplit = canSplit;
        bool split = false;
        const double value = PolicyTwo(shoe, up, hand, row, ctx, &split);
        return split ? SplitValue(shoe, up, a, true) : value;
    };
    if (a != b)
        return play(false);
    if (a == 9)
        return tenSame_ * play(true) + (1.0 - tenSame_) * play(false);
    return play(true);
}

} // namespace analysis_detail

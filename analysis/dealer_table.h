#pragma once

// The dealer's drawing sequences for each up card as a graph: a node is the multiset of
// cards drawn so far (hole card first) while the dealer still draws; every edge is one more
// card, to another node or to a final total. Built once; evaluated for any shoe by summing
// over the graph from its deepest nodes up, so a shoe costs a few thousand multiply-adds.

#include <array>
#include <cstdint>
#include <vector>

namespace analysis_detail {

using std::size_t;

// Final totals 17..21, then bust; the dealer's blackjack apart.
using DealerDist = std::array<double, 6>;

struct DealerResult
{
    DealerDist dist{};      // joint with "no blackjack" under the peek, else unconditioned
    double blackjack = 0.0; // the probability of the dealer's blackjack
};

class DealerTable
{
public:
    static const DealerTable& Get();

    // counts: the shoe the hole card and draws come from (index 0 ace .. 9 ten-value).
    // upIndex: the up card's index. peek: a blackjack is left out of dist (which then adds up
    // to 1 - blackjack); without it a blackjack counts as a plain 21 in dist. scratch holds
    // each node's outcomes while the graph is summed: the caller's, kept from call to call so
    // that a computation of many shoes allocates it once.
    DealerResult Evaluate(const std::array<int, 10>& counts, int upIndex, bool peek,
                          std::vector<DealerDist>& scratch) const;

private:
    DealerTable();

    struct Node
    {
        std::array<std::int8_t, 10> drawn{};
        int cards = 0;
        // >= 0: child node; < 0: -(final outcome + 1), outcome 0..5; the blackjack is 6.
        std::array<std::int16_t, 10> next{};
    };
    std::array<std::vector<Node>, 10> nodes_;
};

} // namespace analysis_detail

#include "analysis/dealer_table.h"

#include <cstddef>
#include <map>

namespace analysis_detail {

namespace {

constexpr int BlackjackOutcome = 6;

// The dealer's total of the up card and the drawn cards: low (aces as 1) and whether an ace
// may count 11.
int DealerCount(int upIndex, const std::array<std::int8_t, 10>& drawn)
{
    int low = upIndex + 1;
    bool ace = upIndex == 0;
    for (int r = 0; r < 10; ++r) {
        low += drawn[static_cast<size_t>(r)] * (r + 1);
        ace = ace || (r == 0 && drawn[0] > 0);
    }
    return ace && low + 10 <= 21 ? low + 10 : low;
}

} // namespace

const DealerTable& DealerTable::Get()
{
    static const DealerTable table;
    return table;
}

DealerTable::DealerTable()
{
    for (int up = 0; up < 10; ++up) {
        std::vector<Node>& nodes = nodes_[static_cast<size_t>(up)];
        std::map<std::array<std::int8_t, 10>, int> index;
        nodes.push_back(Node{});
        index[nodes[0].drawn] = 0;
        // Breadth first: every child comes after its parent.
        for (size_t at = 0; at < nodes.size(); ++at) {
            for (int r = 0; r < 10; ++r) {
                std::array<std::int8_t, 10> drawn = nodes[at].drawn;
                ++drawn[static_cast<size_t>(r)];
                const int cards = nodes[at].cards + 1;
                std::int16_t next = 0;
                const bool natural = cards == 1 && ((up == 0 && r == 9) || (up == 9 && r == 0));
                const int count = DealerCount(up, drawn);
                if (natural) {
                    next = -(BlackjackOutcome + 1);
                } else if (count > 21) {
                    next = -(5 + 1);
                } else if (count >= 17) {
                    next = static_cast<std::int16_t>(-(count - 17 + 1));
                } else {
                    auto found = index.find(drawn);
                    if (found == index.end()) {
                        Node child;
                        child.drawn = drawn;
                        child.cards = cards;
                        found = index.emplace(drawn, static_cast<int>(nodes.size())).first;
                        nodes.push_back(child);
                    }
                    next = static_cast<std::int16_t>(found->second);
                }
                nodes[at].next[static_cast<size_t>(r)] = next;
            }
        }
    }
}

DealerResult DealerTable::Evaluate(const std::array<int, 10>& counts, int upIndex, bool peek,
                                   std::vector<DealerDist>& scratch) const
{
    const std::vector<Node>& nodes = nodes_[static_cast<size_t>(upIndex)];
    int total = 0;
    for (const int c : counts)
        total += c;

    scratch.resize(nodes.size());
    DealerResult result;
    for (size_t k = nodes.size(); k-- > 0;) {
        const Node& node = nodes[k];
        DealerDist acc{};
        const int left = total - node.cards;
        if (left > 0) {
            const double scale = 1.0 / left;
            for (int r = 0; r < 10; ++r) {
                const int available =
                    counts[static_cast<size_t>(r)] - node.drawn[static_cast<size_t>(r)];
                if (available <= 0)
                    continue;
                const double p = available * scale;
                const int next = node.next[static_cast<size_t>(r)];
                if (next >= 0) {
                    const DealerDist& child = scratch[static_cast<size_t>(next)];
                    for (int o = 0; o < 6; ++o)
                        acc[static_cast<size_t>(o)] += p * child[static_cast<size_t>(o)];
                } else if (-next - 1 == BlackjackOutcome) {
                    result.blackjack = p;
                    if (!peek)
                        acc[4] += p;
                } else {
                    acc[static_cast<size_t>(-next - 1)] += p;
                }
            }
        }
        scratch[k] = acc;
    }
    result.dist = scratch[0];
    return result;
}

} // namespace analysis_detail

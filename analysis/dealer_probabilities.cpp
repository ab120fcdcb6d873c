#include "analysis/dealer_probabilities.h"

#include "analysis/dealer_table.h"

#include <vector>

DealerProbabilities DealerOutcome(const Composition& shoe, int upValue, bool conditionOnNoBlackjack)
{
    using analysis_detail::DealerTable;
    const int up = ValueIndex(upValue);
    std::vector<analysis_detail::DealerDist> scratch;
    const auto result = DealerTable::Get().Evaluate(shoe.counts, up, true, scratch);
    DealerProbabilities out;
    const double noBlackjack = 1.0 - result.blackjack;
    for (int o = 0; o < 6; ++o) {
        const double p = result.dist[static_cast<size_t>(o)];
        out.p[static_cast<size_t>(o)] =
            conditionOnNoBlackjack ? (noBlackjack > 0.0 ? p / noBlackjack : 0.0) : p;
    }
    out.p[DealerProbabilities::Blackjack] = conditionOnNoBlackjack ? 0.0 : result.blackjack;
    return out;
}

#include "table/HandResult.h"

#include "engine/engine_state.h"

namespace {

bool DealerHasBlackjack(const Game& e)
{
    return e.F_DCARDIDX == 2 && e.F_DTOTALNO.Final() == 21;
}

} // namespace

const char* HandResultText(HandResult result)
{
    switch (result) {
    case HandResult::Blackjack:
        return "BLACKJACK";
    case HandResult::Bust:
        return "BUST";
    case HandResult::Win:
        return "WIN";
    case HandResult::Lose:
        return "LOSE";
    case HandResult::Push:
        return "PUSH";
    case HandResult::Surrender:
        return "SURRENDER";
    }
    return "";
}

HandResult HandResultOf(Game& e, int sheet)
{
    const int cards = e.SheetIndex(sheet);
    if (e.SheetCards(sheet).MarkerAt(cards) == HandMarker::Surrender)
        return HandResult::Surrender;
    const int player = e.SheetTotal(sheet).Final();
    if (player > 21)
        return HandResult::Bust;
    // A blackjack is the unsplit hand's first two cards; a split hand's 21 is only 21.
    if (e.F_HANDTOTAL == 1 && sheet == 1 && cards == 2 && player == 21)
        return DealerHasBlackjack(e) ? HandResult::Push : HandResult::Blackjack;
    const int dealer = e.F_DTOTALNO.Final();
    if (dealer > 21 || player > dealer)
        return HandResult::Win;
    return player < dealer ? HandResult::Lose : HandResult::Push;
}

#include "counting/see_through.h"

#include "engine/engine_state.h"
#include "engine/shoe.h"

#include "common/eucsjis.h"

#include <vector>

bool NextDealShuffles(const Game& e)
{
    // During a round the cards come from the shoe that is there; the deal decides on a new
    // one only between rounds, as the table does.
    if (e.F_PLAYMODE != 0)
        return false;
    if (e.F_CARDTBL.empty())
        return true;
    std::vector<std::string> unused;
    return NeedsReshuffle(e, unused);
}

std::array<Card, SeeThroughSlots> NextShoeCards(const Game& e)
{
    std::array<Card, SeeThroughSlots> cards{};
    if (NextDealShuffles(e))
        return cards;
    const ShoeCards& shoe = e.F_CARDTBL;
    const int next = e.F_CARDTBLIDX;
    for (int i = 0; i < SeeThroughSlots; ++i) {
        const long position = static_cast<long>(next) + i;
        if (position >= 0 && position < static_cast<long>(shoe.size()))
            cards[static_cast<size_t>(i)] = shoe[static_cast<size_t>(position)];
    }
    return cards;
}

std::string SeeThroughCardName(Card card)
{
    if (!card.IsCard())
        return {};
    static const std::string suits[] = {SJIS("ダイヤ"), SJIS("スペード"), SJIS("クローバー"),
                                        SJIS("ハート")};
    return suits[card.SuitIndex()] + std::to_string(card.Rank());
}

#include "counting/see_through.h"

#include "engine/engine_state.h"

#include "common/eucsjis.h"

std::array<Card, SeeThroughSlots> NextShoeCards()
{
    std::array<Card, SeeThroughSlots> cards{};
    const ShoeCards& shoe = Engine.F_CARDTBL;
    const int next = Engine.F_CARDTBLIDX;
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

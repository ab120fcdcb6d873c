// The see-through window's twelve slots from the shoe and its index.

#include "counting/see_through.h"

#include "engine/engine_state.h"
#include "engine/shoe.h"

#include "common/eucsjis.h"

#include <gtest/gtest.h>

namespace {

TEST(SeeThrough, CardNames)
{
    const struct
    {
        const char* code;
        const char* name;
    } cases[] = {{"H1", "ハート1"},
                 {"D12", "ダイヤ12"},
                 {"C10", "クローバー10"},
                 {"S13", "スペード13"},
                 {"C2", "クローバー2"}};
    for (const auto& c : cases)
        EXPECT_EQ(SeeThroughCardName(ParseCardCode(c.code)), Utf8ToShiftJis(c.name)) << c.code;
    EXPECT_EQ(SeeThroughCardName(Card()), "");
}

// During a round the slots follow the index through the shoe; past its end they hold no card.
TEST(SeeThrough, SlotsFromTheIndexToTheEndOfTheShoe)
{
    Game game;
    ResetEngineState(game);
    game.F_PLAYMODE = 1;
    EXPECT_EQ(NextShoeCards(game), (std::array<Card, SeeThroughSlots>{})); // no shoe yet

    game.F_DECK = 1;
    BuildShoe(game);
    const std::vector<Card> shoe = game.F_CARDTBL.All();
    ASSERT_EQ(shoe.size(), 52u);
    for (const int index : {0, 7, 40, 47, 51, 52}) {
        game.F_CARDTBLIDX = index;
        const std::array<Card, SeeThroughSlots> slots = NextShoeCards(game);
        for (int i = 0; i < SeeThroughSlots; ++i) {
            const size_t position = static_cast<size_t>(index + i);
            const Card expected = position < shoe.size() ? shoe[position] : Card();
            EXPECT_EQ(slots[static_cast<size_t>(i)], expected) << index << " " << i;
        }
    }
    // Five cards left: slots 1..5 hold them, 6..12 nothing.
    game.F_CARDTBLIDX = 47;
    const std::array<Card, SeeThroughSlots> slots = NextShoeCards(game);
    EXPECT_TRUE(slots[4].IsCard());
    EXPECT_FALSE(slots[5].IsCard());
}

// Between rounds the next deal may build a new shoe, and then none of the cards there now will
// be dealt: the slots stay empty. The table's deal renews the shoe every round with shuffling
// on (F_SHUFFLE 0), and past the penetration point (33 cards of one deck, 249 of six) without.
TEST(SeeThrough, NoCardsBetweenRoundsWhenTheNextDealShuffles)
{
    const struct
    {
        int playMode;
        int shuffle;
        int decks;
        int index;
        bool shuffles;
        const char* state;
    } cases[] = {
        {0, 0, 1, 4, true, "between rounds, a new shoe every round"},
        {0, 0, 6, 0, true, "between rounds, a new shoe every round, nothing dealt yet"},
        {1, 0, 1, 4, false, "a round in play, a new shoe every round"},
        {0, 1, 1, 33, false, "between rounds at the penetration point"},
        {0, 1, 1, 34, true, "between rounds past the penetration point"},
        {0, 1, 6, 249, false, "six decks at the penetration point"},
        {0, 1, 6, 250, true, "six decks past the penetration point"},
        {1, 1, 1, 40, false, "a round that runs on past the penetration point"},
    };
    for (const auto& c : cases) {
        Game e;
        e.F_DECK = c.decks;
        BuildShoe(e);
        e.F_PLAYMODE = c.playMode;
        e.F_SHUFFLE = c.shuffle;
        e.F_CARDTBLIDX = c.index;
        EXPECT_EQ(NextDealShuffles(e), c.shuffles) << c.state;
        const std::array<Card, SeeThroughSlots> slots = NextShoeCards(e);
        for (int i = 0; i < SeeThroughSlots; ++i) {
            const Card expected =
                c.shuffles ? Card() : e.F_CARDTBL[static_cast<size_t>(c.index + i)];
            EXPECT_EQ(slots[static_cast<size_t>(i)], expected) << c.state << " " << i;
        }
    }

    // No shoe yet: the first deal shuffles one, whatever the shuffle setting.
    Game empty;
    empty.F_SHUFFLE = 1;
    EXPECT_TRUE(NextDealShuffles(empty));
}

} // namespace

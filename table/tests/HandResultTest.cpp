// The result tag of each hand at a round's end, on hands laid out in the engine's record, and
// checked against what the engine's own settlement makes of the same hands.

#include "table/HandResult.h"

#include "engine/engine_state.h"
#include "engine/round.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace {

// Lays a finished hand onto sheet (or the dealer's): its cards, its closed total, "END".
void Lay(Game& e, int who, std::initializer_list<const char*> codes,
         HandMarker marker = HandMarker::End)
{
    // The total grows card by card through AddCardToTotal, and its closed form is stored at the
    // end, so the recorded total is derived from the laid cards and cannot disagree with them.
    HandSlots& slots = who == Dealer ? e.F_DCARDTBL : e.SheetCards(who);
    Total total;
    int slot = 0;
    for (const char* code : codes) {
        const Card card = ParseCardCode(code);
        slots.SetCard(slot++, card);
        total = AddCardToTotal(total, CardValue(card));
    }
    if (who == Dealer) {
        e.F_DCARDIDX = slot;
        e.F_DTOTALNO = total.Closed();
        return;
    }
    // The slot counter now equals the number of cards, so the marker goes right behind the last
    // one: H10, S6, D13 fill slots 0 to 2 and Burst goes into slot 3. The dealer returns above and
    // gets no marker or bet.
    slots.SetMarker(slot, marker);
    e.SheetIndex(who) = slot;
    e.SheetTotal(who) = total.Closed();
    e.SheetBet(who).Set(10.0f);
}

// Folds the tags into the three result codes: 0 for a win with or without blackjack, 2 for a push,
// 1 for the rest. Lose, Bust and Surrender therefore look alike here, and the comparison with the
// expected tag is what tells them apart.
int ResultCodeOfTag(HandResult result)
{
    switch (result) {
    case HandResult::Blackjack:
    case HandResult::Win:
        return 0;
    case HandResult::Push:
        return 2;
    default:
        return 1;
    }
}

} // namespace

TEST(HandResultTest, EachHandIsTaggedAsTheSettlementPaysIt)
{
    const struct
    {
        const char* name;
        std::initializer_list<const char*> player;
        std::initializer_list<const char*> dealer;
        int hands; // F_HANDTOTAL: a split round tags no blackjack
        HandMarker marker;
        HandResult expected;
    } cases[] = {
        {"blackjack", {"H1", "S13"}, {"D10", "C7"}, 1, HandMarker::End, HandResult::Blackjack},
        {"both blackjack", {"H1", "S13"}, {"D1", "C12"}, 1, HandMarker::End, HandResult::Push},
        {"dealer blackjack", {"H10", "S9"}, {"D1", "C13"}, 1, HandMarker::End, HandResult::Lose},
        {"split 21", {"H1", "S13"}, {"D10", "C7"}, 2, HandMarker::End, HandResult::Win},
        {"split 21 against 21",
         {"H1", "S13"},
         {"D10", "C4", "H7"},
         2,
         HandMarker::End,
         HandResult::Push},
        {"bust", {"H10", "S6", "D13"}, {"D10", "C7"}, 1, HandMarker::Burst, HandResult::Bust},
        {"bust against a bust",
         {"H10", "S6", "D13"},
         {"D10", "C6", "H9"},
         2,
         HandMarker::Burst,
         HandResult::Bust},
        {"dealer bust", {"H10", "S8"}, {"D10", "C6", "H9"}, 1, HandMarker::End, HandResult::Win},
        {"higher", {"H10", "S9"}, {"D10", "C8"}, 1, HandMarker::End, HandResult::Win},
        {"lower", {"H10", "S6"}, {"D10", "C8"}, 2, HandMarker::End, HandResult::Lose},
        {"equal", {"H10", "S7"}, {"D10", "C7"}, 1, HandMarker::End, HandResult::Push},
        {"surrender",
         {"H10", "S6"},
         {"D10", "C7"},
         1,
         HandMarker::Surrender,
         HandResult::Surrender},
    };
    for (const auto& c : cases) {
        Game e;
        ResetHands(e);
        ResetBets(e);
        // Set after both resets, so that neither can put its own value back. H1 with S13 is a
        // blackjack with one hand but a plain win with two.
        e.F_HANDTOTAL = c.hands;
        Lay(e, 1, c.player, c.marker);
        Lay(e, Dealer, c.dealer);
        // Read before SettleSheet runs, so the tag comes from the hand as it was laid and not from
        // anything the settlement changes.
        const HandResult result = HandResultOf(e, 1);
        EXPECT_EQ(result, c.expected) << c.name;
        SettleSheet(e, 1);
        EXPECT_EQ(e.ResultCode, ResultCodeOfTag(result)) << c.name;
    }
    EXPECT_STREQ(HandResultText(HandResult::Blackjack), "BLACKJACK");
    EXPECT_STREQ(HandResultText(HandResult::Surrender), "SURRENDER");
}

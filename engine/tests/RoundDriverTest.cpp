#include "engine/engine_state.h"
#include "engine/round.h"
#include "engine/round_driver.h"
#include "engine/shoe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

struct Seen
{
    RoundEvent event;
    float hiLo = 0;  // the Hi-Lo count when the event came
    int counted = 0; // the cards counted by then
};

class Recorder : public RoundEvents
{
public:
    explicit Recorder(const Game& game) : game_(game) {}
    void OnRoundEvent(const RoundEvent& event) override
    {
        seen.push_back({event, game_.F_COUNT_HILO, game_.F_USE_COUNT});
    }
    std::vector<Seen> seen;

private:
    const Game& game_;
};

void StackShoe(Game& e, std::initializer_list<const char*> codes)
{
    e.F_CARDTBL.clear();
    for (const char* code : codes)
        e.F_CARDTBL.push_back(ParseCardCode(code));
    e.F_CARDTBLIDX = 0;
}

void PlaceStake(Game& e, float stake)
{
    ResetHands(e);
    ResetBets(e);
    e.F_SHEET1BET.Set(stake);
    e.F_BETSTOTAL.Set(stake);
    e.F_BALANCE.Set(e.F_BALANCE.Value() - stake);
}

Game NewGame()
{
    Game e;
    ResetEngineState(e);
    e.F_DECK = 6;
    e.F_BALANCE.Set(1000.0f);
    return e;
}

} // namespace

// A round is reported card by card in the order it is played, each card counted as it shows
// and the hole card only when it turns.
TEST(RoundDriverTest, EventsComeInPlayOrderWithTheCountAsShown)
{
    Game e = NewGame();
    PlaceStake(e, 10);
    // 10-6 against 9 and a hole 7; the hit makes 21, the dealer draws a 2 to 18.
    StackShoe(e, {"H10", "S9", "D6", "C7", "H5", "S2"});
    Recorder events(e);
    RoundDriver round(e, RoundRecording::Table, &events);
    ASSERT_FALSE(round.Deal());
    const ActionOffer opening = round.Offered();
    EXPECT_TRUE(opening.hit && opening.stand && opening.doubleDown);
    EXPECT_FALSE(opening.split || opening.surrender);
    ASSERT_TRUE(round.Hit());

    using K = RoundEventKind;
    const struct
    {
        RoundEventKind kind;
        int who;
        const char* card; // "" when the event has none
        const char* total;
        int counted; // the cards face up by then
    } expected[] = {
        {K::RoundStarted, 0, "", "0", 0},  {K::CardDealt, 1, "H10", "10", 1},
        {K::CardDealt, 0, "S9", "9", 2},   {K::CardDealt, 1, "D6", "16", 3},
        {K::CardDealt, 0, "C7", "9", 3},   {K::ActiveHand, 1, "", "0", 3},
        {K::CardDealt, 1, "H5", "21", 4},  {K::HandClosed, 1, "", "21", 4},
        {K::HoleTurned, 0, "C7", "16", 5}, {K::CardDealt, 0, "S2", "18", 6},
        {K::DealerDone, 0, "", "18", 6},   {K::HandSettled, 1, "", "0", 6},
        {K::RoundOver, 0, "", "0", 6},
    };
    // The counts of the cards in the order they turn face up.
    const char* faceUp[] = {"H10", "S9", "D6", "H5", "C7", "S2"};
    const auto countOf = [&faceUp](int cards) {
        Game reference = NewGame();
        for (int i = 0; i < cards; ++i)
            CountCard(reference, ParseCardCode(faceUp[i]));
        return reference.F_COUNT_HILO;
    };
    ASSERT_EQ(events.seen.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const RoundEvent& got = events.seen[i].event;
        EXPECT_EQ(got.kind, expected[i].kind);
        EXPECT_EQ(got.who, expected[i].who);
        if (*expected[i].card != '\0') {
            EXPECT_EQ(CardCode(got.card), expected[i].card);
        }
        EXPECT_EQ(got.total.Text(), expected[i].total);
        EXPECT_EQ(events.seen[i].counted, expected[i].counted);
        EXPECT_EQ(events.seen[i].hiLo, countOf(expected[i].counted));
    }
    EXPECT_FALSE(events.seen[4].event.faceUp); // the hole card goes face down
    EXPECT_EQ(events.seen[7].event.close, HandClose::Reached21);
    EXPECT_TRUE(events.seen[10].event.handsStanding); // the dealer played against the 21
    EXPECT_EQ(events.seen[11].event.result, 0);
    EXPECT_FLOAT_EQ(events.seen[11].event.money, 10.0f);
    EXPECT_STREQ(events.seen[12].event.banner, "YOU WIN!!");
    EXPECT_FLOAT_EQ(e.F_BALANCE.Value(), 1010.0f);
    EXPECT_EQ(e.F_HISTORY, "P,21,1,0,0");
}

// The table's record: a single hand's bust and surrender are written as such, and a lost
// stake is gone from the hand.
TEST(RoundDriverTest, TableRecordOfABustAndASurrender)
{
    Game e = NewGame();
    PlaceStake(e, 25);
    StackShoe(e, {"H10", "S9", "D6", "C8", "H13"});
    RoundDriver bust(e, RoundRecording::Table);
    ASSERT_FALSE(bust.Deal());
    ASSERT_TRUE(bust.Hit());
    EXPECT_EQ(e.F_HISTORY, "B,BURST,0,1,0");
    EXPECT_EQ(e.F_DCARDIDX, 2); // the dealer draws nothing for a busted hand
    EXPECT_EQ(e.F_SHEET1BET.Text(), "0.00");

    e.F_SURRENDER = 2;
    PlaceStake(e, 50);
    StackShoe(e, {"H10", "S10", "D6", "C8"});
    RoundDriver surrender(e, RoundRecording::Table);
    ASSERT_FALSE(surrender.Deal());
    EXPECT_TRUE(surrender.Offered().surrender);
    ASSERT_TRUE(surrender.Surrender());
    EXPECT_EQ(e.F_HISTORY, "D,SURRENDER,0,2,0");
    EXPECT_EQ(e.F_REPAYMENT.Text(), "25.00");
    EXPECT_FLOAT_EQ(e.F_BALANCE.Value(), 1000.0f - 25 - 50 + 25);
}

// Split aces take one card each. Where a new pair of aces may be split again, that split (or
// standing) is all that is offered, and any other action stands every hand.
TEST(RoundDriverTest, SplitAcesTakeOneCardEachUnlessSplitAgain)
{
    for (const bool resplit : {false, true}) {
        SCOPED_TRACE(resplit);
        Game e = NewGame();
        e.F_SPLIT_MAX = 4;
        e.F_SPLIT_ACE_RESPLIT = resplit;
        PlaceStake(e, 10);
        // A-A against 6; the new hand gets another ace, the first a 9.
        StackShoe(e, {"H1", "S6", "D1", "C10", "C1", "S9", "H5"});
        RoundDriver round(e, RoundRecording::Run);
        ASSERT_FALSE(round.Deal());
        ASSERT_TRUE(round.Offered().split);
        if (!resplit) {
            EXPECT_TRUE(round.Split());
            EXPECT_EQ(e.F_HANDTOTAL, 2);
            EXPECT_EQ(e.F_P2CARDIDX, 2);
            continue;
        }
        ASSERT_FALSE(round.Split());
        const ActionOffer offer = round.Offered();
        EXPECT_TRUE(offer.split && offer.stand);
        EXPECT_FALSE(offer.hit || offer.doubleDown || offer.surrender);
        EXPECT_TRUE(round.Hit()); // stands them all: no card is drawn to a split ace
        EXPECT_EQ(e.F_P1CARDIDX, 2);
        EXPECT_EQ(e.F_P2CARDIDX, 2);
        EXPECT_EQ(e.F_P2CARDTBL.MarkerAt(2), HandMarker::End);
    }
}

// A split hand dealt 21 stands by itself and play moves on, as after a hand hit to 21.
TEST(RoundDriverTest, ASplitHandDealtTwentyOneStandsByItself)
{
    Game e = NewGame();
    PlaceStake(e, 10);
    // 10-10 against 7; the new hand gets an ace, the first a 4.
    StackShoe(e, {"H10", "S7", "D13", "C10", "C1", "S4"});
    Recorder events(e);
    RoundDriver round(e, RoundRecording::Run, &events);
    ASSERT_FALSE(round.Deal());
    ASSERT_FALSE(round.Split());
    EXPECT_EQ(e.F_PLAYERSHEETNO, 1);
    EXPECT_EQ(e.F_P2CARDTBL.MarkerAt(2), HandMarker::End);
    const auto closed = std::find_if(events.seen.begin(), events.seen.end(), [](const Seen& s) {
        return s.event.kind == RoundEventKind::HandClosed;
    });
    ASSERT_NE(closed, events.seen.end());
    EXPECT_EQ(closed->event.who, 2);
    EXPECT_EQ(closed->event.close, HandClose::Reached21);
    EXPECT_TRUE(round.Offered().doubleDown); // sheet 1's 10-4 is still to play
}

namespace {

// A fixed way of playing that uses every action the round offers.
bool PlayBySimpleRules(RoundDriver& round, Game& e)
{
    while (true) {
        const ActionOffer offer = round.Offered();
        const int sheet = e.F_PLAYERSHEETNO;
        const Total total = e.SheetTotal(sheet);
        const HandSlots& hand = e.SheetCards(sheet);
        const int first = CardValue(hand.CardAt(0));
        bool over = false;
        if (offer.split && (first == AceValue || first == 8 || first == 2))
            over = round.Split();
        else if (offer.surrender && total == Total{16, 0})
            over = round.Surrender();
        else if (offer.doubleDown && (total.Final() == 11 || total == Total{7, 17}))
            over = round.Double();
        else if (offer.hit && total.Final() < 17)
            over = round.Hit();
        else
            over = round.Stand();
        if (over)
            return true;
    }
}

class Nothing : public RoundEvents
{
public:
    void OnRoundEvent(const RoundEvent&) override {}
};

} // namespace

// A round asked for its events plays exactly as one that is not: the same cards, counts,
// money and records, round after round of a seeded shoe.
TEST(RoundDriverTest, EventsChangeNothingOfTheGame)
{
    for (const RoundRecording recording : {RoundRecording::Run, RoundRecording::Table}) {
        Game quiet = NewGame();
        quiet.F_SPLIT_MAX = 4;
        quiet.F_SPLIT_ACE_RESPLIT = true;
        quiet.F_SURRENDER = 2;
        quiet.F_DECK = 2;
        quiet.F_SHUFFLE = 1;
        SeedRandom(quiet, 20270104);
        Game shown = quiet;
        Nothing events;
        for (int i = 0; i < 3000; ++i) {
            for (Game* e : {&quiet, &shown}) {
                std::vector<std::string> notices;
                if (e->F_CARDTBL.empty() || NeedsReshuffle(*e, notices)) {
                    BuildShoe(*e);
                    ResetCounts(*e);
                }
                PlaceStake(*e, 10);
                RoundDriver round(*e, recording, e == &shown ? &events : nullptr);
                if (!round.Deal())
                    PlayBySimpleRules(round, *e);
            }
            ASSERT_EQ(DumpEngineState(quiet, {}), DumpEngineState(shown, {})) << "round " << i;
        }
    }
}

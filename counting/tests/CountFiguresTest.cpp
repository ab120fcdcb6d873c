// The counting window's figures from a game's counts, card by card as table play counts
// them.

#include "counting/count_figures.h"
#include "presentation/app_state.h"

#include "engine/engine_state.h"
#include "engine/shoe.h"

#include "common/eucsjis.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

class CountFiguresTest : public ::testing::Test
{
protected:
    void SetUp() override { ResetEngineState(game); }

    void Count(int decks, std::initializer_list<const char*> cards)
    {
        game.F_DECK = decks;
        for (const char* card : cards)
            CountCard(game, ParseCardCode(card));
    }

    Game game;
};

TEST_F(CountFiguresTest, RoundedFiguresAndTheirColours)
{
    const struct
    {
        double count;
        const char* text;
        bool red;
    } cases[] = {
        {0.0, "±0", false},  {0.4999, "±0", false},     {-0.4999, "±0", false},
        {0.5, "+1", true},   {1.0196079, "+1", true},   {2.5, "+3", true},
        {-0.5, "-1", false}, {-1.0196079, "-1", false}, {-2.49, "-2", false},
    };
    for (const auto& c : cases) {
        const CountFigure figure = RoundedCountFigure(c.count);
        EXPECT_EQ(figure.text, Utf8ToShiftJis(c.text)) << c.count;
        EXPECT_EQ(figure.red, c.red) << c.count;
    }
}

TEST_F(CountFiguresTest, AFreshStateShowsZeroes)
{
    game.F_DECK = 6;
    const CountFigures f = CurrentCountFigures(game);
    EXPECT_EQ(f.cardsSeen, SJIS("0 / 312     (消化枚数) / (総枚数)"));
    for (const CountFigure* figure : {&f.hiLo, &f.ko, &f.hiOpt}) {
        EXPECT_EQ(figure->text, SJIS("±0"));
        EXPECT_FALSE(figure->red);
    }
    EXPECT_EQ(f.hiLoTrue, "0.0000000");
    EXPECT_EQ(f.aceCount, SJIS("0枚 影響値：0.00000 "));
}

// One deck, first card a 5: weight 52/51 in single precision on every count; the ace
// adjustment is 1/13.
TEST_F(CountFiguresTest, OneDeckFirstCardAFive)
{
    Count(1, {"D5"});
    const CountFigures f = CurrentCountFigures(game);
    EXPECT_EQ(f.cardsSeen, SJIS("1 / 52     (消化枚数) / (総枚数)"));
    EXPECT_EQ(f.hiLo.text, "+1");
    EXPECT_TRUE(f.hiLo.red);
    EXPECT_EQ(f.ko.text, "+1");
    EXPECT_EQ(f.hiLoTrue, "1.0196079");
    EXPECT_EQ(f.koTrue, "1.0196079");
    EXPECT_EQ(f.hiOptTrue, "1.0196079");
    EXPECT_EQ(f.hiOpt.text, "+1");
    EXPECT_EQ(f.aceCount, SJIS("0枚 影響値：0.07692 "));
}

// One deck, first card an ace: Hi-Lo and KO fall by the weight; Hi-Opt I counts the ace aside.
TEST_F(CountFiguresTest, OneDeckFirstCardAnAce)
{
    Count(1, {"S1"});
    const CountFigures f = CurrentCountFigures(game);
    EXPECT_EQ(f.hiLo.text, "-1");
    EXPECT_FALSE(f.hiLo.red);
    EXPECT_EQ(f.hiLoTrue, "-1.0196079");
    EXPECT_EQ(f.koTrue, "-1.0196079");
    EXPECT_EQ(f.hiOptTrue, "0.0000000");
    EXPECT_EQ(f.hiOpt.text, "-1");
    EXPECT_EQ(f.aceCount, SJIS("1枚 影響値：-0.92308 "));
}

// The weights follow the order the cards appear in: player 5, dealer king, player 6 gives
// 52/51 - 52/50 + 52/49 = 1.04083233 (1.04083228 in single precision); counted as player,
// player, dealer the same cards give 52/51 + 52/50 - 52/49.
TEST_F(CountFiguresTest, CardsCountInTheOrderTheyAppear)
{
    Count(1, {"H5", "S13", "D6"});
    EXPECT_EQ(CurrentCountFigures(game).hiLoTrue, "1.0408323");
    ResetCounts(game);
    Count(1, {"H5", "D6", "S13"});
    EXPECT_EQ(CurrentCountFigures(game).hiLoTrue, "0.9983835");
}

// A 7 moves only the card counter; thirteen cards without an ace add one to Hi-Opt I's figure.
TEST_F(CountFiguresTest, SevensAndTheAceAdjustment)
{
    Count(6, {"C7"});
    CountFigures f = CurrentCountFigures(game);
    EXPECT_EQ(f.cardsSeen, SJIS("1 / 312     (消化枚数) / (総枚数)"));
    EXPECT_EQ(f.hiLoTrue, "0.0000000");
    EXPECT_EQ(f.hiLo.text, SJIS("±0"));

    ResetCounts(game);
    Count(6, {"C7", "C8", "C9", "D7", "D8", "D9", "S7", "S8", "S9", "H7", "H8", "H9", "C2"});
    f = CurrentCountFigures(game);
    EXPECT_EQ(f.hiOptTrue, "0.0000000");
    EXPECT_EQ(f.hiOpt.text, "+1");
    EXPECT_EQ(f.aceCount, SJIS("0枚 影響値：1.00000 "));
    EXPECT_EQ(f.hiLo.text, SJIS("±0")); // the 2 is 52/299 of a count
}

// The tool windows' open state is the program's: a reset of the game leaves it alone.
TEST_F(CountFiguresTest, AGameResetLeavesTheToolWindowsOpen)
{
    ResetAppState();
    App().F_SEETHROUGHFLG = true;
    App().F_DORMIOFLG = true;
    ResetEngineState(game);
    EXPECT_TRUE(App().F_SEETHROUGHFLG);
    EXPECT_TRUE(App().F_DORMIOFLG);
    EXPECT_FALSE(App().F_COUNTINGFLG);
    ResetAppState();
}

} // namespace

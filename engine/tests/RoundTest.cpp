#include "EngineFixture.h"

#include "engine/round.h"
#include "engine/shoe.h"

#include "common/eucsjis.h"

namespace {

// Deals the round from the stacked shoe and sets the opening totals as play does.
void Deal(Game& game)
{
    ++game.F_ExecNo;
    DealRound(game);
    const HandSlots& p = game.F_P1CARDTBL;
    const HandSlots& d = game.F_DCARDTBL;
    game.F_PTOTALNO = TwoCardTotal(CardValue(p.CardAt(0)), CardValue(p.CardAt(1)));
    game.F_DTOTALNO = TwoCardTotal(CardValue(d.CardAt(0)), CardValue(d.CardAt(1)));
}

} // namespace

TEST_F(EngineTest, BlackjackSettlements)
{
    const struct
    {
        const char* cards[4]; // player, dealer, player, dealer
        float stake;
        const char* judge;
        const char* banner;
        const char* net;
        const char* repaid;
        float balanceGain;
    } cases[] = {
        {{"H1", "S9", "D13", "C7"}, 10, "P,BJ", "YOU WIN!!", "15", "25.00", 25},
        {{"H1", "S9", "D13", "C7"}, 5, "P,BJ", "YOU WIN!!", "7.5", "12.50", 12.5f},
        {{"H1", "S1", "D13", "C10"}, 10, "T,BJ", "DRAW", "0.00", "10.00", 10},
        {{"H9", "S1", "D7", "C12"}, 10, "D,BJ", "YOU LOSE", "-10.00", "0.00", 0},
    };
    for (const auto& c : cases) {
        ResetEngineState(game);
        game.F_DECK = 6;
        const float before = game.F_BALANCE.Value();
        PlaceStake(c.stake);
        StackShoe({c.cards[0], c.cards[1], c.cards[2], c.cards[3]});
        Deal(game);
        EXPECT_EQ(CheckBlackjack(game), c.judge);
        EXPECT_EQ(SettleBlackjack(game), c.banner);
        EXPECT_EQ(game.F_REPAYMENTPLUS.Text(), c.net);
        EXPECT_EQ(game.F_REPAYMENT.Text(), c.repaid);
        EXPECT_FLOAT_EQ(game.F_BALANCE.Value(), before - c.stake + c.balanceGain);
        RoundOutcome(game);
        EXPECT_EQ(game.F_TELOP, c.banner);
    }
}

// Without the round's texts a blackjack win keeps its amount as a number where its short
// text would read back as that number, and the text otherwise: the same value either way.
TEST_F(EngineTest, ABlackjackWinWithoutTextsKeepsTheSameAmount)
{
    for (const float stake : {1.0f, 5.0f, 10.0f, 333.0f, 10000.0f, 2.5f, 0.3f, 3000000.0f}) {
        float net[2] = {};
        for (const bool textOff : {false, true}) {
            ResetEngineState(game);
            game.F_BALANCE.Set(1e7f);
            game.F_BETSTOTAL.Set(stake);
            game.F_WINJUDGE = "P,BJ";
            EXPECT_STREQ(SettleBlackjack(game, !textOff), "YOU WIN!!");
            net[textOff ? 1 : 0] = game.F_REPAYMENTPLUS.Value();
        }
        EXPECT_EQ(net[1], net[0]) << stake;
    }
}

TEST_F(EngineTest, EarlySurrenderKeepsTheDealersBlackjackUntilTheEnd)
{
    // Player 10-6 stands against A-K: the dealer's blackjack is a plain 21 at settlement.
    game.F_SURRENDER = 1;
    PlaceStake(10);
    StackShoe({"H10", "S1", "D6", "C13"});
    Deal(game);
    EXPECT_EQ(CheckBlackjack(game), "");
    EXPECT_EQ(game.F_D_BJ_CNT, 1);
    EndHand(game, false);
    DealerPlay(game);
    SettleRound(game);
    EXPECT_EQ(game.F_WINJUDGE, "D,21");

    // Drawing to 21 with three cards ties it.
    PlaceStake(10);
    StackShoe({"H10", "S1", "D6", "C13", "H5"});
    Deal(game);
    CheckBlackjack(game);
    EXPECT_TRUE(DrawCard(game, 1));
    DealerPlay(game);
    SettleRound(game);
    EXPECT_EQ(game.F_WINJUDGE, "T,21");
}

TEST_F(EngineTest, DealerStandsOnEverySeventeen)
{
    PlaceStake(10);
    StackShoe({"H10", "S1", "D8", "C6"}); // dealer A-6
    Deal(game);
    EndHand(game, false);
    DealerPlay(game);
    EXPECT_EQ(game.F_DTOTALNO.Text(), "17");
    EXPECT_EQ(game.F_DCARDIDX, 2);

    PlaceStake(10);
    StackShoe({"H10", "S1", "D8", "C5", "H1"}); // dealer A-5, then A: 6/16 -> 7/17
    Deal(game);
    EndHand(game, false);
    DealerPlay(game);
    EXPECT_EQ(game.F_DTOTALNO.Text(), "17");
    EXPECT_EQ(game.F_DCARDIDX, 3);
}

TEST_F(EngineTest, SplittingEightsWithAHandLimitOfTwo)
{
    game.F_SPLIT_MAX = 2;
    PlaceStake(10);
    // 8-8 against 10-7; the split hands draw 10 (new sheet) and 3 (sheet 1).
    StackShoe({"H8", "S10", "D8", "C7", "H10", "S3", "D10"});
    Deal(game);
    CanSplit(game, 1);
    ASSERT_TRUE(game.F_SPLITFLG);
    const int target = FreeSheet(game);
    ASSERT_EQ(target, 2);
    SplitHand(game, target);
    EXPECT_EQ(game.F_PLAYERSHEETNO, 2);
    EXPECT_EQ(game.F_P2CARDTBL.Text(), "D8,H10,,,,,,,,");
    EXPECT_EQ(game.F_P1CARDTBL.Text(), "H8,S3,,,,,,,,");
    EXPECT_FLOAT_EQ(game.F_BETSTOTAL.Value(), 20);
    // No second split with a hand limit of two.
    CanSplit(game, 2);
    EXPECT_FALSE(game.F_SPLITFLG);

    EXPECT_FALSE(EndHand(game, false)); // sheet 2 stands on 18, sheet 1 next
    EXPECT_EQ(game.F_PLAYERSHEETNO, 1);
    EXPECT_TRUE(DrawCard(game, 1)); // 8+3 takes D10: 21 finishes the hand
    EXPECT_EQ(game.F_PTOTALNO.Text(), "21");
}

TEST_F(EngineTest, SettlementPerHandAndOverallByMoney)
{
    game.F_HANDTOTAL = 2;
    PlaceStake(10);
    game.F_HANDTOTAL = 2;
    game.F_SHEET2BET.Set(10);
    game.F_BETSTOTAL.Set(20);
    game.F_PTOTALNO = Total{20, 0};
    game.F_PTOTALNO2 = Total{16, 0};
    game.F_DTOTALNO = Total{18, 0};
    game.F_P1CARDIDX = game.F_P2CARDIDX = 2;
    EXPECT_EQ(SettleSheet(game, 1), "YOU WIN!!");
    EXPECT_EQ(SettleSheet(game, 2), "YOU LOSE");
    EXPECT_EQ(game.F_REPAYMENT.Text(), "20.00");
    RoundOutcome(game);
    EXPECT_EQ(game.F_WINJUDGE, "T");
    EXPECT_EQ(game.F_TIE, 1);
    EXPECT_EQ(game.F_TELOP, "DRAW");
    EXPECT_EQ(game.F_HISTORY, "T,0,0,1");

    // A busted hand loses even when the dealer busts too.
    game.F_PTOTALNO = Total{24, 0};
    game.F_DTOTALNO = Total{23, 0};
    EXPECT_EQ(SettleSheet(game, 1), "YOU LOSE");
    EXPECT_EQ(game.F_WINJUDGE, "D,-1");
}

TEST_F(EngineTest, SurrenderedSplitHandGetsHalfItsOwnStake)
{
    PlaceStake(20);
    game.F_HANDTOTAL = 2;
    game.F_SHEET2BET.Set(10);
    game.F_P2CARDIDX = 2;
    game.F_P2CARDTBL.SetMarker(2, HandMarker::Surrender);
    const float before = game.F_BALANCE.Value();
    EXPECT_EQ(SettleSheet(game, 2), "SURRENDER");
    EXPECT_EQ(game.F_REPAYMENT.Text(), "5.00");
    EXPECT_FLOAT_EQ(game.F_BALANCE.Value(), before + 5);
    EXPECT_EQ(game.F_REPAYMENTPLUS.Text(), "-5.00");
}

TEST_F(EngineTest, PlayReturnsToTheNewestOpenHand)
{
    // Three hands; sheet 2 busted: the end of sheet 3 returns play to sheet 1.
    game.F_HANDTOTAL = 3;
    ResetHands(game);
    game.F_P1CARDIDX = game.F_P2CARDIDX = game.F_P3CARDIDX = 2;
    game.F_P2CARDTBL.SetMarker(2, HandMarker::Burst);
    game.F_PLAYERSHEETNO = 3;
    EXPECT_EQ(NextOpenSheet(game), 1);
    game.F_P2CARDTBL.ClearSlot(2);
    EXPECT_EQ(NextOpenSheet(game), 2);
    game.F_PLAYERSHEETNO = 4;
    game.F_P3CARDTBL.SetMarker(2, HandMarker::End);
    EXPECT_EQ(NextOpenSheet(game), 2);
}

TEST_F(EngineTest, EndingAHandMarksItAndCountsABustOnce)
{
    PlaceStake(10);
    StackShoe({"H10", "S9", "D6", "C8", "H13"});
    Deal(game);
    DoubleHand(game);
    EXPECT_TRUE(DrawCard(game, 1)); // 10+6+K = 26
    EXPECT_EQ(game.F_P_BURST_CNT, 1);
    EXPECT_TRUE(EndHand(game, false));
    EXPECT_EQ(game.F_P1CARDTBL.Text(), "H10,D6,H13,BURST,,,,,,");
    EXPECT_EQ(game.F_P_BURST_CNT, 1);
    EXPECT_EQ(game.F_SHEET1BET.Text(), "20.00");

    // A soft hand closes on its high value.
    PlaceStake(10);
    StackShoe({"H1", "S9", "D6", "C8"});
    Deal(game);
    EndHand(game, false);
    EXPECT_EQ(game.F_PTOTALNO.Text(), "17");
    EXPECT_EQ(game.F_P1CARDTBL.SlotText(2), "END");
}

TEST_F(EngineTest, RecordLineAfterRounds)
{
    PlaceStake(10);
    StackShoe({"H10", "S9", "D9", "C8"});
    Deal(game);
    EndHand(game, false);
    DealerPlay(game);
    SettleRound(game);
    RoundOutcome(game);
    EXPECT_EQ(game.F_WINJUDGE, "P,19");
    EXPECT_EQ(game.F_PWIN, 1);
    EXPECT_EQ(game.F_WINMAX, 1);
    EXPECT_DOUBLE_EQ(game.F_TOTALIN, 10.0);
    EXPECT_DOUBLE_EQ(game.F_TOTALOUT, 20.0);
    EXPECT_FLOAT_EQ(game.F_PAYOUT, 200.0f);
    EXPECT_EQ(game.F_ALLHISTORY.Text(),
              Utf8ToShiftJis("1戦 1勝(100 %) 0敗(0 %) 0分(0 %) ペイアウト：200 %"));
}

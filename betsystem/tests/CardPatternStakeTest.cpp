// Stakes of card-type bet systems.

#include "BetSystemFixture.h"

#include "betsystem/bet_pattern_file.h"
#include "betsystem/card_pattern_stake.h"
#include "common/eucsjis.h"
#include "engine/engine_state.h"

#include <string>

TEST_F(BetSystemTest, CardStakeIsTakenFromTheBalanceAndTheCardLineIsKept)
{
    const std::string file =
        WritePattern("Flat", {"[BETTYPE]", "Mode=Nomal", "[BETPATTERN]", "CardNo1=25,1,1,1,1,2,2,2",
                              "CardNo2=10%,1,1,1,1,1,1,1"});
    const StakeResult fixed = CardPatternStake(game, 1, file);
    EXPECT_EQ(fixed.message, "");
    EXPECT_EQ(fixed.stake, "25.00");
    EXPECT_EQ(game.F_AUTOSYSPARA, "25,1,1,1,1,2,2,2");
    EXPECT_EQ(game.F_BALANCE.Text(), "975.00");
    EXPECT_EQ(game.F_SHEET1BET.Text(), "25.00");

    game.F_BALANCE.Set(1000.0f);
    const StakeResult share = CardPatternStake(game, 2, file);
    EXPECT_EQ(share.message, "");
    EXPECT_EQ(share.stake, "100.00");
    EXPECT_EQ(game.F_AUTOSYSPARA, "10%,1,1,1,1,1,1,1");
    EXPECT_EQ(game.F_BALANCE.Text(), "900.00");
    EXPECT_EQ(game.F_SHEET1BET.Text(), "100.00");
}

TEST_F(BetSystemTest, PercentageStakesRoundHalfToEvenTwice)
{
    const std::string file = WritePattern(
        "Share", {"[BETPATTERN]", "CardNo1=50%,1,1,1,1,1,1,1", "CardNo2=25%,1,1,1,1,1,1,1"});
    game.F_MAXIMUM = 10000;
    const struct
    {
        int card;
        float balance;
        const char* stake;
    } cases[] = {
        {1, 1002.5f, "501.00"}, // the balance rounds to 1002
        {1, 1003.5f, "502.00"}, // ... to 1004
        {1, 1001.0f, "500.00"}, // 500.5 rounds to 500
        {1, 1003.0f, "502.00"}, // 501.5 rounds to 502
        {2, 1000.0f, "250.00"},
    };
    for (const auto& c : cases) {
        game.F_BALANCE.Set(c.balance);
        EXPECT_EQ(CardPatternStake(game, c.card, file).stake, c.stake) << c.balance;
    }
}

TEST_F(BetSystemTest, BadCardStakesNameTheSystemAndTheCard)
{
    const std::string file = WritePattern(
        "マーチン", {"[BETPATTERN]", "CardNo1=0,1,1,1,1,1,1,1", "CardNo2=10001,1,1,1,1,1,1,1",
                     "CardNo3=abc,1,1,1,1,1,1,1", "CardNo4=,1,1,1,1,1,1,1", "CardNo5=-5,1,1,1"});
    for (const int card : {1, 2, 3, 4, 5, 6, -1}) {
        const StakeResult result = CardPatternStake(game, card, file);
        EXPECT_EQ(ShiftJisToUtf8(result.message), "ベットシステム【マーチン】カード番号【" +
                                                      std::to_string(card) +
                                                      "】のベット額が不正です")
            << card;
        EXPECT_EQ(game.F_BALANCE.Text(), "1000.00");
    }
    EXPECT_EQ(game.F_AUTOSYSPARA, ""); // card -1 has no key
}

TEST_F(BetSystemTest, APercentageWithoutANumberStakesZeroAndReportsBoth)
{
    const std::string file = WritePattern("Odd", {"[BETPATTERN]", "CardNo1=x%,1,1,1,1,1,1,1"});
    const StakeResult result = CardPatternStake(game, 1, file);
    EXPECT_EQ(ShiftJisToUtf8(result.message),
              "賭け額(%)の計算中に例外が発生しました\r\n"
              "ベット額がレート幅に収まっていません ベット額:0 MIN:1 MAX:500");
    EXPECT_EQ(game.F_BALANCE.Text(), "1000.00");
}

TEST_F(BetSystemTest, CardStakesPassTheTableLimitsAndTheBalance)
{
    const std::string file = WritePattern(
        "Limits", {"[BETPATTERN]", "CardNo1=600,1,1,1,1,1,1,1", "CardNo2=100%,1,1,1,1,1,1,1"});
    EXPECT_EQ(ShiftJisToUtf8(CardPatternStake(game, 1, file).message),
              "ベット額がレート幅に収まっていません ベット額:600 MIN:1 MAX:500");
    game.F_MAXIMUM = 5000;
    game.F_BALANCE.Set(400.0f);
    EXPECT_EQ(ShiftJisToUtf8(CardPatternStake(game, 1, file).message),
              "残高が不足しています 残高:400.00 ベット額:600");
    EXPECT_EQ(CardPatternStake(game, 2, file).stake, "400.00"); // the whole balance is allowed
    EXPECT_EQ(game.F_BALANCE.Text(), "0.00");
}

TEST_F(BetSystemTest, PatternNameIsTheFileNameWithoutFolderAndSuffix)
{
    EXPECT_EQ(PatternName("/opt/corvella/betpattern/Martin_syspattern.txt"), "Martin");
    EXPECT_EQ(PatternName("Martin_syspattern.txt"), "Martin");
    EXPECT_EQ(PatternName("/x/other.txt"), "other.txt");
}

// A bankroll study's trial stakes a card it found once, with the card's limit check kept:
// the same message, money, card line and next card as the stake by card number, also when
// the limits or the balance change between two rounds on the same card.
TEST_F(BetSystemTest, AFoundCardStakesAsTheCardNumberDoes)
{
    const std::string file =
        WritePattern("Kept", {"[BETPATTERN]", "CardNo1=25,2,3,4,5,6,7,8",
                              "CardNo2=10%,1,1,1,1,1,1,1", "CardNo3=x%,1,1,1,1,1,1,1",
                              "CardNo4=0,1,1,1,1,1,1,1", "CardNo5=600,1,1,1,1,1,1,1"});
    const struct
    {
        int card;
        float balance;
        int maximum;
    } cases[] = {
        {1, 1000.0f, 500}, {1, 1000.0f, 20},   {1, 1000.0f, 500}, {1, 10.0f, 500},
        {2, 1000.0f, 500}, {2, 3000.0f, 200},  {3, 1000.0f, 500}, {4, 1000.0f, 500},
        {5, 1000.0f, 500}, {5, 1000.0f, 1000},
    };
    const PatternCard* lineCard = nullptr;
    BetPatternFile pattern(file);
    for (const auto& c : cases) {
        game.F_BALANCE.Set(c.balance);
        game.F_MAXIMUM = c.maximum;
        game.F_SHEET1BET.Set(0.0f);
        const StakeResult byNumber = CardPatternStake(game, c.card, file);
        const Game expected = game;

        game.F_BALANCE.Set(c.balance);
        game.F_SHEET1BET.Set(0.0f);
        game.F_AUTOSYSPARA = "another card's line";
        lineCard = nullptr;
        const PatternCard& card = pattern.Card(c.card);
        EXPECT_EQ(CardPatternStake(game, card, c.card, file, lineCard), byNumber.message)
            << c.card << " " << c.balance << " " << c.maximum;
        EXPECT_EQ(game.F_BALANCE.Text(), expected.F_BALANCE.Text()) << c.card;
        EXPECT_EQ(game.F_SHEET1BET.Text(), expected.F_SHEET1BET.Text()) << c.card;
        EXPECT_EQ(game.F_AUTOSYSPARA, expected.F_AUTOSYSPARA) << c.card;
        EXPECT_EQ(lineCard, &card);

        game.F_WINJUDGE = "D,20";
        game.F_BETSTOTAL.Set(50.0f);
        EXPECT_EQ(NextCardNumber(game, card, 25.0f), NextCardNumber(game, 25.0f)) << c.card;
    }
}

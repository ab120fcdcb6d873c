#include "EngineFixture.h"

#include "engine/random.h"
#include "engine/round.h"
#include "engine/shoe.h"
#include "simulator/auto_round.h"

#include "engine/action_filter.h"

#include "common/eucsjis.h"
#include "strategy/strategy_chart.h"

#include <fstream>
#include <initializer_list>
#include <map>
#include <utility>

namespace {

// Chart rows used here.
constexpr int HardUpTo8 = 1;
constexpr int Hard9 = 2;
constexpr int Hard10 = 3;
constexpr int Hard11 = 4;
constexpr int Hard12 = 5;
constexpr int Hard16 = 9;
constexpr int Soft15 = 13;
constexpr int Soft16 = 14;
constexpr int PairOfAces = 19;
constexpr int PairOf5s = 23;
constexpr int PairOf8s = 26;

class AutoRoundTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        game.F_COUNT_MODE = "Nomal";
        game.F_BALANCE.Set(1000.0f);
    }

    // Writes a chart in which every cell stands except the given rows (for every dealer
    // card), and returns its path.
    std::string WriteChart(const std::map<int, std::string>& rows, int missingColumn = 0)
    {
        std::string text = "Category=Nomal\r\n";
        for (int column = 1; column <= 10; ++column)
            for (int row = 1; row <= 28; ++row) {
                if (column == missingColumn)
                    continue;
                const auto found = rows.find(row);
                text += std::to_string(column) + "," + std::to_string(row) + "," +
                        (found == rows.end() ? "S" : found->second) + "\r\n";
            }
        const std::string path = Folder().string() + "/test_strategy.txt";
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    int Play(const std::string& chart, float stake = 10)
    {
        PlaceStake(stake);
        return PlayAutoRound(game, *StrategyChart::Load(chart), message_);
    }

    std::string message_;
};

} // namespace

TEST_F(AutoRoundTest, DoubleOnThreeCardsHitsAndAFinishingHitEndsTheRound)
{
    const std::string chart = WriteChart({{HardUpTo8, "H"}, {Hard11, "D/H"}});
    // 2-3 hits to 11 (D/H on three cards hits), then draws a ten to 21.
    StackShoe({"H2", "S10", "D3", "C7", "H6", "H10"});
    ASSERT_EQ(Play(chart), 0);
    EXPECT_EQ(game.F_P1CARDTBL.Text(), "H2,D3,H6,H10,,,,,,");
    EXPECT_EQ(game.F_DOUBLE_CNT, 0);
    EXPECT_EQ(game.F_WINJUDGE, "P,21");
    EXPECT_EQ(game.F_SHEET1BET.Text(), "10.00");
    EXPECT_EQ(game.F_ExecNo, 1);
}

TEST_F(AutoRoundTest, DoubleWithoutTheBalanceForItStands)
{
    const std::string chart = WriteChart({{Hard11, "D/S"}});
    game.F_BALANCE.Set(15.0f);
    StackShoe({"H5", "S10", "D6", "C7"});
    ASSERT_EQ(Play(chart, 10), 0); // 5 left, stake 10: no double
    EXPECT_EQ(game.F_P1CARDTBL.Text(), "H5,D6,END,,,,,,,");
    EXPECT_EQ(game.F_DOUBLE_CNT, 0);

    // With the balance it doubles and takes exactly one card.
    game.F_BALANCE.Set(1000.0f);
    StackShoe({"H5", "S10", "D6", "C7", "H2"});
    ASSERT_EQ(Play(chart, 10), 0);
    EXPECT_EQ(game.F_P1CARDTBL.Text(), "H5,D6,H2,END,,,,,,");
    EXPECT_EQ(game.F_DOUBLE_CNT, 1);
    EXPECT_EQ(game.F_BETSTOTAL.Text(), "20.00");
}

TEST_F(AutoRoundTest, AHandOfThreeOrMoreCardsIsDecidedByItsClass)
{
    // Every cell stands but the rows named; a row that would be read if the hand were taken
    // for a two-card hand of its last total and drawn card hits, so a wrong row shows.
    const struct
    {
        std::map<int, std::string> rows;
        std::initializer_list<const char*> shoe;
        const char* sheet1;
        const char* sheet2;
    } cases[] = {
        // 2-3 then 5 is hard 10 (hits), not the pair 5,5 (stands).
        {{{HardUpTo8, "H"}, {Hard10, "H"}, {PairOf5s, "S"}},
         {"H2", "S10", "D3", "C7", "C5", "D9"},
         "H2,D3,C5,D9,END,,,,,",
         ",,,,,,,,,"},
        // A-5 then 3 is soft 19 (stands), not hard 9 (hits).
        {{{Soft16, "H"}, {Hard9, "H"}},
         {"H1", "S10", "D5", "C7", "C3", "D9"},
         "H1,D5,C3,END,,,,,,",
         ",,,,,,,,,"},
        // A-4 then 5 is soft 20 (stands), not the pair 5,5 (hits).
        {{{Soft15, "H"}, {PairOf5s, "D/H"}, {Hard10, "H"}},
         {"H1", "S10", "D4", "C7", "C5", "D9"},
         "H1,D4,C5,END,,,,,,",
         ",,,,,,,,,"},
        // A split 8 that draws 3 then an ace is hard 12, and hits again.
        {{{PairOf8s, "P/H"}, {Hard11, "H"}, {Hard12, "H"}},
         {"H8", "S10", "D8", "C7", "H3", "S10", "D1", "C5"},
         "H8,S10,END,,,,,,,",
         "D8,H3,D1,C5,END,,,,,"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const std::string chart = WriteChart(cases[i].rows);
        StackShoe(cases[i].shoe);
        ASSERT_EQ(Play(chart), 0) << message_;
        EXPECT_EQ(game.F_P1CARDTBL.Text(), cases[i].sheet1);
        EXPECT_EQ(game.F_P2CARDTBL.Text(), cases[i].sheet2);
    }
}

TEST_F(AutoRoundTest, SplitAcesGetOneCardEachAndCloseEveryHand)
{
    const std::string chart = WriteChart({{PairOfAces, "P/H"}, {Hard11, "D/H"}});
    StackShoe({"H1", "S10", "D1", "C7", "H13", "S9"});
    ASSERT_EQ(Play(chart), 0);
    EXPECT_EQ(game.F_HANDTOTAL, 2);
    EXPECT_EQ(game.F_P2CARDTBL.Text(), "D1,H13,END,,,,,,,");
    EXPECT_EQ(game.F_P1CARDTBL.Text(), "H1,S9,END,,,,,,,");
    EXPECT_EQ(game.F_PTOTALNO.Text(), "20");
    EXPECT_EQ(game.F_PTOTALNO2.Text(), "21");
    EXPECT_EQ(game.F_SPLIT_CNT, 1);
    EXPECT_EQ(game.F_BETSTOTAL.Text(), "20.00");
    EXPECT_EQ(game.F_REPAYMENT.Text(), "40.00"); // both beat the dealer's 17
}

TEST_F(AutoRoundTest, SplitsStopAtTheHandLimitAndDoubleAfterSplitFollowsTheRule)
{
    // 8-8 splits once (limit two hands); the new 8-8 hits instead, and 8-3 doubles only with
    // double after split.
    const std::map<int, std::string> rows = {{PairOf8s, "P/H"}, {Hard11, "D/S"}, {Hard16, "H"}};
    for (const bool das : {false, true}) {
        game.F_SPLIT_MAX = 2;
        game.F_SPLIT_DAS_FLG = das;
        game.F_DOUBLE_CNT = 0;
        game.F_SPLIT_CNT = 0;
        const std::string chart = WriteChart(rows);
        // Sheet 2 gets 8 (8-8: hits, takes 2: 18 stands); sheet 1 gets 3 (8-3: D/S).
        StackShoe({"H8", "S10", "D8", "C7", "C8", "S3", "H2", "D9"});
        ASSERT_EQ(Play(chart), 0);
        EXPECT_EQ(game.F_HANDTOTAL, 2);
        EXPECT_EQ(game.F_P2CARDTBL.Text(), "D8,C8,H2,END,,,,,,");
        if (das) {
            EXPECT_EQ(game.F_P1CARDTBL.Text(), "H8,S3,D9,END,,,,,,");
            EXPECT_EQ(game.F_SHEET1BET.Text(), "20.00");
        } else {
            EXPECT_EQ(game.F_P1CARDTBL.Text(), "H8,S3,END,,,,,,,");
            EXPECT_EQ(game.F_SHEET1BET.Text(), "10.00");
        }
        EXPECT_EQ(game.F_SPLIT_CNT, 1);
        EXPECT_EQ(game.F_DOUBLE_CNT, 0); // only the opening decision counts
    }
}

TEST_F(AutoRoundTest, EarlySurrenderAgainstADealerBlackjack)
{
    const std::string chart = WriteChart({{Hard16, "R/H"}});
    game.F_SURRENDER = 1;
    StackShoe({"H10", "S1", "D6", "C13"});
    ASSERT_EQ(Play(chart), 0);
    EXPECT_EQ(game.F_WINJUDGE, "SURRENDER");
    EXPECT_EQ(game.F_P1CARDTBL.Text(), "H10,D6,SURRENDER,,,,,,,");
    EXPECT_EQ(game.F_REPAYMENT.Text(), "5.00");
    EXPECT_EQ(game.F_SURRENDER_CNT, 1);
    EXPECT_EQ(game.F_D_BJ_CNT, 1);
    EXPECT_EQ(game.F_DWIN, 1);

    // Late surrender: the dealer's blackjack ends the round at once.
    game.F_SURRENDER = 2;
    StackShoe({"H10", "S1", "D6", "C13"});
    ASSERT_EQ(Play(chart), 0);
    EXPECT_EQ(game.F_WINJUDGE, "D,BJ");
    EXPECT_EQ(game.F_REPAYMENTPLUS.Text(), "-10.00");
    EXPECT_EQ(game.F_USE_COUNT, 8); // the hole card is counted too
}

TEST_F(AutoRoundTest, NoAnswerForTheOpeningHandAbandonsTheRound)
{
    const std::string chart = WriteChart({}, /*missingColumn=*/6); // no line for dealer 7
    const float before = game.F_BALANCE.Value();
    StackShoe({"H10", "S7", "D6", "C13"});
    EXPECT_EQ(Play(chart), -5);
    EXPECT_EQ(message_, Utf8ToShiftJis("ストラテジー設定ファイルにエラーがあります "
                                       "プレーヤーカード１:H10 プレーヤーカード2:D6 "
                                       "ディーラーオープンカード2:S7"));
    EXPECT_EQ(game.F_ExecNo, 1);
    EXPECT_FLOAT_EQ(game.F_BALANCE.Value(), before - 10);
}

TEST_F(AutoRoundTest, FilterFallsBackToWhatIsPossible)
{
    PlaceStake(10);
    StackShoe({"H8", "S10", "D8", "C7"});
    DealRound(game);
    int target = 0;
    EXPECT_EQ(FilterAction(game, "P/H", &target), "P/H");
    EXPECT_EQ(target, 2);
    EXPECT_EQ(FilterAction(game, "R/S"), "S"); // no surrender in the rules
    EXPECT_EQ(FilterAction(game, "R"), "S");   // a lone letter that is not possible stands
    EXPECT_EQ(FilterAction(game, "H"), "H");
    game.F_SURRENDER = 2;
    EXPECT_EQ(FilterAction(game, "R/H"), "R/H");
    game.F_BALANCE.Set(5.0f);
    EXPECT_EQ(FilterAction(game, "R/H"), "H"); // the stake exceeds the balance
}

// Codes outside the chart grammar ("D/P", "R/D", "P/P"): the fallback letter passes the same
// checks, so a split or double the hand cannot make stands instead.
TEST_F(AutoRoundTest, AFallbackLetterIsFilteredToo)
{
    PlaceStake(10);
    StackShoe({"H5", "S10", "D6", "C7"}); // 5 and 6: no pair
    DealRound(game);
    const struct
    {
        const char* code;
        const char* expected;
    } cases[] = {
        {"D/P", "D/P"}, // the double is possible
        {"R/D", "D"},   // no surrender: falls back to a possible double
        {"P/P", "S"},   // no pair: the fallback split is not possible either
        {"P/D", "D"},   {"R/R", "S"},
    };
    for (const auto& c : cases) {
        int target = 0;
        EXPECT_EQ(FilterAction(game, c.code, &target), c.expected) << c.code;
        EXPECT_EQ(target, 0) << c.code;
    }
    game.F_BALANCE.Set(5.0f);
    EXPECT_EQ(FilterAction(game, "R/D"), "S"); // the stake exceeds the balance for the double too
}

TEST_F(AutoRoundTest, AnOutOfGrammarSplitCodeNeverSplitsAHandOntoItself)
{
    const std::string chart = WriteChart({{Hard11, "D/P"}});
    game.F_BALANCE.Set(15.0f);
    StackShoe({"H5", "S10", "D6", "C7"});
    ASSERT_EQ(Play(chart, 10), 0); // 5 left: no double, and no pair to split
    EXPECT_EQ(game.F_P1CARDTBL.Text(), "H5,D6,END,,,,,,,");
    EXPECT_EQ(game.F_BETSTOTAL.Text(), "10.00");
    EXPECT_EQ(game.F_HANDTOTAL, 1);
    EXPECT_EQ(game.F_P2CARDTBL.Text(), ",,,,,,,,,");
}

TEST_F(AutoRoundTest, ASplitOntoNoFreeSheetIsRefused)
{
    PlaceStake(10);
    StackShoe({"H8", "S10", "D8", "C7"});
    DealRound(game);
    const std::string balance = game.F_BALANCE.Text();
    for (const int target : {0, 1, 5}) {
        EXPECT_FALSE(SplitHand(game, target)) << target;
        EXPECT_EQ(game.F_BALANCE.Text(), balance);
        EXPECT_EQ(game.F_HANDTOTAL, 1);
    }
    EXPECT_TRUE(SplitHand(game, 2));
    EXPECT_FALSE(SplitHand(game, 2)); // in use now
    EXPECT_EQ(game.F_HANDTOTAL, 2);
}

TEST_F(AutoRoundTest, ManySeededRoundsKeepTheBooksBalanced)
{
    // Every round's money adds up: the balance moves by exactly repaid minus staked.
    const std::string chart = WriteChart({{HardUpTo8, "H"},
                                          {Hard10, "D/H"},
                                          {Hard11, "D/H"},
                                          {PairOf8s, "P/H"},
                                          {PairOfAces, "P/H"},
                                          {Hard16, "R/H"}});
    game.F_SURRENDER = 2;
    game.F_SPLIT_MAX = 4;
    game.F_SPLIT_ACE_RESPLIT = true;
    game.F_RANDOMMODE = RandomModeLabel(RandomMode::Fair);
    SeedRandom(game, 7);
    std::vector<std::string> messages;
    for (int round = 0; round < 2000; ++round) {
        if (game.F_CARDTBL.empty() || NeedsReshuffle(game, messages)) {
            BuildShoe(game);
            ResetCounts(game);
        }
        const float before = game.F_BALANCE.Value();
        ASSERT_EQ(Play(chart), 0);
        const float staked = game.F_BETSTOTAL.Value();
        const float repaid = game.F_REPAYMENT.Value();
        ASSERT_FLOAT_EQ(game.F_BALANCE.Value(), before - staked + repaid) << round;
        ASSERT_LE(game.F_HANDTOTAL, 4);
    }
    EXPECT_EQ(game.F_PWIN + game.F_DWIN + game.F_TIE, 2000);
}

TEST_F(AutoRoundTest, RoundsWithoutTextPlayAndCountAsRoundsWithText)
{
    // The same seeded rounds with and without the texts: every number of the record agrees,
    // and only the texts are missing.
    const std::string chart = WriteChart({{HardUpTo8, "H"},
                                          {Hard10, "D/H"},
                                          {Hard11, "D/H"},
                                          {PairOf8s, "P/H"},
                                          {PairOfAces, "P/H"},
                                          {Hard16, "R/H"}});
    game.F_SURRENDER = 2;
    game.F_RANDOMMODE = RandomModeLabel(RandomMode::Playtech); // shoes follow the payout
    const Game start = game;
    const auto loaded = StrategyChart::Load(chart);
    auto play = [&](bool recordText) {
        game = start;
        SeedRandom(game, 11);
        std::vector<std::string> messages;
        for (int round = 0; round < 3000; ++round) {
            if (game.F_CARDTBL.empty() || NeedsReshuffle(game, messages)) {
                BuildShoe(game);
                ResetCounts(game);
            }
            PlaceStake(10);
            EXPECT_EQ(PlayAutoRound(game, *loaded, message_, recordText), 0);
        }
        return game;
    };
    const Game withText = play(true);
    const Game withoutText = play(false);
    EXPECT_FALSE(withText.F_ALLHISTORY.Text().empty());
    EXPECT_TRUE(withoutText.F_ALLHISTORY.Text().empty());
    EXPECT_TRUE(withoutText.F_HISTORY.empty());
    EXPECT_EQ(withoutText.F_BALANCE.Text(), withText.F_BALANCE.Text());
    EXPECT_EQ(withoutText.F_TOTALIN, withText.F_TOTALIN);
    EXPECT_EQ(withoutText.F_TOTALOUT, withText.F_TOTALOUT);
    EXPECT_EQ(withoutText.F_PAYOUT, withText.F_PAYOUT);
    EXPECT_EQ(withoutText.F_PWIN, withText.F_PWIN);
    EXPECT_EQ(withoutText.F_DWIN, withText.F_DWIN);
    EXPECT_EQ(withoutText.F_CARDTBLIDX, withText.F_CARDTBLIDX);
}

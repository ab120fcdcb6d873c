// The trainer's rules: the quiz's answers, counting each card once, the decision check by hand
// class with plain and count charts, the actions offered, scores and the missed cells.

#include "counting/trainer/training.h"

#include "engine/engine_state.h"
#include "engine/round.h"
#include "engine/shoe.h"
#include "strategy/strategy_chart.h"

#include "common/eucsjis.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <string>

namespace {

class TrainingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetEngineState(game);
        game.F_COUNT_MODE = "Nomal";
        game.F_SURRENDER = 2;
    }

    void StackShoe(std::initializer_list<const char*> codes)
    {
        game.F_CARDTBL.clear();
        for (const char* code : codes)
            game.F_CARDTBL.push_back(ParseCardCode(code));
        game.F_CARDTBLIDX = 0;
    }

    // Deals a training round from a stacked shoe and counts the three cards shown face up
    // in the order the trainer shows them: player, dealer up card, player.
    void Deal(int decks, std::initializer_list<const char*> codes)
    {
        game.F_DECK = decks;
        ApplyTrainingSettings(game);
        StackShoe(codes);
        ResetTrainingCounts(game, counts_);
        DealRound(game);
        SetDealTotals(game);
        CountShownCard(game, game.F_P1CARDTBL.CardAt(0), false, counts_);
        CountShownCard(game, game.F_DCARDTBL.CardAt(0), false, counts_);
        CountShownCard(game, game.F_P1CARDTBL.CardAt(1), false, counts_);
    }

    // A hit of the active hand as the trainer plays it: the engine's draw counts the card,
    // the trainer adds it to its running counts only.
    void Hit()
    {
        const int sheet = game.F_PLAYERSHEETNO;
        DrawCard(game, sheet);
        CountShownCard(game, game.SheetCards(sheet).CardAt(game.SheetIndex(sheet) - 1), true,
                       counts_);
    }

    // A chart whose every cell stands except the given rows; the count rows hold
    // "below,threshold,above".
    static std::shared_ptr<const StrategyChart> Chart(const std::string& category,
                                                      const std::map<int, std::string>& rows)
    {
        std::string text = "Category=" + category + "\r\n";
        for (int column = 1; column <= 10; ++column)
            for (int row = 1; row <= 28; ++row) {
                const auto found = rows.find(row);
                text += std::to_string(column) + "," + std::to_string(row) + "," +
                        (found == rows.end() ? "S" : found->second) + "\r\n";
            }
        return StrategyChart::FromText(text);
    }

    Game game; // the session's game
    RunningCounts counts_;
};

TEST_F(TrainingTest, QuizAnswersAfterADealForEachSystem)
{
    const struct
    {
        int decks;
        std::initializer_list<const char*> shoe;
        CountKind kind;
        int running;
        int trueCount;
        float unrounded;
    } cases[] = {
        // Hi-Opt I: A, 5, 9 leaves 1.04 and the ace adjustment 3/13 - 1: 0.2708, rounded 0.
        {1, {"H1", "D5", "S9", "C2"}, CountKind::HiOpt, 1, 0, 0.2708f},
        // Hi-Lo: 5, 10, 6: 1.0196 - 1.04 + 1.0612, rounded 1.
        {1, {"H5", "D10", "S6", "C2"}, CountKind::HiLo, 1, 1, 1.0408f},
        {1, {"H5", "D10", "S6", "C2"}, CountKind::Ko, 1, 1, 1.0408f},
        // Hi-Opt I does not count aces or 2s; Hi-Lo does.
        {1, {"H1", "D2", "S13", "C2"}, CountKind::HiLo, -1, -1, -1.0408f},
        {1, {"H1", "D2", "S13", "C2"}, CountKind::HiOpt, -1, -2, -1.8305f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "running " << c.running << " kind " << static_cast<int>(c.kind));
        Deal(c.decks, c.shoe);
        const QuizAnswer expected = ExpectedQuizAnswer(game, c.kind, counts_);
        EXPECT_EQ(expected.running, c.running);
        EXPECT_EQ(expected.trueCount, c.trueCount);
        EXPECT_NEAR(expected.unrounded, c.unrounded, 0.0001f);
        EXPECT_TRUE(IsQuizAnswerRight(expected, c.running, c.trueCount));
        EXPECT_FALSE(IsQuizAnswerRight(expected, c.running + 1, c.trueCount));
        EXPECT_FALSE(IsQuizAnswerRight(expected, c.running, c.trueCount + 1));
    }
}

TEST_F(TrainingTest, WrongQuizMessageNamesTheAdjustedHiOptValue)
{
    Deal(1, {"H1", "D5", "S9", "C2"});
    EXPECT_EQ(QuizWrongMessage(ExpectedQuizAnswer(game, CountKind::HiOpt, counts_)),
              SJIS("カウント値が違います。正解はランニングカウント 1 トゥルーカウントが "
                   "0(0.2708) です"));
}

TEST_F(TrainingTest, EachCardIsCountedOnceThroughDealHitAndDealerPlay)
{
    // Player 5, 4; dealer 10 up, 7 hole; the player hits a 2 and stands, the dealer stands.
    Deal(1, {"H5", "D10", "S4", "C7", "H2", "D9"});
    Hit();
    EndHand(game, false);
    DealerPlay(game); // counts the hole card in the engine
    CountShownCard(game, game.F_DCARDTBL.CardAt(1), true, counts_);
    EXPECT_EQ(game.F_USE_COUNT, 5);
    EXPECT_EQ(counts_.hiLo, 2); // 5 + 4 + 2 - 10, the 7 counts nothing
    EXPECT_EQ(counts_.hiOpt, 1);
    // 52/51 + 52/50 - 52/49 + 52/47 (the 10 is the second card, the 2 the fourth; the 7
    // adds nothing).
    EXPECT_NEAR(game.F_COUNT_HILO, 52.0f / 51 - 52.0f / 50 + 52.0f / 49 + 52.0f / 48, 1e-4f);

    ResetTrainingCounts(game, counts_);
    EXPECT_EQ(counts_.hiLo, 0);
    EXPECT_EQ(game.F_USE_COUNT, 0);
    EXPECT_EQ(game.F_COUNT_HILO, 0.0f);
}

TEST_F(TrainingTest, MultiCardHandsAreCheckedByTheirClass)
{
    // Against a 2: hard 9 (row 2) hits, hard 14 (row 7) stands, hard 16 (row 9) surrenders
    // or hits, soft 13 (row 11) hits, soft 18 (row 16) doubles or hits, soft 19 (row 17)
    // stands.
    const auto chart =
        Chart("Nomal", {{2, "H"}, {7, "S"}, {9, "R/H"}, {11, "H"}, {16, "D/H"}, {17, "S"}});
    const struct
    {
        std::initializer_list<const char*> shoe;
        int hits;
        const char* expected;
    } cases[] = {
        {{"H1", "D2", "S5", "C10", "H3"}, 1, "S"},       // A,5 + 3: soft 19, not hard 9
        {{"H4", "D2", "S2", "C10", "H3"}, 1, "H"},       // 4,2 + 3: hard 9
        {{"H10", "D2", "S3", "C10", "H1"}, 1, "S"},      // 10,3 + A: hard 14, not soft
        {{"H3", "D2", "S2", "C10", "H1", "D2"}, 2, "H"}, // soft 18 of four cards: no double
        {{"H9", "D2", "S2", "C10", "H5"}, 1, "H"},       // hard 16 of three: no surrender
        {{"H9", "D2", "S7", "C10"}, 0, "R/H"},           // hard 16 of two may surrender
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        Deal(6, cases[i].shoe);
        for (int h = 0; h < cases[i].hits; ++h)
            Hit();
        EXPECT_EQ(ExpectedDecision(game, *chart), cases[i].expected);
    }
}

TEST_F(TrainingTest, CountChartAnswersWithTheModeOfItsCategory)
{
    // Hard 16 vs 10 (column 9, row 9): stand from Hi-Lo +1 up, else hit.
    const auto chart = Chart("Hilo", {{9, "H,1,S"}});
    ASSERT_EQ(CountKindFromCategory(chart->Category()), CountKind::HiLo);
    // 10, 10 up, 6: Hi-Lo -1.04 - 1.06 + 1.08; 10 and 6 for sixteen.
    Deal(1, {"H10", "D10", "S6", "C9"});
    game.F_COUNT_MODE = CountModeText(CountKindFromCategory(chart->Category()));
    EXPECT_EQ(ExpectedDecision(game, *chart), "H");
    game.F_COUNT_HILO = 1.2f;
    EXPECT_EQ(ExpectedDecision(game, *chart), "S");
    EXPECT_EQ(JudgeDecision(ExpectedDecision(game, *chart), 'S'), Verdict::Right);

    const struct
    {
        const char* category;
        CountKind kind;
        const char* mode;
    } categories[] = {{"Hilo", CountKind::HiLo, "Hilo"},
                      {"Ko", CountKind::Ko, "Ko"},
                      {"HiOpt", CountKind::HiOpt, "HiOpt"},
                      {"Nomal", CountKind::None, "Nomal"},
                      {"", CountKind::None, "Nomal"}};
    for (const auto& c : categories) {
        EXPECT_EQ(CountKindFromCategory(c.category), c.kind) << c.category;
        EXPECT_EQ(CountModeText(c.kind), c.mode) << c.category;
    }
}

TEST_F(TrainingTest, AnEmptyAnswerIsNeverScored)
{
    // A chart without any line for the hand.
    const auto chart = StrategyChart::FromText("Category=Nomal\r\n1,1,H\r\n");
    Deal(6, {"H10", "D10", "S6", "C9"});
    const std::string expected = ExpectedDecision(game, *chart);
    EXPECT_EQ(expected, "");
    for (const char letter : {'H', 'S', 'D', 'P', 'R'})
        EXPECT_EQ(JudgeDecision(expected, letter), Verdict::NotScored) << letter;
    EXPECT_EQ(JudgeDecision("D/H", 'D'), Verdict::Right);
    EXPECT_EQ(JudgeDecision("D/H", 'H'), Verdict::Wrong);
    EXPECT_EQ(DecisionWrongMessage("P/H"),
              SJIS("アクションが違います。正解ストラテジーは P/H です"));
}

TEST_F(TrainingTest, OnlyTheActionsTheTableWouldOfferAreOffered)
{
    // Two-card 8,8 vs 6 with surrender: everything.
    Deal(6, {"H8", "D6", "S8", "C9", "H2", "D3", "S4"});
    AllowedActions a = OfferedActions(game);
    EXPECT_TRUE(a.hit && a.stand && a.doubleDown && a.split && a.surrender);

    // No surrender under rules without it; no split of unlike cards.
    game.F_SURRENDER = 0;
    Deal(6, {"H8", "D6", "S9", "C9", "H2", "D3", "S4"});
    a = OfferedActions(game);
    EXPECT_FALSE(a.surrender);
    EXPECT_FALSE(a.split);
    EXPECT_TRUE(a.doubleDown);
    // A three-card hand neither doubles nor surrenders; chart "D/H" reads as its fallback.
    Hit();
    a = OfferedActions(game);
    EXPECT_FALSE(a.doubleDown);
    EXPECT_TRUE(a.hit);
    const auto chart = Chart("Nomal", {{10, "D/S"}, {6, "D/H"}, {8, "D/H"}, {7, "D/H"}});
    EXPECT_EQ(ExpectedDecision(game, *chart), "S"); // hard 19 of three cards: "D/S" reads "S"

    // Nine small cards: no room for a tenth, so no hit.
    game.F_SURRENDER = 2;
    Deal(8, {"H1", "D6", "S1", "C9", "D1", "C1", "S2", "H2", "D2", "C2", "H3"});
    for (int i = 0; i < 7; ++i)
        Hit();
    ASSERT_EQ(game.F_P1CARDIDX, 9);
    EXPECT_FALSE(ActiveHandHasRoom(game));
    EXPECT_FALSE(OfferedActions(game).hit);
    EXPECT_TRUE(OfferedActions(game).stand);
}

TEST_F(TrainingTest, ScoresAndQuizChances)
{
    const struct
    {
        int right, tries;
        const char* text;
    } cases[] = {{0, 0, "0 / 0(0 %)"}, {1, 3, "1 / 3(33.33 %)"}, {2, 2, "2 / 2(100.00 %)"}};
    for (const auto& c : cases)
        EXPECT_EQ((Score{c.tries, c.right}.Text()), c.text);

    int asked = 0;
    for (int r = 0; r <= 100; ++r)
        asked += QuizChanceHits(r) ? 1 : 0;
    EXPECT_EQ(asked, 26);
}

TEST_F(TrainingTest, MissedCellsListTheMostMissedFirstWithTheRightPlay)
{
    MissedCells missed;
    EXPECT_TRUE(missed.Empty());
    const ChartCell hard16vs10{9, 9};
    const ChartCell soft18vsA{16, 10};
    const ChartCell pair8vs6{26, 5};
    missed.Record(soft18vsA, "H");
    missed.Record(hard16vs10, "R/H");
    missed.Record(hard16vs10, "R/H");
    missed.Record(pair8vs6, "P/H");
    const auto top = missed.MostMissed(2);
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0].cell, hard16vs10);
    EXPECT_EQ(top[0].misses, 2);
    EXPECT_EQ(top[1].cell, soft18vsA); // ties in chart order
    const auto lines = missed.SummaryLines(3);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], SJIS("ハード16 × ディーラー10：2回（正解 R/H）"));
    EXPECT_EQ(lines[1], SJIS("ソフト18 × ディーラーA：1回（正解 H）"));
    EXPECT_EQ(lines[2], SJIS("ペア8 × ディーラー6：1回（正解 P/H）"));

    // The cell of a hand: the soft 19 of A,5,3 against a 2 is the soft row.
    EXPECT_EQ(CellOfHand({ParseCardCode("H1"), ParseCardCode("S5"), ParseCardCode("D3")},
                         ParseCardCode("C2")),
              (ChartCell{17, 1}));
}

} // namespace

#include "counting/advisor/count_advisor.h"

#include "common/eucsjis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// The advisor's whole state, compared bit for bit.
struct Snapshot
{
    int used, remaining;
    std::vector<int> ranks;
    std::vector<int> history;
    float count;

    explicit Snapshot(const CountAdvisor& advisor)
        : used(advisor.Used()), remaining(advisor.Remaining()), count(advisor.TrueCount())
    {
        for (int rank = 1; rank <= CountAdvisor::RankCount; ++rank)
            ranks.push_back(advisor.RemainingOf(rank));
        for (int line = 0; line < advisor.HistorySize(); ++line)
            history.push_back(advisor.HistoryRank(line));
    }
    bool operator==(const Snapshot& other) const
    {
        return used == other.used && remaining == other.remaining && ranks == other.ranks &&
               history == other.history && std::memcmp(&count, &other.count, sizeof count) == 0;
    }
};

} // namespace

TEST(CountAdvisorTest, ResetFillsTheShoeForTheDeckCount)
{
    for (int decks : {1, 8, 9}) {
        CountAdvisor advisor(decks);
        EXPECT_EQ(advisor.StartTotal(), 52 * decks);
        EXPECT_EQ(advisor.Remaining(), 52 * decks);
        for (int rank = 1; rank <= 9; ++rank)
            EXPECT_EQ(advisor.RemainingOf(rank), 4 * decks) << rank;
        EXPECT_EQ(advisor.RemainingOf(10), 16 * decks);
        EXPECT_EQ(advisor.Used(), 0);
        EXPECT_EQ(advisor.TrueCount(), 0.0f);
        EXPECT_EQ(advisor.HistorySize(), 0);
    }
    CountAdvisor advisor(3);
    advisor.EnterCard(5);
    advisor.Reset(2);
    EXPECT_EQ(Snapshot(advisor), Snapshot(CountAdvisor(2)));
}

TEST(CountAdvisorTest, EightDecksFirstCardFive)
{
    CountAdvisor advisor(8);
    ASSERT_EQ(advisor.EnterCard(5), CountAdvisor::Result::Done);
    EXPECT_EQ(advisor.Used(), 1);
    EXPECT_EQ(advisor.Remaining(), 415);
    EXPECT_EQ(advisor.RemainingOf(5), 31);
    EXPECT_FLOAT_EQ(advisor.TrueCount(), 0.1253012f);
    EXPECT_EQ(advisor.TrueCount(), 1.0f / (415.0f / 52.0f));
    EXPECT_EQ(advisor.RoundedCount(), 0);
    EXPECT_EQ(ShareText(advisor.Share(5)), "7.47 %");
    EXPECT_EQ(ShareText(advisor.Share(10)), "30.84 %"); // 128 of 415
    EXPECT_EQ(advisor.HistorySize(), 1);
    EXPECT_EQ(advisor.HistoryRank(0), 5);
}

TEST(CountAdvisorTest, EachRankMovesTheCountByItsTag)
{
    const struct
    {
        int rank;
        int tag;
    } cases[] = {{1, -1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 0}, {8, 0}, {9, 0}, {10, -1}};
    for (const auto& c : cases) {
        CountAdvisor advisor(1);
        advisor.EnterCard(c.rank);
        EXPECT_EQ(advisor.TrueCount(), static_cast<float>(c.tag) * (1.0f / (51.0f / 52.0f)))
            << c.rank;
        EXPECT_EQ(advisor.RemainingOf(c.rank), c.rank == 10 ? 15 : 3) << c.rank;
        EXPECT_EQ(advisor.Remaining(), 51);
        EXPECT_EQ(RankFromCaption(RankCaption(c.rank)), c.rank);
    }
    EXPECT_EQ(RankFromCaption("10"), 0);
    EXPECT_EQ(RankFromCaption("1"), 0);
    EXPECT_EQ(RankFromCaption(""), 0);
}

TEST(CountAdvisorTest, StepsWeighEachPositionWithoutNamingARank)
{
    CountAdvisor advisor(1);
    advisor.LoStep();
    advisor.LoStep();
    advisor.HiStep();
    const float expected = 1.0f / (51.0f / 52.0f) + 1.0f / (50.0f / 52.0f) - 1.0f / (49.0f / 52.0f);
    EXPECT_EQ(advisor.TrueCount(), expected);
    EXPECT_EQ(advisor.Used(), 3);
    EXPECT_EQ(advisor.Remaining(), 49);
    EXPECT_EQ(advisor.HistorySize(), 0);
    for (int rank = 1; rank <= 9; ++rank)
        EXPECT_EQ(advisor.RemainingOf(rank), 4);
}

TEST(CountAdvisorTest, DeletingTheNewestLineRestoresTheStateExactly)
{
    // Every rank, alone and after other cards: the state before the entry comes back bit for
    // bit, the count included.
    for (int rank = 1; rank <= CountAdvisor::RankCount; ++rank) {
        for (const std::vector<int>& before : {std::vector<int>{}, {5, 10, 3, 7, 1, 6, 2}}) {
            CountAdvisor advisor(8);
            for (int card : before)
                advisor.EnterCard(card);
            const Snapshot start(advisor);
            advisor.EnterCard(rank);
            ASSERT_TRUE(advisor.DeleteHistoryLine(0));
            EXPECT_TRUE(Snapshot(advisor) == start) << rank << " after " << before.size();
        }
    }
    CountAdvisor advisor(8);
    advisor.EnterCard(7);
    ASSERT_TRUE(advisor.DeleteHistoryLine(0));
    EXPECT_TRUE(Snapshot(advisor) == Snapshot(CountAdvisor(8)));
    EXPECT_FALSE(advisor.DeleteHistoryLine(0));
}

TEST(CountAdvisorTest, DeletingAnOlderLineLeavesTheShoeAsIfItWasNeverEntered)
{
    CountAdvisor advisor(2);
    for (int card : {5, 10, 3, 1})
        advisor.EnterCard(card);
    // History newest first: 1, 3, 10, 5; line 2 is the ten.
    ASSERT_EQ(advisor.HistoryRank(2), 10);
    ASSERT_TRUE(advisor.DeleteHistoryLine(2));

    CountAdvisor expected(2);
    for (int card : {5, 3, 1})
        expected.EnterCard(card);
    EXPECT_TRUE(Snapshot(advisor) == Snapshot(expected));
    EXPECT_FALSE(advisor.DeleteHistoryLine(3));
}

TEST(CountAdvisorTest, EndOfTheShoe)
{
    // One deck of Lo steps: the 52nd weighs 0 and the count stays finite; the 53rd is refused.
    CountAdvisor steps(1);
    float count = 0.0f;
    for (int i = 1; i <= 51; ++i) {
        ASSERT_EQ(steps.LoStep(), CountAdvisor::Result::Done);
        count += CountWeight(52 - i);
    }
    EXPECT_EQ(steps.TrueCount(), count);
    ASSERT_EQ(steps.LoStep(), CountAdvisor::Result::Done);
    EXPECT_EQ(steps.TrueCount(), count);
    EXPECT_EQ(steps.Remaining(), 0);
    EXPECT_EQ(steps.LoStep(), CountAdvisor::Result::NoCardLeft);
    EXPECT_EQ(steps.HiStep(), CountAdvisor::Result::NoCardLeft);
    EXPECT_EQ(steps.Remaining(), 0);
    EXPECT_EQ(steps.Used(), 52);
    EXPECT_EQ(steps.TrueCount(), count);
    EXPECT_EQ(CountWeight(0), 0.0f);

    // Every card of one deck entered: every share reads 0.00 % and a rank is refused.
    CountAdvisor cards(1);
    for (int rank = 1; rank <= CountAdvisor::RankCount; ++rank)
        while (cards.RemainingOf(rank) > 0)
            ASSERT_EQ(cards.EnterCard(rank), CountAdvisor::Result::Done);
    EXPECT_EQ(cards.Remaining(), 0);
    EXPECT_EQ(cards.Used(), 52);
    EXPECT_TRUE(std::isfinite(cards.TrueCount()));
    for (int rank = 1; rank <= CountAdvisor::RankCount; ++rank)
        EXPECT_EQ(ShareText(cards.Share(rank)), "0.00 %");
    EXPECT_EQ(cards.EnterCard(5), CountAdvisor::Result::RankEmpty);
    EXPECT_EQ(cards.Used(), 52);
}

TEST(CountAdvisorTest, AnEmptyRankIsRefusedAndChangesNothing)
{
    CountAdvisor advisor(1);
    for (int i = 0; i < 4; ++i)
        advisor.EnterCard(1);
    const Snapshot before(advisor);
    EXPECT_EQ(advisor.EnterCard(1), CountAdvisor::Result::RankEmpty);
    EXPECT_TRUE(Snapshot(advisor) == before);
}

TEST(CountAdvisorTest, AdviceByRoundedCount)
{
    const struct
    {
        long long from, to;
        const char* text;
    } bands[] = {
        {-40, -15, "逃げてーーー！早くーーー！！"},
        {-14, -10, "勝負する価値なし！＾－＾"},
        {-9, -5, "ミニマムベットだよ・・・"},
        {-4, 2, "様子見だよ・・・慌てない！"},
        {3, 4, "流れが・・・来てる？"},
        {5, 9, "ベットアップタイミング！"},
        {10, 14, "ここで攻めずにいつ攻める！"},
        {15, 19, "専用ストラテジーモード発動！！！"},
        {20, 40, "暴れ馬ベット！ディーラーのオープン次第で専用ストラテジを使い分けろ！"},
    };
    for (const auto& band : bands) {
        for (long long n : {band.from, band.to})
            EXPECT_EQ(ShiftJisToUtf8(AdviceText(n)), band.text) << n;
    }
}

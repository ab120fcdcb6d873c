// The graph window's plain rules: listing, finding and naming kept graphs, the summary table's
// rows and the thinning of long lines.

#include "results/ui/GraphRules.h"

#include "common/eucsjis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

std::string J(const char* utf8)
{
    return Utf8ToShiftJis(utf8);
}

// A summary as a run of a million rounds writes it.
const char* const SummaryA = "試行回数：1000000 合計IN：11277950.00 合計OUT：11198830.00 "
                             "ペイアウト：99.30%(フラット:99.30%) 平均ベット：11.28";
const char* const SummaryB =
    "最大ベット：40.00 最大損失時残高：920210.00 最大ドローダウン：7.98% 最大連勝数：20 "
    "最大連敗数：20 勝ち：431811回(43.18%) 負け：480748回(48.07%) 引分け：87441回(8.74%) "
    "BJ回数：47674回(4.77 %) バースト回数：162325回(16.23 %) ダブル回数：95670回(9.57 %) "
    "スプリット回数：24776回(2.48 %) サレンダー回数：0回(0.00 %) "
    "ディーラーBJ回数：47696回(4.77 %) ディーラーバースト回数：231321回(23.13 %)";

} // namespace

TEST(GraphRules, KeptGraphNamesFromTheFolderListing)
{
    const std::vector<std::string> files = {
        "/i/Graph/first_Graph_Flat.txt",        "/i/Graph/202405060708_TmpGraph.txt",
        "/i/Graph/casino_Graph_Log.txt",        "/i/Graph/notes.txt",
        "/i/Graph/" + J("残高_Graph_Flat.txt"), "/i/Graph/odd_Graph.txt"};
    // Only "_Graph_Flat" and "_Graph_Log" are taken off.
    const std::vector<std::string> expected = {"first", "casino", J("残高"), "odd_Graph"};
    EXPECT_EQ(KeptGraphNames(files), expected);
    EXPECT_TRUE(KeptGraphNames({}).empty());
}

TEST(GraphRules, FindingTheFileOfAnItem)
{
    const std::vector<std::string> files = {
        "/i/Graph/ab_Graph_Flat.txt", "/i/Graph/a_Graph_Log.txt", "/i/Graph/a_Graph_Flat.txt"};
    EXPECT_EQ(FindGraphFile(files, "a"), "/i/Graph/a_Graph_Log.txt");
    EXPECT_EQ(FindGraphFile(files, "ab"), "/i/Graph/ab_Graph_Flat.txt");
    // Only the exact item: deleting "b" must never find "ab".
    EXPECT_EQ(FindGraphFile(files, "b"), "");
    EXPECT_EQ(FindGraphFile({"/i/Graph/mytest_Graph_Flat.txt"}, "test"), "");
    EXPECT_EQ(FindGraphFile(files, "c"), "");

    EXPECT_EQ(FlatSeriesTitle("/i/Graph/a_Graph_Flat.txt"), J("フラットベット"));
    EXPECT_EQ(FlatSeriesTitle("/i/Graph/a_Graph_Log.txt"), J("インターカジノログ"));
    EXPECT_EQ(FlatSeriesTitle(""), "");
    EXPECT_TRUE(IsTempGraph("/i/Graph/202405060708_TmpGraph.txt"));
    EXPECT_FALSE(IsTempGraph("/i/_TmpGraph/a_Graph_Flat.txt"));
}

TEST(GraphRules, GraphNames)
{
    struct Case
    {
        std::string name;
        bool refused;
    };
    const Case cases[] = {
        {"run1", false},
        {"a\\b", true},
        {"a/b", true},
        {"a:b", true},
        {"a*b", true},
        {"a?b", true},
        {"a\"b", true},
        {"a<b", true},
        {"a>b", true},
        {"a|b", true},
        {"a.b", true},
        {"it's", false},
        {J("ソ表"), false}, // second bytes 0x5C are no backslash
        {J("グラフ　１"), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HasForbiddenCharacter(c.name), c.refused) << c.name;
    EXPECT_EQ(ForbiddenCharacterMessage(), J("\\/:*?\"<'>|.は禁止文字です"));

    EXPECT_EQ(TrimBlanks("  a b\t\r\n"), "a b");
    EXPECT_EQ(TrimBlanks(J("　a　")), J("　a　")); // the full-width blank stays
}

TEST(GraphRules, SummaryTableRows)
{
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"試行回数", "1000000"},
        {"合計IN", "11277950.00"},
        {"合計OUT", "11198830.00"},
        {"ペイアウト", "99.30%(フラット:99.30%)"},
        {"平均ベット", "11.28"},
        {"最大ベット", "40.00"},
        {"最大損失時残高", "920210.00"},
        {"最大ドローダウン", "7.98%"},
        {"最大連勝数", "20"},
        {"最大連敗数", "20"},
        {"勝ち", "431811回(43.18%)"},
        {"負け", "480748回(48.07%)"},
        {"引分け", "87441回(8.74%)"},
        {"BJ回数", "47674回(4.77%)"},
        {"バースト回数", "162325回(16.23%)"},
        {"ダブル回数", "95670回(9.57%)"},
        {"スプリット回数", "24776回(2.48%)"},
        {"サレンダー回数", "0回(0.00%)"},
        {"ディーラーBJ回数", "47696回(4.77%)"},
        {"ディーラーバースト回数", "231321回(23.13%)"},
    };
    const auto rows = SummaryRows(SummaryText(J(SummaryA), J(SummaryB)));
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(ShiftJisToUtf8(rows[i].first), expected[i].first) << i;
        EXPECT_EQ(ShiftJisToUtf8(rows[i].second), expected[i].second) << i;
    }

    EXPECT_EQ(SummaryText("", ""), "");
    EXPECT_TRUE(SummaryRows("").empty());
    // Brackets standing alone are skipped; a piece without a colon is a label alone; a
    // colon with blanks around it still splits.
    const auto odd = SummaryRows(J("【 ラベル 】 名前: 値"));
    ASSERT_EQ(odd.size(), 2u);
    EXPECT_EQ(odd[0], std::make_pair(J("ラベル"), std::string()));
    EXPECT_EQ(odd[1], std::make_pair(J("名前"), J("値")));
}

TEST(GraphRules, LongLinesAreThinnedPerColumn)
{
    std::vector<std::pair<long long, long long>> points;
    for (long long i = 0; i < 10; ++i)
        points.emplace_back(i, -i);
    const std::vector<std::size_t> all = DrawnPointIndices(points, false, 4);
    EXPECT_EQ(all, (std::vector<std::size_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));

    // A million rounds: a wave with a deep low and a high peak somewhere inside.
    points.clear();
    const std::size_t count = 1000001;
    for (std::size_t i = 0; i < count; ++i)
        points.emplace_back(1000000 + static_cast<long long>(i % 1000),
                            1000000 - static_cast<long long>(i % 777));
    points[123457].first = 5;
    points[876543].first = 9000000;
    for (const bool flat : {false, true}) {
        const std::vector<std::size_t> drawn = DrawnPointIndices(points, flat, 2000);
        EXPECT_LE(drawn.size(), 4002u);
        EXPECT_GE(drawn.size(), 2000u);
        EXPECT_EQ(drawn.front(), 0u);
        EXPECT_EQ(drawn.back(), count - 1);
        EXPECT_TRUE(std::adjacent_find(drawn.begin(), drawn.end(), std::greater_equal<>()) ==
                    drawn.end());
        const auto value = [&](std::size_t i) { return flat ? points[i].second : points[i].first; };
        long long low = value(0), high = value(0), drawnLow = low, drawnHigh = high;
        for (std::size_t i = 0; i < count; ++i) {
            low = std::min(low, value(i));
            high = std::max(high, value(i));
        }
        for (const std::size_t i : drawn) {
            drawnLow = std::min(drawnLow, value(i));
            drawnHigh = std::max(drawnHigh, value(i));
        }
        EXPECT_EQ(drawnLow, low);
        EXPECT_EQ(drawnHigh, high);
    }
}

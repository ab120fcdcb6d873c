#include "engine/card.h"
#include "engine/hand_total.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The total after dealing the values one by one onto an empty hand.
std::string TotalAfter(const std::vector<int>& values)
{
    Total total;
    for (const int v : values)
        total = AddCardToTotal(total, v);
    return total.Text();
}

} // namespace

TEST(HandTotal, TwoCardTotals)
{
    const struct
    {
        int a, b;
        const char* expected;
    } cases[] = {
        {10, 6, "16"},         {AceValue, 10, "21"},  {10, AceValue, "21"},
        {AceValue, 6, "7/17"}, {5, AceValue, "6/16"}, {AceValue, AceValue, "2/12"},
        {9, 2, "11"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TwoCardTotal(c.a, c.b).Text(), c.expected) << c.a << "," << c.b;
}

TEST(HandTotal, AddingCardsFollowsSoftAndHardRules)
{
    const struct
    {
        std::vector<int> values;
        const char* expected;
    } cases[] = {
        {{AceValue}, "1/11"},
        {{7}, "7"},
        {{AceValue, 6, 5}, "12"},
        {{AceValue, 5, 5}, "21"},
        {{AceValue, AceValue, 9}, "21"},
        {{AceValue, AceValue, AceValue}, "3/13"},
        {{10, 6, AceValue}, "17"},
        {{9, 2, AceValue}, "12"},
        {{AceValue, 5, AceValue}, "7/17"},
        {{10, 10, 5}, "25"},
        {{5, AceValue}, "6/16"},
    };
    for (const auto& c : cases) {
        std::string label;
        for (const int v : c.values)
            label += std::to_string(v) + " ";
        EXPECT_EQ(TotalAfter(c.values), c.expected) << label;
    }
}

TEST(HandTotal, TextsReadBack)
{
    for (const char* text : {"0", "12", "7/17", "21", "25"}) {
        Total total;
        ASSERT_TRUE(ParseTotal(text, total)) << text;
        EXPECT_EQ(total.Text(), text);
    }
    Total total;
    for (const char* bad : {"", "x", "7/", "/17", "7/17/27", "12a"})
        EXPECT_FALSE(ParseTotal(bad, total)) << bad;
}

TEST(Card, CodesAndValues)
{
    EXPECT_EQ(CardCode(Card(0, 1)), "D1");
    EXPECT_EQ(CardCode(Card(3, 13)), "H13");
    EXPECT_EQ(CardCode(Card(1, 10)), "S10");
    for (const char* code : {"D1", "S9", "C10", "H13"})
        EXPECT_EQ(CardCode(ParseCardCode(code)), code);
    for (const char* bad : {"", "D", "X5", "D0", "D14", "D01", "d5", "D1x"})
        EXPECT_FALSE(ParseCardCode(bad).IsCard()) << bad;
    EXPECT_EQ(CardValue(ParseCardCode("S1")), AceValue);
    EXPECT_EQ(CardValue(ParseCardCode("C9")), 9);
    EXPECT_EQ(CardValue(ParseCardCode("H12")), 10);
}

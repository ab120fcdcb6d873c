// The condition dialog's rules without a window: the condition text of its rows, where the
// rows end, the check of a typed value, the order of a value list and the value files.

#include "LedgerFixture.h"

#include "ledger/ledger_settings.h"
#include "ledger/search_condition.h"

#include "common/eucsjis.h"
#include "common/fileio.h"

#include <cerrno>

namespace {

std::string S(const char* utf8)
{
    return Utf8ToShiftJis(utf8);
}

std::vector<std::string> S(std::initializer_list<const char*> utf8)
{
    std::vector<std::string> texts;
    for (const char* text : utf8)
        texts.push_back(S(text));
    return texts;
}

// The connector joins this row to the one below it. The label 終了 makes this row the last, and an
// empty text leaves any row but the fifth without an end.
ConditionRow Row(const char* item, const char* type, const char* comparison, const char* value,
                 const char* connector)
{
    return {S(item), S(type), S(comparison), S(value), S(connector)};
}

} // namespace

// Ties the three ways of naming an item together: value file number, report key and table entry. A
// new search item needs a matching key in the value index and comparisons for its type.
TEST(SearchConditionTest, EveryItemReadsTheValueFileOfItsOwnKey)
{
    ASSERT_EQ(SearchItems().size(), 20u);
    for (const SearchItem& item : SearchItems()) {
        SCOPED_TRACE(item.valueFile);
        EXPECT_EQ(ValueIndexKey(item.valueFile), item.key);
        // Compares addresses, so a second entry with the same key further down the table fails
        // here, as does a lookup that misses.
        EXPECT_EQ(FindSearchItem(item.key), &item);
        EXPECT_FALSE(ComparisonsFor(item.type).empty());
    }
    // A start time belongs to a report but cannot be searched for, so the lookup gives null.
    EXPECT_EQ(FindSearchItem(S("開始時刻")), nullptr);
}

TEST(SearchConditionTest, RowsBecomeQuotedComparisonsJoinedByTheirConnectors)
{
    // The dialog's labels carry more than the condition text may hold: より大きい（＞） has to come out as
    // a bare >, and かつ（AND） as AND.
    ConditionRows rows;
    rows[0] = Row("収支", "数値", "より大きい（＞）", "0", "かつ（AND）");
    rows[1] = Row("プレー場所", "文字", "等しい（＝）", "本店", "終了");
    ASSERT_EQ(UsedConditionRows(rows), 2);
    EXPECT_EQ(BuildSearchCondition(rows, 2), S("\"収支,数値,>,0\",AND,\"プレー場所,文字,=,本店\""));

    // Turning the end label of the second row into OR opens the condition again, so the rows below
    // count. The fifth row has no connector to end with; its value ends the condition.
    rows[1].connector = S("または（OR）");
    rows[2] = Row("開始日付年月日", "日付", "以上（＞＝）", "2009/01/15", "かつ（AND）");
    rows[3] = Row("備考", "文字列", "ワイルド", "*負け*", "または（OR）");
    rows[4] = Row("ペイアウト", "数値", "以下（＜＝）", "95.5", "");
    ASSERT_EQ(UsedConditionRows(rows), 5);
    EXPECT_EQ(BuildSearchCondition(rows, 5),
              S("\"収支,数値,>,0\",AND,\"プレー場所,文字,=,本店\",OR,"
                "\"開始日付年月日,日付,>=,2009/01/15\",AND,\"備考,文字列,*,*負け*\",OR,"
                "\"ペイアウト,数値,<=,95.5\""));
}

TEST(SearchConditionTest, TheConditionEndsAtTheFirstEndOrAfterAFilledFifthRow)
{
    const struct
    {
        // Connectors of the first four rows; the fifth can end the condition only through its
        // value, which lastValue holds.
        std::array<const char*, 4> connectors;
        const char* lastValue;
        int rows;
    } cases[] = {
        {{"終了", "", "", ""}, "", 1},
        {{"かつ（AND）", "または（OR）", "終了", "終了"}, "", 3},
        {{"かつ（AND）", "かつ（AND）", "かつ（AND）", "または（OR）"}, "5", 5},
        // No end: a fifth row without a value, or a row without a connector before the end.
        {{"かつ（AND）", "かつ（AND）", "かつ（AND）", "または（OR）"}, "", 0},
        {{"", "", "", ""}, "", 0},
        {{"かつ（AND）", "", "終了", ""}, "", 0},
    };
    for (const auto& c : cases) {
        ConditionRows rows;
        for (std::size_t i = 0; i < c.connectors.size(); ++i)
            rows[i].connector = S(c.connectors[i]);
        rows[4].value = c.lastValue;
        EXPECT_EQ(UsedConditionRows(rows), c.rows) << c.connectors[0] << " " << c.connectors[1];
    }
}

TEST(SearchConditionTest, TypedValuesAreCheckedByTheFormOfTheirItem)
{
    const char* const number = "」の条件値は半角数値で入力してください";
    const char* const date = "」の条件値は日付（yyyy/mm/dd）で入力してください";
    const char* const time = "」の条件値は時間（hh:mm）で入力してください";
    const char* const quote = "条件値に \" と , は使用できません";
    const struct
    {
        const char* item;
        const char* typed;
        const char* value; // accepted when the message is empty
        // Empty for an accepted value. Otherwise the whole message, and the checked value must
        // then be empty too.
        std::string message;
    } cases[] = {
        {"収支", " -500 ", "-500", ""},
        {"ペイアウト", "95.25", "95.25", ""},
        {"収支", "1000円", "", std::string("「収支") + number},
        {"収支", "1e3", "", std::string("「収支") + number},
        {"収支", "", "", "「収支」の条件値を入力してください"},
        {"開始日付年月日", "2009/1/5", "2009/01/05", ""},
        {"開始日付年月日", "2009/02/29", "", std::string("「開始日付年月日") + date},
        {"開始日付年月日", "20090115", "", std::string("「開始日付年月日") + date},
        {"開始日付年月日", "2009/01/15 10:00", "", std::string("「開始日付年月日") + date},
        {"プレー時間", "2:30", "02:30", ""},
        {"プレー時間", "26:30", "26:30", ""},
        {"プレー時間", "2:75", "", std::string("「プレー時間") + time},
        {"プレー時間", "2009/01/15", "", std::string("「プレー時間") + time},
        {"プレー場所", " 本店 ", "本店", ""},
        {"プレー場所", "本店,支店", "", quote},
        {"ボーナス種別", "\"初回\"", "", quote},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " " + c.typed);
        const SearchItem* item = FindSearchItem(S(c.item));
        ASSERT_NE(item, nullptr);
        // An accepted value comes back in its stored form rather than as typed: blanks are cut
        // from the ends, 2009/1/5 becomes 2009/01/05 and 2:30 becomes 02:30.
        const CheckedValue checked = CheckConditionValue(*item, S(c.typed));
        EXPECT_EQ(ShiftJisToUtf8(checked.problem), c.message);
        EXPECT_EQ(checked.value, c.message.empty() ? S(c.value) : "");
    }
}

TEST(SearchConditionTest, ValueListsPutNumbersInOrderBeforeTextsInByteOrder)
{
    // By bytes 10 would stand before 2, as a number it follows. The text order is that of
    // Shift-JIS bytes: Casino starts with 0x43, 支店 with 0x8E, 本店 with 0x96 and half-width ﾏｶｵ with
    // 0xCF.
    const struct
    {
        std::vector<std::string> values;
        std::vector<std::string> sorted;
    } cases[] = {
        {{"10", "1号店", "2"}, {"2", "10", "1号店"}},
        {{"-500", "1000", "0", "-1200", "250"}, {"-1200", "-500", "0", "250", "1000"}},
        {{"95.50", "100.00", "9.5"}, {"9.5", "95.50", "100.00"}},
        // Equal amounts keep their file order; "円" and "%" are read as CompareNumericText does.
        {{"1.0", "1", S("1円")}, {"1.0", "1", S("1円")}},
        {S({"本店", "10", "ﾏｶｵ", "支店", "-3", "Casino"}),
         S({"-3", "10", "Casino", "支店", "本店", "ﾏｶｵ"})},
    };
    for (const auto& c : cases) {
        std::vector<std::string> values = c.values;
        SortConditionValues(values);
        EXPECT_EQ(values, c.sorted);
    }
}

TEST_F(LedgerTest, ValueListsComeSortedFromTheirFileAndAMissingFileIsAFileError)
{
    const SearchItem& place = *FindSearchItem(S("プレー場所"));
    try {
        ReadConditionValues(place);
        // Reached when the read returns normally; without it a missing exception would let the
        // test pass.
        ADD_FAILURE() << "no error for a missing value file";
    } catch (const FileError& error) {
        EXPECT_EQ(error.error, ENOENT);
        EXPECT_EQ(error.path, ValueIndexPath(3));
    }
    // The blank line is dropped on reading. 10 is the only number and comes first; 2号店 is a text,
    // and its first byte 0x32 sorts before that of 本店.
    WriteWholeFile(ValueIndexPath(3), S("本店\r\n\r\n2号店\r\n10\r\n"));
    EXPECT_EQ(ReadConditionValues(place), S({"10", "2号店", "本店"}));
}

TEST(SearchConditionTest, APatternFitsTheDialogOnlyWithItsOwnChoices)
{
    // A complete one-row pattern that fits. Each damage below changes a single text of a copy, so
    // a refusal can come from that text alone.
    SearchPattern good;
    good.texts[PatternItemIndex(0)] = S("収支");
    good.texts[PatternTypeIndex(0)] = S("数値");
    good.texts[PatternComparisonIndex(0)] = S("以上（＞＝）");
    good.texts[PatternValueIndex(0)] = "100";
    good.texts[PatternConnectorIndex(0)] = S("終了");
    EXPECT_TRUE(PatternFitsDialog(good));
    // A pattern with no rows filled in is accepted as well.
    EXPECT_TRUE(PatternFitsDialog(SearchPattern{}));

    const struct
    {
        int index;
        const char* text;
    } damages[] = {
        {PatternItemIndex(0), "開始時刻"},       // no searchable item
        {PatternTypeIndex(0), "文字"},           // not the item's type
        {PatternComparisonIndex(0), "ワイルド"}, // not offered for numbers
        {PatternConnectorIndex(0), "AND"},       // a stored form, not a label
        {PatternTypeIndex(1), "数値"},           // a type without an item
    };
    for (const auto& damage : damages) {
        SearchPattern pattern = good;
        pattern.texts[static_cast<std::size_t>(damage.index)] = S(damage.text);
        EXPECT_FALSE(PatternFitsDialog(pattern)) << damage.index << " " << damage.text;
    }
}

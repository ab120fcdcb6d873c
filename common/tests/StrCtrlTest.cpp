// Positions, case, fields of separated lines, the line buffer and path texts.

#include "common/strctrl.h"
#include "common/eucsjis.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Double-byte characters whose second byte looks like ASCII: ア = 83 41 ("A"),
// ヂ = 83 61 ("a"), 表 = 95 5C ("\"), ソ = 83 5C.
const std::string& A_KATA = SJIS("ア");
const std::string& DI_KATA = SJIS("ヂ");
const std::string& HYOU = SJIS("表");

TEST(PosFrom, FindsOnCharacterBoundariesOnly)
{
    const struct
    {
        int start;
        std::string text;
        std::string sub;
        int expected;
    } cases[] = {
        {1, "abcabc", "bc", 2},    {3, "abcabc", "bc", 5},          {6, "abcabc", "c", 6},
        {7, "abcabc", "c", 0},                                // start beyond the text
        {0, "abcabc", "a", 0},                                // start before the text
        {1, "abcabc", "", 0},                                 // nothing to find
        {1, "", "a", 0},           {1, A_KATA + "A", "A", 3}, // not the second byte of ア
        {2, A_KATA + "A", "A", 3}, // not even when the search starts on it
        {1, HYOU + "\\", "\\", 3}, // not the second byte of 表
        {1, HYOU, "\\", 0},        {1, "x" + HYOU + HYOU, HYOU, 2}, {1, "a,b", ",", 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PosFrom(c.start, c.text, c.sub), c.expected) << c.text << " / " << c.sub;
}

TEST(TextPieces, LeftRightMidAndSpaces)
{
    EXPECT_EQ(LeftStr("abc", 2), "ab");
    EXPECT_EQ(LeftStr("abc", 5), "abc");
    EXPECT_EQ(LeftStr("abc", 0), "");
    EXPECT_EQ(LeftStr("abc", -1), "");
    EXPECT_EQ(RightStr("abc", 2), "bc");
    EXPECT_EQ(RightStr("abc", 5), "abc");
    EXPECT_EQ(RightStr("abc", -1), "");
    EXPECT_EQ(MidStr("abcdef", 2, 3), "bcd");
    EXPECT_EQ(MidStr("abcdef", 5, 9), "ef");
    EXPECT_EQ(MidStr("abcdef", 0, 2), "ab");
    EXPECT_EQ(MidStr("abcdef", 7, 1), "");
    EXPECT_EQ(MidStr("abcdef", 2, 0), "");
    EXPECT_EQ(Spaces(3), "   ");
    EXPECT_EQ(Spaces(0), "");
    EXPECT_EQ(Spaces(-2), "");
}

TEST(TextCase, ChangesAsciiLettersAndLeavesDoubleByteCharactersAlone)
{
    const std::string halfWidth = "\xB1\xB2"; // ｱｲ
    EXPECT_EQ(UpperCase("abC1z" + DI_KATA + "a" + halfWidth), "ABC1Z" + DI_KATA + "A" + halfWidth);
    EXPECT_EQ(LowerCase("ABc" + A_KATA + "A"), "abc" + A_KATA + "a");
    EXPECT_EQ(UpperCase(SJIS("ａｂ")), SJIS("ａｂ"));
    EXPECT_EQ(UpperCase(""), "");
}

TEST(ReplaceText, ReplacesEveryOccurrenceOnCharacterBoundaries)
{
    EXPECT_EQ(ReplaceText("a.00b.00", ".00", ""), "ab");
    EXPECT_EQ(ReplaceText("aaa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(ReplaceText("aAa", "a", "x"), "xAx");
    EXPECT_EQ(ReplaceText("aAa", "a", "x", true), "xxx");
    EXPECT_EQ(ReplaceText("<br>x<BR>", "<BR>", " ", true), " x ");
    EXPECT_EQ(ReplaceText("abc", "", "x"), "abc");
    EXPECT_EQ(ReplaceText(A_KATA + "A", "A", "B"), A_KATA + "B");
    EXPECT_EQ(ReplaceText(DI_KATA + "a", "A", "B", true), DI_KATA + "B");
    EXPECT_EQ(ReplaceText(HYOU + "\\" + HYOU, "\\", "/"), HYOU + "/" + HYOU);
    EXPECT_EQ(ReplaceText(SJIS("1000円"), SJIS("円"), ""), "1000");
}

TEST(NameValueLines, SplitAtTheFirstEquals)
{
    const std::vector<std::string> lines = {"key=value=more", "novalue", "=x", "k="};
    EXPECT_EQ(NameOfLine(lines, 0), "key");
    EXPECT_EQ(ValueOfLine(lines, 0), "value=more");
    EXPECT_EQ(NameOfLine(lines, 1), "");
    EXPECT_EQ(ValueOfLine(lines, 1), "novalue");
    EXPECT_EQ(NameOfLine(lines, 2), "");
    EXPECT_EQ(ValueOfLine(lines, 2), "x");
    EXPECT_EQ(ValueOfLine(lines, 3), "");
    EXPECT_EQ(ValueOfLine(lines, 4), "");
    EXPECT_EQ(NameOfLine(lines, -1), "");
}

TEST(GetField, FieldsCountFromOneAndQuotedFieldsKeepTheirQuotes)
{
    const struct
    {
        std::string line;
        int n;
        std::string expected;
    } cases[] = {
        {"a,b,c", 1, "a"},
        {"a,b,c", 3, "c"},
        {"a,,c", 2, ""},
        {"a,b", 3, ""},
        {"a,b", 0, ""},
        {"a,b", -1, ""},
        {"a,b,", 3, ""},
        {"\"x,y\",z", 1, "x,y"},
        {"\"x,y\",z", 2, "z"},
        {"\"a\"\"\",x", 1, "a\"\""}, // a quote pair inside stays a pair
        {"\"a\"\"\",x", 2, "x"},
        {"\"abc\"", 1, "abc"}, // the closing quote at the end of the line
        {"\"abc", 1, "abc"},   // no closing quote
        {"a,\"b\"", 2, "b"},
        {"\"\"", 1, ""},
        {"\"", 1, ""},
        {"\",x\"\"", 1, ",x\""},           // starts with the separator: runs to the quote pair
        {"\"a\"\"b\",c", 1, "a\"\"b\",c"}, // quotes before the closing one unbalance it
        {"\"a\"b,c", 1, "a\"b,c"},
        {"x\"y,z", 1, "x\"y"}, // a quote inside an unquoted field is text
        {"1&2&3", 2, "2"},
    };
    for (const auto& c : cases) {
        const std::string separator = c.line.find('&') != std::string::npos ? "&" : ",";
        EXPECT_EQ(GetField(c.line, separator, c.n), c.expected) << c.line << " #" << c.n;
    }
}

TEST(NextField, StepsOverOneByteOfALongerSeparator)
{
    const std::string& colon = SJIS("："); // 81 46
    const std::string line = SJIS("試行回数：100");
    int pos = 1;
    EXPECT_EQ(NextField(line, colon, pos), SJIS("試行回数"));
    EXPECT_EQ(pos, 10);
    EXPECT_EQ(NextField(line, colon, pos), "F100"); // "F" (46) is the second byte of "："
    EXPECT_EQ(pos, static_cast<int>(line.size()) + 1);
    EXPECT_EQ(NextField(line, colon, pos), "");
    EXPECT_EQ(pos, static_cast<int>(line.size()) + 1);
}

TEST(SplitFields, CountsFieldsAndSizesTheArray)
{
    const struct
    {
        std::string line;
        std::vector<std::string> expected;
    } cases[] = {
        {"a,b,", {"a", "b", ""}},    {",", {"", ""}},       {"a", {"a"}},
        {"\"x,y\",z", {"x,y", "z"}}, {"\"a\",", {"a", ""}}, {"1,\"2,3\",,4", {"1", "2,3", "", "4"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> fields = {"old", "old", "old", "old", "old", "old"};
        EXPECT_EQ(SplitFields(c.line, 0, 0, ",", fields), static_cast<int>(c.expected.size()));
        EXPECT_EQ(fields, c.expected) << c.line;
    }
}

TEST(SplitFields, EmptyLineLeavesTheArrayAlone)
{
    std::vector<std::string> fields = {"keep", "these"};
    EXPECT_EQ(SplitFields("", 0, 0, ",", fields), 0);
    EXPECT_EQ(fields, (std::vector<std::string>{"keep", "these"}));
}

TEST(SplitFields, StartIndexAndLimit)
{
    std::vector<std::string> fields = {"p"};
    EXPECT_EQ(SplitFields("a,b", 0, 1, ",", fields), 2);
    EXPECT_EQ(fields, (std::vector<std::string>{"p", "a", "b"}));

    fields = {"p", "q"};
    EXPECT_EQ(SplitFields("a", 3, 1, ",", fields), 1);
    EXPECT_EQ(fields, (std::vector<std::string>{"p", "a", "", ""}));

    fields = {"x", "x", "x", "x", "x", "x"};
    EXPECT_EQ(SplitFields("a,b,c", 2, 0, ",", fields), 2);
    EXPECT_EQ(fields, (std::vector<std::string>{"a", "b"}));

    fields = {"x", "x", "x", "x", "x", "x"};
    EXPECT_EQ(SplitFields("a", 3, 0, ",", fields), 1);
    EXPECT_EQ(fields, (std::vector<std::string>{"a", "", ""})); // padding never shrinks
}

TEST(AppendField, QuotesForCommasAndDropsACutCharacter)
{
    const std::string cut = HYOU.substr(0, 1);
    const struct
    {
        std::string line;
        std::string value;
        std::string separator;
        bool append;
        std::string expected;
    } cases[] = {
        {"a", "b", ",", true, "a,b"},
        {"a", "b,c", ",", true, "a,\"b,c\""},
        {"a", "b,c", "&", true, "a&b,c"},
        {"", "b", "&", true, "&b"},
        {"a", "b", "&", false, "b"},
        {"a", "x" + cut, "&", true, "a&x"},
        {"a", "x" + HYOU, "&", true, "a&x" + HYOU},          // the second byte 5C is no lead byte
        {"a", cut + cut + cut, "&", true, "a&" + cut + cut}, // 95 95 is a character
        {"a", "y," + cut, ",", true, "a,\"y," + cut + "\""}, // quoted: ends with a quote
    };
    for (const auto& c : cases)
        EXPECT_EQ(AppendField(c.line, c.value, c.separator, c.append), c.expected) << c.value;
    EXPECT_EQ(QuoteIfComma("a,b"), "\"a,b\"");
    EXPECT_EQ(QuoteIfComma("ab"), "ab");
}

TEST(LineBuffer, PlainModeCollectsPiecesAndLines)
{
    LineBuffer buffer;
    buffer.Init(0, '\0');
    EXPECT_EQ(buffer.capacity(), 4096u);
    EXPECT_FALSE(buffer.separated());
    buffer.Append("Content-Type: x");
    buffer.AppendLine("");
    buffer.AppendLine("a,b");
    EXPECT_EQ(buffer.length(), 22u);
    EXPECT_EQ(buffer.Finish(), "Content-Type: x\r\na,b\r\n");
    EXPECT_EQ(buffer.length(), 0u);
    EXPECT_EQ(buffer.capacity(), 0u);
}

TEST(LineBuffer, SeparatedModeQuotesAndDropsTheLastSeparator)
{
    LineBuffer buffer;
    buffer.Init(8, ',');
    EXPECT_TRUE(buffer.separated());
    for (const char* piece : {"a", "b,c", "\"d,e\"", ""})
        buffer.Append(piece);
    EXPECT_EQ(buffer.Finish(), "a,\"b,c\",\"d,e\",");

    buffer.Init(8, '&');
    buffer.Append("x,y");
    buffer.Append("z");
    EXPECT_EQ(buffer.Finish(), "x,y&z");

    buffer.Init(8, ',');
    EXPECT_EQ(buffer.Finish(), "");
}

TEST(LineBuffer, GrowsToTwiceItsCapacityPlusTheBytesNeeded)
{
    LineBuffer buffer;
    buffer.Init(4, '\0');
    buffer.Append("abc");
    EXPECT_EQ(buffer.capacity(), 4u);
    buffer.Append(std::string(100, 'x'));
    EXPECT_EQ(buffer.capacity(), 4u * 2 + 100);
    EXPECT_EQ(buffer.Finish(), "abc" + std::string(100, 'x'));
}

TEST(PathText, SlashesNamesAndExtensions)
{
    EXPECT_EQ(AddBackslash(""), "");
    EXPECT_EQ(AddBackslash("a"), "a/");
    EXPECT_EQ(AddBackslash("a/"), "a/");
    EXPECT_EQ(AddBackslash(HYOU), HYOU + "/"); // ends in a double-byte character (95 5C)
    EXPECT_EQ(RemoveBackslash("a/"), "a");
    EXPECT_EQ(RemoveBackslash("a//"), "a/");
    EXPECT_EQ(RemoveBackslash("a"), "a");
    EXPECT_EQ(RemoveBackslash(HYOU), HYOU);
    EXPECT_EQ(RemoveBackslash(""), "");

    const std::string path = "/opt/" + HYOU + ".d/" + HYOU + "x.Txt";
    EXPECT_EQ(ExtractDirPart(path), "/opt/" + HYOU + ".d/");
    EXPECT_EQ(ExtractNamePart(path), HYOU + "x.Txt");
    EXPECT_EQ(ExtractDirPart("name.txt"), "");
    EXPECT_EQ(ExtractNamePart("name.txt"), "name.txt");
    EXPECT_EQ(ExtractNamePart("dir/"), "");
    EXPECT_EQ(ExtUpper(path), "TXT");
    EXPECT_EQ(ExtLower(path), "txt");
    EXPECT_EQ(ExtUpper("a.tar.Gz"), "GZ");
    EXPECT_EQ(ExtUpper("dir.d/name"), ""); // the dot of a folder is no extension
    EXPECT_EQ(ExtLower("name."), "");

    EXPECT_EQ(StripPrefixNoCase("C:Sound/x", "c:sound/"), "x");
    EXPECT_EQ(StripPrefixNoCase("abc", "abd"), "abc");
    EXPECT_EQ(StripPrefixNoCase("abc", ""), "abc");
    EXPECT_EQ(StripPrefixNoCase("ab", "abc"), "ab");
}

} // namespace

// Values written as text, hexadecimal form, and the ledger's comparisons.

#include "common/textvalues.h"
#include "common/conversion_error.h"
#include "common/eucsjis.h"
#include "common/hexcode.h"
#include "common/textcompare.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

TEST(BoolText, TrueIsTheUpperCasedWordTrue)
{
    for (const char* text : {"True", "TRUE", "true", "tRuE"})
        EXPECT_TRUE(IsTrueText(text)) << text;
    for (const char* text : {"", "False", "1", "yes", " TRUE", "TRUE "})
        EXPECT_FALSE(IsTrueText(text)) << text;
    EXPECT_EQ(BoolText(true), "True");
    EXPECT_EQ(BoolText(false), "False");
    EXPECT_TRUE(IsTrueText(BoolText(true)));
}

TEST(RoundHalfAway, HalvesGoAwayFromZero)
{
    const struct
    {
        double x;
        long long expected;
    } cases[] = {
        {0.5, 1},
        {1.5, 2},
        {2.5, 3},
        {0.49, 0},
        {-0.5, -1},
        {-2.5, -3},
        {-0.49, 0},
        {66.66, 67},
        {-1e30, std::numeric_limits<long long>::min()},
        {1e30, std::numeric_limits<long long>::max()},
        {-9223372036854775808.0, std::numeric_limits<long long>::min()},
        // The largest double below 2^63 is whole and stays as it is.
        {9223372036854774784.0, 9223372036854774784LL},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoundHalfAway(c.x), c.expected) << c.x;
}

TEST(CheckNumberText, ResultCodes)
{
    const struct
    {
        const char* text;
        const char* allowed;
        Currency minimum;
        Currency maximum;
        int expected;
    } cases[] = {
        {"", "", 0, 0, 0},      // no range: empty passes
        {"", "", 1, 99999, -9}, // with a range it must convert
        {"1.5", "", 0, 0, -7},  // no point allowed
        {"5-", "-", 0, 0, -8},  // minus after a digit
        {"100000", "", 1, 99999, -6},
        {"99999", "", 1, 99999, 0},
        {"1", "", 1, 99999, 0},
        {"0", "", 1, 99999, -6},
        {"-5", "", -10, 10, -8}, // no minus allowed
        {"-5", "-", -10, 10, 0},
        {"1.5", ".", 1, 2, 0},
        {"1..5", ".", 0, 0, -7},
        {"-1.5", "*", -2, 0, 0}, // "*" allows both
        {"-1.5", "*-", -2, 0, 0},
        {"1a", "", 0, 0, -9},
        {" 1", "", 0, 0, -9},
        {"--5", "-", 0, 0, 0}, // the bytes pass; nothing converts them
        {"--5", "-", -10, 10, -9},
        {".", ".", 1, 2, -9},
        {"1.00005", ".", 0, 1, -6}, // the fifth place rounds to 1.0001
        {"1.00004", ".", 0, 1, 0},
        {"2.5", ".", Currency::FromUnits(25001), 3, -6},
        // Digits alone are read as they are checked, up to 14 of them; more go through the
        // full conversion, which refuses a value beyond the range.
        {"0010", "", 10, 10, 0},
        {"00000000000000", "", 1, 99999, -6},
        {"99999999999999", "", 1, 99999999999999LL, 0},
        {"99999999999999", "", 1, 99999999999998LL, -6},
        {"100000000000000", "", 1, 100000000000000LL, 0},
        {"100000000000000", "", 1, 99999999999999LL, -6},
        {"99999999999999999999", "", 1, 99999, -9},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckNumberText(c.text, c.allowed, c.minimum, c.maximum), c.expected)
            << '"' << c.text << "\" allowed " << c.allowed;
}

TEST(Currency, ParsesFixedPointWithFourPlaces)
{
    EXPECT_EQ(Currency::FromText("12.3456")->units, 123456);
    EXPECT_EQ(Currency::FromText("-0.5")->units, -5000);
    EXPECT_EQ(Currency::FromText("+7")->units, 70000);
    EXPECT_EQ(Currency::FromText(".5")->units, 5000);
    EXPECT_EQ(Currency::FromText("5.")->units, 50000);
    EXPECT_EQ(Currency::FromText("0.99995")->units, 10000);
    EXPECT_EQ(Currency::FromText("922337203685476")->units, 9223372036854760000);
    for (const char* bad : {"", "-", ".", "1e3", "1,000", "1 ", "--1", "99999999999999999"})
        EXPECT_FALSE(Currency::FromText(bad)) << bad;
}

TEST(TextToFloatDef, WholeTextMustBeADecimalNumber)
{
    const struct
    {
        const char* text;
        long double expected;
    } cases[] = {
        {"1.5", 1.5L},   {"  2", 2},  {"-3e2", -300}, {"+.5", 0.5L}, {"5.", 5},
        {"1E-2", 0.01L}, {"007", 7},  {"1,5", -1},    {"abc", -1},   {"", -1},
        {"1e", -1},      {"inf", -1}, {"nan", -1},    {"0x10", -1},  {"2 ", -1},
        {"1e99999", -1}, {"--1", -1}, {".", -1},      {"\t1", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextToFloatDef(c.text, -1), c.expected) << '"' << c.text << '"';
}

TEST(Timestamps, FourteenDigitsMakeADateAndTime)
{
    const DateTime value = TimestampToDateTime("20090115123456");
    EXPECT_EQ(value, (DateTime{2009, 1, 15, 12, 34, 56, 0}));
    EXPECT_EQ(TimestampToDateTime("20000229235959"), (DateTime{2000, 2, 29, 23, 59, 59, 0}));

    for (const char* bad :
         {"", "2009011512345", "200901151234567", "2009011512345x", "20090230000000",
          "20090115240000", "20091315000000", "2009/01/15 12:34:56", "00000101000000"}) {
        EXPECT_THROW(TimestampToDateTime(bad), ConversionError) << bad;
        DateTime untouched{1, 2, 3, 4, 5, 6, 7};
        EXPECT_FALSE(TryTimestampToDateTime(bad, untouched)) << bad;
        EXPECT_EQ(untouched, (DateTime{1, 2, 3, 4, 5, 6, 7}));
    }
    DateTime result;
    EXPECT_TRUE(TryTimestampToDateTime("20231231000010", result));
    EXPECT_EQ(result, (DateTime{2023, 12, 31, 0, 0, 10, 0}));
}

TEST(TextToDateTime, DatesTimesAndBoth)
{
    EXPECT_EQ(TextToDateTime("2009/01/15"), (DateTime{2009, 1, 15, 0, 0, 0, 0}));
    EXPECT_EQ(TextToDateTime("2009/1/5 9:05"), (DateTime{2009, 1, 5, 9, 5, 0, 0}));
    EXPECT_EQ(TextToDateTime(" 2009/01/15  23:59:59 "), (DateTime{2009, 1, 15, 23, 59, 59, 0}));
    EXPECT_EQ(TextToDateTime("02:30"), (DateTime{1899, 12, 30, 2, 30, 0, 0}));
    for (const char* bad : {"", "2009-01-15", "2009/13/01", "2009/02/29", "24:00", "9:60",
                            "09/01/15", "2009/01/15x", "2009/01/15 9", "12:00 2009/01/15"})
        EXPECT_THROW(TextToDateTime(bad), ConversionError) << bad;
}

TEST(CardTextValue, RankWithoutTheSuitLetters)
{
    EXPECT_EQ(CardTextValue("D13"), 13);
    EXPECT_EQ(CardTextValue("H10"), 10);
    EXPECT_EQ(CardTextValue("S1"), 1);
    EXPECT_EQ(CardTextValue("C7"), 7);
    EXPECT_EQ(CardTextValue("12"), 12);
    for (const char* bad : {"", "D", "X1", "d1", "H1 0", "H1.5"})
        EXPECT_THROW(CardTextValue(bad), ConversionError) << bad;
}

TEST(FormatRecordLine, PercentagesRoundHalfAwayAndPayoutHasNoDecimals)
{
    const struct
    {
        int games, wins, losses, ties;
        double staked, returned;
        float payout;
        const char* utf8;
    } cases[] = {
        {10, 4, 5, 1, 1000, 950, 95.0f, "10戦 4勝(40 %) 5敗(50 %) 1分(10 %) ペイアウト：95 %"},
        {3, 1, 2, 0, 300, 15, 5.0f, "3戦 1勝(33 %) 2敗(67 %) 0分(0 %) ペイアウト： 5 %"},
        {8, 1, 7, 0, 800, 1000, 125.0f, "8戦 1勝(13 %) 7敗(88 %) 0分(0 %) ペイアウト：125 %"},
        // No division by zero: nothing played or staked reads as 0 %.
        {0, 0, 0, 0, 0, 0, 0.0f, "0戦 0勝(0 %) 0敗(0 %) 0分(0 %) ペイアウト： 0 %"},
        {2, 0, 0, 2, 0, 0, 0.0f, "2戦 0勝(0 %) 0敗(0 %) 2分(100 %) ペイアウト： 0 %"},
    };
    for (const auto& c : cases) {
        float payout = -1;
        std::string text;
        FormatRecordLine(c.games, c.wins, c.losses, c.ties, c.staked, c.returned, payout, text);
        EXPECT_EQ(text, Utf8ToShiftJis(c.utf8));
        EXPECT_FLOAT_EQ(payout, c.payout);
    }
}

TEST(HexCode, TwoUpperCaseDigitsPerByte)
{
    EXPECT_EQ(HexEncode("abc"), "616263");
    EXPECT_EQ(HexDecode("616263"), "abc");
    EXPECT_EQ(HexDecode("6162637"), "abc"); // the odd digit is ignored
    EXPECT_EQ(HexDecode("6a6B"), "jk");
    EXPECT_EQ(HexEncode(""), "");
    EXPECT_EQ(HexDecode("7"), "");
    EXPECT_EQ(HexEncode(SJIS("表")), "955C");

    std::string every;
    for (int byte = 0; byte < 256; ++byte)
        every += static_cast<char>(byte);
    EXPECT_EQ(HexDecode(HexEncode(every)), every);

    for (const char* bad : {"6G", "G6", "61 2", "0x", "61-1"})
        EXPECT_THROW(HexDecode(bad), ConversionError) << bad;
}

TEST(CompareNumericText, AmountsAsNumbersOtherTextAsBytes)
{
    const struct
    {
        std::string a;
        std::string b;
        int expected;
    } cases[] = {
        {SJIS("1000円"), SJIS("200円"), 1},
        {"-5", "3", -1},
        {"10%", "10 %", 0},
        {SJIS(" 50 円"), "50", 0},
        {"2.50", "2.5", 0},
        {"abc", "abd", -1},
        {"1,000", "200", -1}, // no number: byte order
        {"x", "1", 1},
        {SJIS("本店"), "abc", 1}, // bytes compare unsigned
        {"", "", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CompareNumericText(c.a, c.b), c.expected) << c.a << " vs " << c.b;
        EXPECT_EQ(CompareNumericText(c.b, c.a), -c.expected) << c.b << " vs " << c.a;
    }
    const std::vector<std::string> lines = {"30", "4", "100"};
    EXPECT_EQ(CompareNumericText(lines, 0, 1), 1);
    EXPECT_EQ(CompareNumericText(lines, 1, 2), -1);
    EXPECT_EQ(CompareNumericText(lines, 2, 2), 0);
}

TEST(FailsCondition, TrueWhenTheValueDoesNotSatisfyTheCondition)
{
    const struct
    {
        const char* type;
        const char* op;
        const char* condition;
        const char* value;
        bool fails;
    } cases[] = {
        {"数値", ">", "5", "10", false},
        {"数値", "<", "5", "10", true},
        {"数値", "=", "10", "10.0", false},
        {"数値", "<>", "10", "10.0", true},
        {"数値", ">=", "10", "10", false},
        {"数値", "<=", "9", "10", true},
        {"数値", ">", "-1", "abc", false}, // a non-number counts 0
        {"数値", "==", "1", "1", true},    // unknown operator
        {"日付", ">", "2009/01/14", "2009/01/15", false},
        {"日付", "<", "2009/01/14", "2009/01/15", true},
        {"日付", "=", "2009/1/5", "2009/01/05", false},
        {"日付", "<=", "02:30", "01:45", false},
        {"日付", "!", "2009/01/14", "2009/01/15", true},
        {"文字", "=", "本店", "本店", false},
        {"文字", "=", "本店", "支店", true},
        {"文字", "<>", "本店", "支店", false},
        {"文字", ">", "a", "b", true}, // only = and <> for text
        {"文字列", "", "*本店*", "新宿<BR>本店", false},
        {"文字列", "=", "宿本", "新宿<BR>本店", false},
        {"文字列", "", "支店", "新宿本店", true},
        {"文字列", "", "*", "anything", true}, // nothing left to look for
        {"金額", "=", "1", "1", true},         // unknown type
    };
    for (const auto& c : cases)
        EXPECT_EQ(FailsCondition(Utf8ToShiftJis(c.type), c.op, Utf8ToShiftJis(c.condition),
                                 Utf8ToShiftJis(c.value)),
                  c.fails)
            << c.type << ' ' << c.value << ' ' << c.op << ' ' << c.condition;
}

TEST(FailsCondition, DateThatDoesNotConvertThrows)
{
    EXPECT_THROW(FailsCondition(SJIS("日付"), "=", "2009/01/15", "abc"), ConversionError);
    EXPECT_THROW(FailsCondition(SJIS("日付"), "=", "", "2009/01/15"), ConversionError);
}

} // namespace

// The code page 932 converter against glibc iconv over the whole code table, with every
// place where Windows differs from iconv or from Python's codec written out.

#include "common/eucsjis.h"
#include "common/dbcs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <iconv.h>

namespace {

// One iconv direction; nullopt when iconv refuses the input or leaves some of it.
class Iconv
{
public:
    Iconv(const char* to, const char* from) : cd_(iconv_open(to, from))
    {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error("iconv cannot convert this pair");
    }
    ~Iconv() { iconv_close(cd_); }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    std::optional<std::string> operator()(std::string_view input)
    {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        std::string in(input);
        std::string out(input.size() * 4 + 8, '\0');
        char* inPtr = in.data();
        char* outPtr = out.data();
        std::size_t inLeft = in.size();
        std::size_t outLeft = out.size();
        if (iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) ||
            inLeft != 0)
            return std::nullopt;
        out.resize(out.size() - outLeft);
        return out;
    }

private:
    iconv_t cd_;
};

std::string Bytes(std::initializer_list<int> values)
{
    std::string text;
    for (int value : values)
        text += static_cast<char>(value);
    return text;
}

std::string Code(std::uint16_t code)
{
    return code < 0x100 ? Bytes({code}) : Bytes({code >> 8, code & 0xFF});
}

std::string Utf8(char32_t c)
{
    std::string text;
    if (c < 0x80) {
        text += static_cast<char>(c);
    } else if (c < 0x800) {
        text += static_cast<char>(0xC0 | (c >> 6));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        text += static_cast<char>(0xE0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (c >> 18));
        text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
    return text;
}

// The single bytes that Windows maps and glibc iconv refuses.
struct Mapping
{
    std::uint16_t code;
    char32_t character;
};
constexpr Mapping kWindowsOnly[] = {
    {0x80, 0x0080}, {0xA0, 0xF8F0}, {0xFD, 0xF8F1}, {0xFE, 0xF8F2}, {0xFF, 0xF8F3},
};

// Characters that glibc iconv writes (JIS-style mappings) but the Windows code page has no
// code for; they pass through unchanged.
constexpr Mapping kIconvOnly[] = {
    {0x8191, 0x00A2}, {0x8192, 0x00A3}, {0x5C, 0x00A5},   {0x81CA, 0x00AC}, {0x815C, 0x2014},
    {0x8161, 0x2016}, {0x7E, 0x203E},   {0x817C, 0x2212}, {0x8160, 0x301C},
};

template <typename Table>
const Mapping* Find(const Table& table, char32_t character)
{
    for (const Mapping& entry : table)
        if (entry.character == character)
            return &entry;
    return nullptr;
}

TEST(Cp932Decode, EveryCodeMatchesIconvExceptTheBytesWindowsAdds)
{
    Iconv iconvDecode("UTF-8", "CP932");
    for (int byte = 0; byte < 256; ++byte) {
        const std::string input = Bytes({byte});
        std::string expected;
        if (cp932::IsLeadByte(static_cast<unsigned char>(byte))) {
            expected = input; // a lead byte at the end stands alone
        } else if (byte == 0x80 || byte == 0xA0 || byte >= 0xFD) {
            const auto* entry = std::find_if(std::begin(kWindowsOnly), std::end(kWindowsOnly),
                                             [byte](const Mapping& m) { return m.code == byte; });
            expected = Utf8(entry->character);
            EXPECT_FALSE(iconvDecode(input)) << byte;
        } else {
            expected = iconvDecode(input).value();
        }
        EXPECT_EQ(ShiftJisToUtf8(input), expected) << "byte " << byte;
    }
    int mapped = 0;
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (!cp932::IsLeadByte(static_cast<unsigned char>(lead)))
            continue;
        for (int trail = 0; trail < 256; ++trail) {
            const std::string input = Bytes({lead, trail});
            std::string expected;
            if (!cp932::IsTrailByte(static_cast<unsigned char>(trail))) {
                // The lead byte stands alone; the next byte is a character of its own.
                expected = Bytes({lead}) + ShiftJisToUtf8(Bytes({trail}));
            } else if (const auto reference = iconvDecode(input)) {
                expected = *reference;
                ++mapped;
            } else {
                expected = input; // a code without a character is copied
            }
            ASSERT_EQ(ShiftJisToUtf8(input), expected) << std::hex << lead << ' ' << trail;
        }
    }
    // JIS X 0208, NEC row 13, NEC-selected and IBM extensions, user-defined area.
    EXPECT_EQ(mapped, 9604);
}

TEST(Cp932Encode, EveryCharacterMatchesIconvExceptTheKnownDifferences)
{
    Iconv iconvEncode("CP932", "UTF-8");
    for (char32_t c = 0; c < 0x10000; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        const std::string input = Utf8(c);
        std::string expected;
        if (const Mapping* windows = Find(kWindowsOnly, c)) {
            EXPECT_FALSE(iconvEncode(input));
            expected = Code(windows->code);
        } else if (const Mapping* iconvOnly = Find(kIconvOnly, c)) {
            EXPECT_EQ(iconvEncode(input), Code(iconvOnly->code));
            expected = input;
        } else {
            expected = iconvEncode(input).value_or(input);
        }
        ASSERT_EQ(Utf8ToShiftJis(input), expected) << "U+" << std::hex << static_cast<int>(c);
    }
    for (char32_t c : {0x10000, 0x1F0CF, 0x20B9F, 0x10FFFF})
        EXPECT_EQ(Utf8ToShiftJis(Utf8(c)), Utf8(c)); // nothing outside the BMP has a code
}

TEST(Cp932Encode, EveryCharacterOfTheCodePageConvertsBack)
{
    for (int code = 0; code < 0x10000; ++code) {
        const std::string input = Code(static_cast<std::uint16_t>(code));
        const bool pair = code >= 0x100;
        if (pair && !(cp932::IsLeadByte(static_cast<unsigned char>(code >> 8)) &&
                      cp932::IsTrailByte(static_cast<unsigned char>(code & 0xFF))))
            continue;
        if (!pair && cp932::IsLeadByte(static_cast<unsigned char>(code)))
            continue;
        const std::string utf8 = ShiftJisToUtf8(input);
        if (utf8 == input)
            continue; // no character
        const std::string back = Utf8ToShiftJis(utf8);
        // A character with several codes comes back as the one Windows writes, which names
        // the same character.
        EXPECT_EQ(ShiftJisToUtf8(back), utf8) << std::hex << code;
        EXPECT_EQ(back.size(), input.size()) << std::hex << code;
    }
}

// Where one character has several codes.
TEST(Cp932Encode, ChoosesTheCodeWindowsWrites)
{
    struct Case
    {
        char32_t character;
        std::uint16_t code;
        std::vector<std::uint16_t> others;
    };
    const Case cases[] = {
        {0x2235, 0x81E6, {0x879A, 0xFA5B}}, // ∵: JIS row 2 first
        {0x2252, 0x81E0, {0x8790}},         // ≒: JIS before NEC row 13
        {0x2261, 0x81DF, {0x8791}},         // ≡
        {0x22A5, 0x81DB, {0x8796}},         // ⊥
        {0xFFE2, 0x81CA, {0xEEF9, 0xFA54}}, // ￢: three codes
        {0x2160, 0x8754, {0xFA4A}},         // Ⅰ: NEC row 13 before IBM
        {0x3231, 0x878A, {0xFA58}},         // ㈱
        {0x2116, 0x8782, {0xFA59}},         // №
        {0x2170, 0xFA40, {0xEEEF}},         // ⅰ: IBM before NEC-selected
        {0x7E8A, 0xFA5C, {0xED40}},         // 纊
        {0x9ED1, 0xFC4B, {0xEEEC}},         // 黑
        {0xFFE4, 0xFA55, {0xEEFA}},         // ￤
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8ToShiftJis(Utf8(c.character)), Code(c.code)) << std::hex << c.code;
        EXPECT_EQ(ShiftJisToUtf8(Code(c.code)), Utf8(c.character)) << std::hex << c.code;
        for (std::uint16_t other : c.others)
            EXPECT_EQ(ShiftJisToUtf8(Code(other)), Utf8(c.character)) << std::hex << other;
    }
}

// Python's own encoder prefers the NEC-selected codes (0xED/0xEE); Windows does not. The
// list is written by tools/cp932/make_table.py.
TEST(Cp932Encode, DiffersFromPythonWherePythonPrefersNecSelectedCodes)
{
    struct Difference
    {
        char32_t character;
        std::uint16_t python;
        std::uint16_t windows;
    };
    const Difference differences[] = {
#include "Cp932PythonDifferences.inc"
    };
    EXPECT_EQ(std::size(differences), 373u);
    for (const Difference& d : differences) {
        const int pythonLead = d.python >> 8;
        EXPECT_TRUE(pythonLead == 0xED || pythonLead == 0xEE) << std::hex << d.python;
        EXPECT_EQ(Utf8ToShiftJis(Utf8(d.character)), Code(d.windows)) << std::hex << d.windows;
        EXPECT_EQ(ShiftJisToUtf8(Code(d.python)), Utf8(d.character)) << std::hex << d.python;
    }
}

TEST(Cp932, FixedPointsOfTheCodePage)
{
    const Mapping cases[] = {
        {0x8140, 0x3000},                                                     // full-width space
        {0x5C, 0x005C},   {0x7E, 0x007E},   {0xA1, 0xFF61},   {0xDF, 0xFF9F}, // katakana
        {0x82A0, 0x3042}, {0x889F, 0x4E9C}, {0x8740, 0x2460},                 // あ 亜 ①
        {0xF040, 0xE000}, {0xF9FC, 0xE757},                                   // user-defined
        {0x80, 0x0080},   {0xA0, 0xF8F0},   {0xFD, 0xF8F1},   {0xFF, 0xF8F3},
    };
    for (const Mapping& m : cases) {
        EXPECT_EQ(ShiftJisToUtf8(Code(m.code)), Utf8(m.character)) << std::hex << m.code;
        EXPECT_EQ(Utf8ToShiftJis(Utf8(m.character)), Code(m.code)) << std::hex << m.code;
    }
}

TEST(Cp932Decode, InvalidInputPassesThroughAndConversionGoesOn)
{
    const struct
    {
        std::string input;
        std::string expected;
    } cases[] = {
        {"a\x82", "a\x82"},                                     // lead byte at the end
        {"\x82 b", "\x82 b"},                                   // lead byte + no trail byte
        {"\x82\x7F", "\x82\x7F"},                               // 0x7F is no trail byte
        {"\x82\xFD", "\x82\xEF\xA3\xB1"},                       // 0xFD is a character of its own
        {"\x85\x40\x82\xA0", "\x85\x40\xE3\x81\x82"},           // unmapped pair, then あ
        {"\xEB\x40x", "\xEB\x40x"},                             // unmapped lead row
        {"\x82\x82\xA0", "\xEF\xBD\x82\xEF\xA3\xB0"},           // ｂ then 0xA0
        {std::string("\x82\0z", 3), std::string("\x82\0z", 3)}, // NUL after a lead byte
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShiftJisToUtf8(c.input), c.expected) << c.input;
}

TEST(Cp932Encode, InvalidUtf8AndCharactersWithoutCodePassThrough)
{
    const std::string a = "\x82\xA0"; // あ
    const struct
    {
        std::string input;
        std::string expected;
    } cases[] = {
        {"\x80", "\x80"},                                 // lone continuation
        {"\xE3\x81", "\xE3\x81"},                         // cut at the end
        {"\xE3\x81\x41\xE3\x81\x82", "\xE3\x81\x41" + a}, // cut, then "A" and あ
        {"\xC0\xAF", "\xC0\xAF"},                         // overlong "/"
        {"\xE0\x80\xAF", "\xE0\x80\xAF"},                 // overlong "/"
        {"\xED\xA0\x80", "\xED\xA0\x80"},                 // high surrogate
        {"\xED\xBF\xBF\xE3\x81\x82", "\xED\xBF\xBF" + a}, // low surrogate, then あ
        {"\xF4\x90\x80\x80", "\xF4\x90\x80\x80"},         // above U+10FFFF
        {"\xFE\xFF", "\xFE\xFF"},                         // no UTF-8 bytes
        {"\xF0\x9F\x82\xA1", "\xF0\x9F\x82\xA1"},         // valid, outside the BMP
        {"\xC2\xA5\x31", "\xC2\xA5\x31"},                 // ¥ has no code, then "1"
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8ToShiftJis(c.input), c.expected) << c.input;
}

TEST(Cp932, RandomBytesStayWithinTheOutputBounds)
{
    std::mt19937 random(932);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 2000; ++round) {
        std::string input(static_cast<std::size_t>(byte(random) % 64), '\0');
        for (char& c : input)
            c = static_cast<char>(byte(random));
        EXPECT_LE(ShiftJisToUtf8(input).size(), input.size() * 3);
        EXPECT_LE(Utf8ToShiftJis(input).size(), input.size());
    }
}

TEST(Cp932, MixedTextRoundTrips)
{
    const std::string utf8 = "ブラックジャック 21点！ ｶｰﾄﾞ×2 (A,K) ①②Ⅲ 髙﨑 ～∥－￢ \r\n";
    const std::string cp932 = Utf8ToShiftJis(utf8);
    EXPECT_EQ(ShiftJisToUtf8(cp932), utf8);
    EXPECT_EQ(cp932.substr(0, 4), "\x83\x75\x83\x89"); // ブラ
}

// Names from the system keep characters without a code, and even bytes that are no UTF-8,
// through code page 932 and back.
TEST(Cp932Reversible, AnyBytesComeBackUnchanged)
{
    const std::string cases[] = {
        "",
        "/home/jos\xC3\xA9/caf\xC3\xA9_strategy.txt",                // é
        "/tmp/\xE3\x80\x9C/" + Utf8(0x1F0A1) + Utf8(0x1F600),        // 〜 U+301C, emoji
        Utf8(0xE758) + Utf8(0xF8FF) + Utf8(0xE000),                  // PUA without and with code
        "\xC2\xA5\\\xE2\x80\x94",                                    // ¥ \ — (no codes)
        "\x80\xBF\xC0\xC1\xF5\xFF\xFE",                              // no UTF-8 at all
        "\xE3\x81\xE3\x81\x82\xC0\xAF\xED\xA0\x80\xF4\x90\x80\x80",  // cut, overlong, surrogate
        "\xE6\x88\xA6\xE7\x95\xA5 " + Utf8(0x2460) + "\xEF\xBD\xB6", // 戦略 ① ｶ
        std::string("a\0\xC3\xA9", 4),
    };
    for (const std::string& input : cases)
        EXPECT_EQ(ShiftJisToUtf8Reversible(Utf8ToShiftJisReversible(input)), input) << input;

    std::mt19937 random(9320);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 5000; ++round) {
        std::string input(static_cast<std::size_t>(byte(random) % 48), '\0');
        for (char& c : input)
            c = static_cast<char>(byte(random) | (round % 2 ? 0x80 : 0));
        ASSERT_EQ(ShiftJisToUtf8Reversible(Utf8ToShiftJisReversible(input)), input) << round;
    }

    for (char32_t c = 1; c < 0x110000; c += c < 0x10000 ? 1 : 0x3FF) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        const std::string input = Utf8(c);
        const std::string encoded = Utf8ToShiftJisReversible(input);
        ASSERT_EQ(ShiftJisToUtf8Reversible(encoded), input) << "U+" << std::hex << int(c);
        // A character with a code is written exactly as the plain conversion writes it.
        const std::string plain = Utf8ToShiftJis(input);
        if (plain != input || c < 0x80) {
            ASSERT_EQ(encoded, plain) << "U+" << std::hex << int(c);
        }
    }
}

TEST(Cp932Reversible, EscapesAreUnassignedPairsThatTextFunctionsKeepWhole)
{
    // é is C3 A9: one pair for each byte.
    EXPECT_EQ(Utf8ToShiftJisReversible("caf\xC3\xA9.txt"), "caf\x86\x83\x85\xA9.txt");
    for (int b = 0x80; b <= 0xFF; ++b) {
        const std::string escaped = Utf8ToShiftJisReversible(Bytes({b}));
        ASSERT_EQ(escaped.size(), 2u) << b;
        const auto lead = static_cast<unsigned char>(escaped[0]);
        const auto trail = static_cast<unsigned char>(escaped[1]);
        EXPECT_EQ(lead, b < 0xC0 ? 0x85 : 0x86) << b;
        EXPECT_TRUE(cp932::IsLeadByte(lead) && cp932::IsTrailByte(trail) && trail >= 0x80) << b;
        EXPECT_EQ(cp932::CharLength(escaped, 0), 2u);
        // The plain conversion knows no character there and copies the pair.
        EXPECT_EQ(ShiftJisToUtf8(escaped), escaped) << b;
    }
    // Every code of the code page decodes as the plain conversion decodes it.
    for (int code = 0x80; code < 0x10000; ++code) {
        const std::string input = Code(static_cast<std::uint16_t>(code));
        const std::string utf8 = ShiftJisToUtf8(input);
        if (utf8 != input) {
            ASSERT_EQ(ShiftJisToUtf8Reversible(input), utf8) << std::hex << code;
        }
    }
}

TEST(Cp932, LiteralMacroConvertsOncePerCallSite)
{
    const auto literal = []() -> const std::string& { return SJIS("ブラックジャック"); };
    EXPECT_EQ(literal(), Utf8ToShiftJis("ブラックジャック"));
    EXPECT_EQ(&literal(), &literal());
    EXPECT_EQ(SJIS("表"), "\x95\x5C");
}

} // namespace

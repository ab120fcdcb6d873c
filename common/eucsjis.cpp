#include "common/eucsjis.h"

#include "common/cp932_table.h"
#include "common/dbcs.h"

#include <array>
#include <cstdint>
#include <cstring>

// Both directions work on direct tables built once, on first use, from the generated sorted
// tables: decoding looks a byte or a byte pair up in place, encoding indexes the BMP by
// character. ASCII runs are copied eight bytes at a time.

namespace {

// The UTF-8 bytes of one code page 932 character, padded to four bytes so that the
// conversion loop can store all four and advance by the length. Length 0 marks "no entry".
struct Utf8Piece
{
    std::array<char, 3> bytes{};
    unsigned char length = 0;
};
static_assert(sizeof(Utf8Piece) == 4);

constexpr int kLeadByteCount = 60; // 0x81..0x9F and 0xE0..0xFC

struct DecodeTables
{
    // Every byte that is no lead byte is a character of its own; lead bytes have length 0.
    std::array<Utf8Piece, 256> single{};
    // Index of a lead byte into pair.
    std::array<std::uint8_t, 256> leadIndex{};
    // The character of lead byte + next byte. A valid trail byte without a mapping yields the
    // two bytes themselves; length 0 means the next byte is no trail byte, so the lead byte
    // stands alone.
    std::array<std::array<Utf8Piece, 256>, kLeadByteCount> pair{};
};

struct EncodeTable
{
    // The code of every BMP character (0: none; U+0000 never reaches the table).
    std::array<std::uint16_t, 0x10000> code{};
};

Utf8Piece EncodeUtf8(std::uint16_t c)
{
    Utf8Piece piece;
    if (c < 0x80) {
        piece.bytes[0] = static_cast<char>(c);
        piece.length = 1;
    } else if (c < 0x800) {
        piece.bytes[0] = static_cast<char>(0xC0 | (c >> 6));
        piece.bytes[1] = static_cast<char>(0x80 | (c & 0x3F));
        piece.length = 2;
    } else {
        piece.bytes[0] = static_cast<char>(0xE0 | (c >> 12));
        piece.bytes[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        piece.bytes[2] = static_cast<char>(0x80 | (c & 0x3F));
        piece.length = 3;
    }
    return piece;
}

DecodeTables BuildDecodeTables()
{
    DecodeTables tables;
    int next = 0;
    for (int lead = 0; lead < 256; ++lead) {
        if (!cp932::IsLeadByte(static_cast<unsigned char>(lead)))
            continue;
        tables.leadIndex[lead] = static_cast<std::uint8_t>(next);
        for (int trail = 0; trail < 256; ++trail) {
            if (!cp932::IsTrailByte(static_cast<unsigned char>(trail)))
                continue;
            Utf8Piece& raw = tables.pair[next][trail];
            raw.bytes[0] = static_cast<char>(lead);
            raw.bytes[1] = static_cast<char>(trail);
            raw.length = 2;
        }
        ++next;
    }
    for (const cp932::CodePair& entry : cp932::kDecodeTable) {
        if (entry.first < 0x100)
            tables.single[entry.first] = EncodeUtf8(entry.second);
        else
            tables.pair[tables.leadIndex[entry.first >> 8]][entry.first & 0xFF] =
                EncodeUtf8(entry.second);
    }
    return tables;
}

const DecodeTables& Decoder()
{
    static const DecodeTables tables = BuildDecodeTables();
    return tables;
}

const EncodeTable& Encoder()
{
    static const EncodeTable table = [] {
        EncodeTable built;
        for (const cp932::CodePair& entry : cp932::kEncodeTable)
            built.code[entry.first] = entry.second;
        return built;
    }();
    return table;
}

constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

// Copies the ASCII bytes from p on; returns the first byte that is not ASCII (or end).
inline const unsigned char* CopyAscii(const unsigned char* p, const unsigned char* end, char*& out)
{
    while (end - p >= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        if (word & kHighBits)
            break;
        std::memcpy(out, &word, 8);
        p += 8;
        out += 8;
    }
    while (p < end && *p < 0x80)
        *out++ = static_cast<char>(*p++);
    return p;
}

inline bool IsContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// The escape of the reversible conversions: a byte b (always 0x80 or above) of a character
// without a code, or of invalid UTF-8, becomes a pair with an unassigned lead byte.
constexpr unsigned char kEscapeLow = 0x85;  // b in 0x80..0xBF
constexpr unsigned char kEscapeHigh = 0x86; // b in 0xC0..0xFF

inline void WriteEscaped(const unsigned char* from, std::ptrdiff_t length, char*& out)
{
    for (std::ptrdiff_t i = 0; i < length; ++i) {
        const unsigned char b = from[i];
        *out++ = static_cast<char>(b < 0xC0 ? kEscapeLow : kEscapeHigh);
        *out++ = static_cast<char>(0x80 | (b & 0x3F));
    }
}

// The byte an escape pair at p stands for, or -1 when p starts no escape pair.
inline int EscapedByte(const unsigned char* p, const unsigned char* end)
{
    if ((p[0] != kEscapeLow && p[0] != kEscapeHigh) || end - p < 2 || (p[1] & 0xC0) != 0x80)
        return -1;
    return p[0] == kEscapeLow ? p[1] : p[1] | 0x40;
}

// Code page 932 to UTF-8; with kEscapes an escape pair yields the byte it stands for.
template <bool kEscapes>
std::string Decode(std::string_view text)
{
    const DecodeTables& tables = Decoder();
    // Every input byte yields at most three output bytes; one more byte lets the loop store a
    // whole four-byte piece at the end.
    std::string result(text.size() * 3 + 1, '\0');
    char* out = result.data();
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const end = p + text.size();
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            p = CopyAscii(p, end, out);
            continue;
        }
        if constexpr (kEscapes) {
            if (const int b = EscapedByte(p, end); b >= 0) {
                *out++ = static_cast<char>(b);
                p += 2;
                continue;
            }
        }
        const Utf8Piece* piece = &tables.single[c];
        if (piece->length != 0) {
            ++p;
        } else if (end - p >= 2 && (piece = &tables.pair[tables.leadIndex[c]][p[1]])->length != 0) {
            p += 2;
        } else {
            *out++ = static_cast<char>(c);
            ++p;
            continue;
        }
        std::memcpy(out, piece, sizeof(Utf8Piece));
        out += piece->length;
    }
    result.resize(static_cast<std::size_t>(out - result.data()));
    return result;
}

// UTF-8 to code page 932; with kEscapes every byte that would be copied is escaped instead.
template <bool kEscapes>
std::string Encode(std::string_view text)
{
    const EncodeTable& table = Encoder();
    // No character gets a longer code than its UTF-8 form; an escaped byte takes two.
    std::string result(kEscapes ? text.size() * 2 : text.size(), '\0');
    char* out = result.data();
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const end = p + text.size();
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            p = CopyAscii(p, end, out);
            continue;
        }
        // Decode one UTF-8 character strictly (no overlong forms, no surrogates, nothing
        // above U+10FFFF); length 0 means the byte at p starts no valid character.
        std::ptrdiff_t length = 0;
        std::uint32_t character = 0;
        const std::ptrdiff_t left = end - p;
        if (c >= 0xC2 && c <= 0xDF) {
            if (left >= 2 && IsContinuation(p[1])) {
                character = ((c & 0x1Fu) << 6) | (p[1] & 0x3Fu);
                length = 2;
            }
        } else if (c >= 0xE0 && c <= 0xEF) {
            const unsigned char low = c == 0xE0 ? 0xA0 : 0x80;
            const unsigned char high = c == 0xED ? 0x9F : 0xBF;
            if (left >= 3 && p[1] >= low && p[1] <= high && IsContinuation(p[2])) {
                character = ((c & 0x0Fu) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu);
                length = 3;
            }
        } else if (c >= 0xF0 && c <= 0xF4) {
            const unsigned char low = c == 0xF0 ? 0x90 : 0x80;
            const unsigned char high = c == 0xF4 ? 0x8F : 0xBF;
            if (left >= 4 && p[1] >= low && p[1] <= high && IsContinuation(p[2]) &&
                IsContinuation(p[3])) {
                character = 0x10000; // outside the BMP: no code page 932 code
                length = 4;
            }
        }
        if (length == 0) {
            if constexpr (kEscapes)
                WriteEscaped(p, 1, out);
            else
                *out++ = static_cast<char>(c);
            ++p;
            continue;
        }
        const std::uint16_t code = character < 0x10000 ? table.code[character] : 0;
        if (code == 0) {
            if constexpr (kEscapes) {
                WriteEscaped(p, length, out);
            } else {
                std::memcpy(out, p, static_cast<std::size_t>(length));
                out += length;
            }
        } else if (code < 0x100) {
            *out++ = static_cast<char>(code);
        } else {
            *out++ = static_cast<char>(code >> 8);
            *out++ = static_cast<char>(code & 0xFF);
        }
        p += length;
    }
    result.resize(static_cast<std::size_t>(out - result.data()));
    return result;
}

} // namespace

std::string ShiftJisToUtf8(std::string_view text)
{
    return Decode<false>(text);
}

std::string Utf8ToShiftJis(std::string_view text)
{
    return Encode<false>(text);
}

std::string ShiftJisToUtf8Reversible(std::string_view text)
{
    return Decode<true>(text);
}

std::string Utf8ToShiftJisReversible(std::string_view text)
{
    return Encode<true>(text);
}

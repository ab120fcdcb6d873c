#pragma once

#include <string>
#include <string_view>

// Code page 932 (Windows Shift-JIS) to and from UTF-8, exactly as Windows converts the code
// page: JIS X 0208 with the NEC row 13 and the IBM extensions, the user-defined area
// 0xF040..0xF9FC as U+E000..U+E757, half-width katakana 0xA1..0xDF, and the single bytes
// 0x80 <-> U+0080, 0xA0 <-> U+F8F0, 0xFD..0xFF <-> U+F8F1..U+F8F3. A character with several
// codes is written with the code Windows chooses (U+2235 -> 0x81E6; the NEC code ahead of
// the IBM duplicate; never the NEC-selected 0xED/0xEE copy when another exists).
//
// Nothing fails: a byte sequence that is not valid input, or a character without a mapping,
// is copied to the output byte for byte and conversion goes on with the next character. In
// code page 932 input a lead byte without a valid trail byte is copied alone; a lead byte
// with a valid but unmapped trail byte is copied with it. In UTF-8 input each byte of an
// invalid sequence (overlong forms, surrogates, cut sequences) is copied on its own, and a
// valid character without a code (every one outside the BMP, for instance) whole.
std::string ShiftJisToUtf8(std::string_view text);
std::string Utf8ToShiftJis(std::string_view text);

// The same conversions for names and paths that come from or go to the system (file names,
// folder listings, the installation folder, command-line arguments, file dialogs), which may
// hold characters without a code (é, 〜 U+301C, emoji) or bytes that are no UTF-8 at all.
// Encoding works like Utf8ToShiftJis, except that each byte b of a character without a code,
// or of an invalid sequence, becomes the pair 0x85 (b < 0xC0) or 0x86 (b >= 0xC0) followed by
// 0x80 | (b & 0x3F). Decoding works like ShiftJisToUtf8, except that such a pair yields its
// byte b. So ShiftJisToUtf8Reversible(Utf8ToShiftJisReversible(x)) == x for any bytes x.
// The rows 0x85 and 0x86 have no characters, and their trail bytes here are never ASCII, so
// the pairs never stand for real text and the code page 932 text functions keep them whole.
std::string Utf8ToShiftJisReversible(std::string_view utf8);
std::string ShiftJisToUtf8Reversible(std::string_view cp932);

// A code page 932 literal written readably in UTF-8 source: converted on first use at each
// call site and cached there for the life of the program (thread-safe).
//   const std::string& title = SJIS("ブラックジャック");
#define SJIS(utf8Literal)                                                                          \
    ([]() -> const std::string& {                                                                  \
        static const std::string converted = Utf8ToShiftJis(utf8Literal);                          \
        return converted;                                                                          \
    }())

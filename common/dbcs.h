#pragma once

#include <cstddef>
#include <string_view>

// Byte classes of code page 932. A lead byte starts a double-byte character; a trail byte can
// be its second byte. A lead byte followed by a byte outside the trail range (or by nothing)
// stands alone, and that next byte is a character of its own. "/", ",", "&", "=", ":", ".",
// blank and the double quote are never trail bytes.
namespace cp932 {

constexpr bool IsLeadByte(unsigned char c)
{
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

constexpr bool IsTrailByte(unsigned char c)
{
    return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC);
}

// The length in bytes (1 or 2) of the character that starts at index i (0-based) of text.
constexpr std::size_t CharLength(std::string_view text, std::size_t i)
{
    return IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() &&
                   IsTrailByte(static_cast<unsigned char>(text[i + 1]))
               ? 2
               : 1;
}

enum class ByteKind : unsigned char { Single, Lead, Trail };

// The kind of the byte at index i (0-based), found by scanning text from its start.
constexpr ByteKind ByteKindAt(std::string_view text, std::size_t i)
{
    std::size_t at = 0;
    while (true) {
        const std::size_t length = CharLength(text, at);
        if (at + length > i) {
            if (at < i)
                return ByteKind::Trail;
            return IsLeadByte(static_cast<unsigned char>(text[at])) ? ByteKind::Lead
                                                                    : ByteKind::Single;
        }
        at += length;
    }
}

} // namespace cp932

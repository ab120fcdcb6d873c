#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// One playing card, packed into a byte so that a shoe of eight decks is 416 bytes and can
// be shuffled with plain memory moves. Code 0 is "no card"; 1..52 are the cards in the
// order D1..D13, S1..S13, C1..C13, H1..H13.
class Card
{
public:
    constexpr Card() = default;
    constexpr Card(int suitIndex, int rank)
        : code_(static_cast<std::uint8_t>(1 + suitIndex * 13 + (rank - 1)))
    {}

    static constexpr Card FromCode(std::uint8_t code)
    {
        Card card;
        card.code_ = code;
        return card;
    }

    constexpr std::uint8_t Code() const { return code_; }
    constexpr bool IsCard() const { return code_ >= 1 && code_ <= 52; }
    // 0 diamonds, 1 spades, 2 clubs, 3 hearts.
    constexpr int SuitIndex() const { return (code_ - 1) / 13; }
    // 1 (ace) .. 13 (king).
    constexpr int Rank() const { return (code_ - 1) % 13 + 1; }

    constexpr bool operator==(const Card&) const = default;

private:
    std::uint8_t code_ = 0;
};

// The value used for totals and strategy lookups: 2..9 as the rank, 10 for every
// ten-value card, and AceValue for an ace.
inline constexpr int AceValue = 99;

constexpr int ValueOf(int rank)
{
    if (rank == 1)
        return AceValue;
    return rank >= 10 ? 10 : rank;
}

namespace card_detail {

// ValueOf(Rank()) for every code of a byte, worked out at compile time: a round asks for the
// value of every card it deals, often several times, and a table read is cheaper than the
// division the rank takes.
inline constexpr std::array<std::int8_t, 256> Values = [] {
    std::array<std::int8_t, 256> values{};
    for (int code = 0; code < 256; ++code)
        values[static_cast<std::size_t>(code)] = static_cast<std::int8_t>(
            ValueOf(Card::FromCode(static_cast<std::uint8_t>(code)).Rank()));
    return values;
}();

} // namespace card_detail

constexpr int CardValue(Card card)
{
    return card_detail::Values[card.Code()];
}

// The card's text: suit letter D, S, C or H and the rank, "D1" … "H13".
std::string CardCode(Card card);
void AppendCardCode(std::string& out, Card card);

// Reads a card text; a text that is no card gives Card() (no card).
Card ParseCardCode(std::string_view text);

#pragma once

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

constexpr int CardValue(Card card)
{
    return ValueOf(card.Rank());
}

// The card's text: suit letter D, S, C or H and the rank, "D1" … "H13".
std::string CardCode(Card card);
void AppendCardCode(std::string& out, Card card);

// Reads a card text; a text that is no card gives Card() (no card).
Card ParseCardCode(std::string_view text);

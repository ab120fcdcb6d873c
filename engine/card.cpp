#include "engine/card.h"

namespace {
constexpr char SuitLetters[4] = {'D', 'S', 'C', 'H'};
}

void AppendCardCode(std::string& out, Card card)
{
    if (!card.IsCard())
        return;
    out += SuitLetters[card.SuitIndex()];
    const int rank = card.Rank();
    if (rank >= 10) {
        out += '1';
        out += static_cast<char>('0' + rank - 10);
    } else {
        out += static_cast<char>('0' + rank);
    }
}

std::string CardCode(Card card)
{
    std::string text;
    AppendCardCode(text, card);
    return text;
}

Card ParseCardCode(std::string_view text)
{
    if (text.size() < 2 || text.size() > 3)
        return Card();
    int suit = -1;
    for (int i = 0; i < 4; ++i)
        if (text[0] == SuitLetters[i])
            suit = i;
    if (suit < 0)
        return Card();
    int rank = 0;
    for (const char c : text.substr(1)) {
        if (c < '0' || c > '9')
            return Card();
        rank = rank * 10 + (c - '0');
    }
    if (rank < 1 || rank > 13 || (text.size() == 3 && text[1] == '0'))
        return Card();
    return Card(suit, rank);
}

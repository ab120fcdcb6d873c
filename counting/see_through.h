#pragma once

// The next twelve cards of the shoe as the see-through window shows them. Qt-free.

#include "engine/card.h"

#include <array>
#include <string>

struct Game;

inline constexpr int SeeThroughSlots = 12;

// True between rounds when the next deal builds a new shoe: a new shoe every round, a shoe
// past its penetration point, or no shoe yet. None of the shoe's cards will be dealt then, so
// the window shows none of them until the deal has shuffled its shoe.
bool NextDealShuffles(const Game& e);

// The cards at the shoe's next twelve positions from its index; a position past the end of
// the shoe (or no shoe at all) holds no card, so its slot is cleared rather than showing a
// card that will not be dealt next. When the next deal shuffles, every slot is empty.
std::array<Card, SeeThroughSlots> NextShoeCards(const Game& e);

// A card's name in its slot: the suit letter spelt out, the rank as a number ("ダイヤ12",
// "ハート1"); empty for no card. Code page 932.
std::string SeeThroughCardName(Card card);

#pragma once

// The next twelve cards of the shoe as the see-through window shows them. Qt-free.

#include "engine/card.h"

#include <array>
#include <string>

inline constexpr int SeeThroughSlots = 12;

// The cards at the shoe's next twelve positions from its index; a position past the end of
// the shoe (or no shoe at all) holds no card, so its slot is cleared rather than showing a
// card that will not be dealt next.
std::array<Card, SeeThroughSlots> NextShoeCards();

// A card's name in its slot: the suit letter spelt out, the rank as a number ("ダイヤ12",
// "ハート1"); empty for no card. Code page 932.
std::string SeeThroughCardName(Card card);

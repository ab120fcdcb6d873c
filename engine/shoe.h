#pragma once

#include "engine/card.h"
#include "engine/engine_state.h"

#include <array>
#include <string>
#include <vector>

// The seven dealing modes, in the order of the rules dialog.
enum class RandomMode {
    Fair,        // "完全確率モード"
    Cryptologic, // "クリプトロジックモード"
    Playtech,    // "プレイテックモード"
    Heaven,      // "天国モード"
    SuperHeaven, // "スーパー天国モード"
    Hell,        // "地獄モード"
    SuperHell,   // "スーパー地獄モード"
};
inline constexpr int RandomModeCount = 7;

// The mode's label in code page 932.
const std::string& RandomModeLabel(RandomMode mode);
// Whether the text is one of the seven labels.
bool IsRandomModeLabel(const std::string& label);
// The mode named by a label; a label outside the seven gives the fair mode, so that a shoe
// is always built.
RandomMode RandomModeFromLabel(const std::string& label);

// The five built-in 416-card base orders that a shoe is cut from.
enum class ShoeTable { Normal, Heaven, Hell, SuperHeaven, SuperHell };
const std::array<Card, 416>& BaseOrder(ShoeTable table);

// The base order a mode uses for a shoe, given r (0..30, drawn once per shoe) and the
// run's payout percentage.
ShoeTable ChooseShoeTable(RandomMode mode, int r, float payout);

// Replaces the shoe with a new shuffled one of F_DECK decks (1..8; a deck count outside
// that range is taken as the nearest end of it) and sets its index to 0. Counts are left
// alone: the callers reset them.
void BuildShoe(Game& e);

// True when a new shoe must be built before the next deal; may append the message that
// tells why.
bool NeedsReshuffle(const Game& e, std::vector<std::string>& messages);
// The number of dealt cards past which the shoe is renewed.
int ReshuffleThreshold(int decks);

// Applies one seen card to the game's count fields (CountCard), or three (CountCards).
// The counting itself, for a record that counts.
void CountSeenCard(Game& e, Card card);
void CountSeenCards(Game& e, Card first, Card second, Card third);
// Inline, like the next: a round that counts nothing (CountingOff) makes no call per card.
inline void CountCard(Game& e, Card card)
{
    if (!e.CountingOff)
        CountSeenCard(e, card);
}
// Three cards seen one after the other, counted in that order: the same counts as three
// CountCard calls.
inline void CountCards(Game& e, Card first, Card second, Card third)
{
    if (!e.CountingOff)
        CountSeenCards(e, first, second, third);
}
// Sets the six count fields to 0 (a new shoe).
void ResetCounts(Game& e);

// The next card of the shoe, advancing its index. A shoe that has run out is replaced by a
// new one (counts reset) so that a round never reads past its end.
// Inline: every card of a round comes through here.
inline Card TakeNextCard(Game& e)
{
    if (e.F_CARDTBLIDX >= static_cast<int>(e.F_CARDTBL.size())) [[unlikely]] {
        BuildShoe(e);
        ResetCounts(e);
    }
    return e.F_CARDTBL[static_cast<size_t>(e.F_CARDTBLIDX++)];
}

#pragma once

// What each of the player's hands came to at the end of a round, for the tag the table shows
// beside the hand. Plain code on the engine's record, so that a table round and a round of an
// automatic run are tagged alike.

struct Game;

enum class HandResult : unsigned char { Blackjack, Bust, Win, Lose, Push, Surrender };

// "BLACKJACK", "BUST", "WIN", "LOSE", "PUSH", "SURRENDER".
const char* HandResultText(HandResult result);

// The result of sheet 1..F_HANDTOTAL of a finished round: a surrendered hand, a hand over 21,
// an unsplit two-card 21 (a push against a dealer blackjack), or the hand's total against the
// dealer's as the settlement compares them.
HandResult HandResultOf(Game& e, int sheet);

#pragma once

// One round of blackjack on a game: the deal, drawing, ending hands, splits,
// doubles, the dealer's play, settlement and the round's outcome with its counters. Table
// play and the automatic round share these operations.

#include <string>
#include <string_view>

struct Game;
class RoundEvents;

// Who draws: a player sheet 1..4, or the dealer.
inline constexpr int Dealer = 0;

// Each operation works on the game it is given: the table's, a trainer's, a run's or a
// trial's.

// All five hands emptied to ten slots, indexes 0, sheet 1's and the dealer's totals "0".
void ResetHands(Game& e);
// One hand on sheet 1, stakes and round money "0.00", totals "0", history and banner empty.
void ResetBets(Game& e);

// Four cards from the shoe: sheet 1, dealer, sheet 1, dealer. Counting is the caller's.
void DealRound(Game& e);

// "T,BJ", "P,BJ", "D,BJ" or empty, from the two-card totals of sheet 1 and the dealer;
// counts the blackjacks, sets ResultCode and F_WINJUDGE. Under early surrender a dealer
// blackjack alone is kept secret: F_WINJUDGE is cleared so that the player acts first.
std::string_view CheckBlackjack(Game& e);
// Moves the money of a round that ended on blackjacks; returns the banner.
//
// Without texts (a round whose texts nobody reads, as a bankroll study's trials) a settlement
// and a result write only what decides anything: the judgement's first letter, no banner, and
// a blackjack win's amount as the number it is. Every number is as it would be.
const char* SettleBlackjack(Game& e, bool texts = true);

// One card to the active sheet's hand (who = F_PLAYERSHEETNO) or the dealer's; true when
// the hand reached 21 or more. A hand with nine cards takes no more and counts as finished.
bool DrawCard(Game& e, int who);

// Closes the active hand: "END", or "BURST" over 21, or "SURRENDER"; a soft total becomes
// its high value. Then the next open sheet becomes active (unless the active one is 1).
// Returns true when the player's part of the round is over (the active sheet was 1).
bool EndHand(Game& e, bool surrender);

// Whether a sheet's hand is closed ("END", "SURRENDER" or "BURST" after its last card).
bool IsSheetFinished(Game& e, int sheet);
// The sheet played after the active one ends; hands go from the newest down to sheet 1.
int NextOpenSheet(Game& e);
// Sets F_SPLITFLG: the hand's last two cards are of one rank and another hand is allowed.
void CanSplit(Game& e, int sheet);
// The lowest free sheet of 2, 3 and 4, or 0 when all are in use.
int FreeSheet(Game& e);
// Splits the active hand onto newSheet, which becomes the active sheet. False, with nothing
// changed, when newSheet is not a free sheet of 2..4. Events, when asked for: the new hand's
// stake, the moved card, then each hand's second card as it is counted (the new hand's first).
bool SplitHand(Game& e, int newSheet, RoundEvents* events = nullptr);
// Doubles the active sheet's stake (money only; the caller draws one card and ends it).
void DoubleHand(Game& e);

// The dealer turns the hole card and draws to 17 or more (standing on soft 17); no card is
// drawn when every player hand surrendered or busted. Events, when asked for: the hole card
// turned, each card drawn, and the total the dealer stands on.
void DealerPlay(Game& e, RoundEvents* events = nullptr);

// Compares and pays one sheet; returns its banner.
std::string SettleSheet(Game& e, int sheet, bool texts = true);
// Settles every hand in play.
void SettleRound(Game& e, bool texts = true);

// The round's overall result with counters, streaks and banner (RoundResult), then the
// history, run totals and statistics line (RoundRecord). RoundOutcome does both.
void RoundResult(Game& e, bool texts = true);
void RoundRecord(Game& e);
void RoundOutcome(Game& e);
// RoundRecord's run totals and payout without its history and statistics texts, for rounds
// whose texts nobody reads (a bankroll study's trials): the same numbers, far less work.
void RoundTotals(Game& e);

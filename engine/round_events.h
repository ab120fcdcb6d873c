#pragma once

// What a round shows as it is played, reported in the order it happens: a window animates
// each event as it comes (the engine's record already holds the step it reports), a run or a
// trial asks for none.

#include "engine/card.h"
#include "engine/hand_total.h"

enum class RoundEventKind {
    RoundStarted, // the round's number is counted (F_ExecNo)
    CardDealt,    // a card to a hand: who, slot, card, faceUp, total of the hand so far
    SplitMoved,   // a split: the second card of sheet `who` moved to slot 0 of sheet `slot`
    StakeChanged, // sheet `who` took more money: a double (doubled) or the new hand of a split
    HolePeeked,   // the dealer looks under an ace or a ten up for a blackjack
    HoleTurned,   // the hole card turned face up: card, the dealer's total
    HandClosed,   // sheet `who` takes no more cards: total is what it stands on
    ActiveHand,   // play moves on to sheet `who`
    DealerDone,   // the dealer stands (or draws nothing): total, handsStanding
    HandSettled,  // sheet `who` paid: result, money (the net win shown in chips), banner
    RoundOver,    // the round's result and banner
};

// Why a hand closed.
enum class HandClose {
    Stood,     // the player stood
    Reached21, // a draw made 21: the hand stands by itself
    Bust,      // over 21
    Full,      // nine cards: no slot for another
    Doubled,   // one card after a double
    Surrendered,
    SplitAces, // split aces get one card each
};

struct RoundEvent
{
    RoundEventKind kind = RoundEventKind::RoundStarted;
    int who = 0;  // 0 the dealer, 1..4 a player sheet
    int slot = 0; // CardDealt: the card's slot; SplitMoved: the new sheet
    Card card{};
    bool faceUp = true;
    bool doubled = false;       // CardDealt: the one card of a double, laid sideways; StakeChanged:
                                // the stake of a double
    bool handsStanding = false; // DealerDone: some hand neither busted nor surrendered, so
                                // the dealer played against it
    Total total{};
    HandClose close = HandClose::Stood;
    int result = 0;         // HandSettled, RoundOver: 0 player won, 1 dealer won, 2 tie
    bool blackjack = false; // HandSettled, RoundOver: the round ended on the deal's blackjacks
    bool surrender = false; // HandSettled: the hand was surrendered
    float money = 0.0f;     // HandSettled: the net win, or the half stake a surrender gets back
    const char* banner = "";
};

// Receives a round's events. A window's receiver may animate and wait inside the call: the
// round goes on when it returns.
class RoundEvents
{
public:
    virtual void OnRoundEvent(const RoundEvent& event) = 0;

protected:
    ~RoundEvents() = default;
};

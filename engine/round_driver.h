#pragma once

// One round from the deal to the settlement, on the game it is given: the deal and its
// blackjacks, the player's actions on the active hand, the dealer's play, the settlement and
// the round's record. The table, the trainer, the automatic round and a study's trials all
// play their rounds through it; a window asks for the events and animates them.

#include "engine/engine_state.h"
#include "engine/round.h"
#include "engine/round_events.h"
#include "engine/shoe.h"

// How a round's end is recorded.
enum class RoundRecording {
    // A run's round: the result's counters and streaks, the history and the statistics line.
    Run,
    // The same numbers without the texts nobody reads (a study's trial): the settlement and
    // the result write no banner or judgement numbers, and no history or statistics line.
    Figures,
    // A round played by hand on the table: as a run's, with each opening card counted as it
    // turns face up, a single hand that busted or was surrendered written as such in the
    // history, and a lost hand's stake gone from it.
    Table,
};

// What the active hand may do now. A double or a split that the balance does not cover is
// still offered (the window says why it cannot be done).
struct ActionOffer
{
    bool hit = false;
    bool stand = false;
    bool doubleDown = false;
    bool split = false;
    bool surrender = false;
};

class RoundDriver
{
public:
    RoundDriver(Game& game, RoundRecording recording, RoundEvents* events = nullptr)
        : e_(game), recording_(recording), events_(events),
          quiet_(events == nullptr && recording != RoundRecording::Table)
    {}

    // Counts the round, deals four cards (sheet 1, dealer, sheet 1, dealer) with their totals
    // and counts the three face-up ones, looks for blackjacks and settles a round they end.
    // The shoe and the stake on sheet 1 are the caller's. True when the round is over.
    bool Deal();

    // The player's actions on the active hand; each returns true when the round is over (the
    // dealer has played and every hand is settled). A hand that reaches 21 (by a draw or as
    // a split hand's two cards), busts or fills its nine slots closes by itself, and play
    // moves on to the next hand.
    bool Hit();
    bool Stand();
    // Doubles the stake and draws the one card.
    bool Double();
    // Splits onto the given free sheet (or the lowest free one); a split that is not possible
    // stands instead. Split aces take one card each and close, unless a new pair of aces may
    // be split again: then only that split is left, and any other action stands them all.
    bool Split(int newSheet = 0);
    bool Surrender();

    bool Over() const { return over_; }
    ActionOffer Offered();

private:
    // The steps every round takes are inline below (a run's and a trial's rounds come
    // through them millions of times); what only a shown round, a blackjack or split aces
    // need is out of line.
    void ShowDeal();
    void ShowPeek(bool blackjack);
    bool EndOnBlackjack();
    void ShowCard(int who, int slot, bool doubled);
    bool CloseSplitAces();
    bool CloseActive(bool surrender, HandClose why);
    void ShowClosed(int sheet, HandClose why);
    bool PlayerDone();
    bool SettleShown();
    void RecordEnd();
    void Emit(const RoundEvent& event)
    {
        if (events_ != nullptr)
            events_->OnRoundEvent(event);
    }

    Game& e_;
    RoundRecording recording_;
    RoundEvents* events_;
    bool quiet_; // no events and a run's record: nothing but the game
    bool over_ = false;
    bool splitAces_ = false;      // the hands are split aces; only a re-split is left
    const char* lastBanner_ = ""; // the banner of the last hand settled
};

inline bool RoundDriver::Deal()
{
    Game& e = e_;
    ++e.F_ExecNo;
    if (events_ != nullptr) [[unlikely]]
        Emit({.kind = RoundEventKind::RoundStarted});
    DealRound(e);
    const Card p1 = e.F_P1CARDTBL.CardAt(0);
    const Card up = e.F_DCARDTBL.CardAt(0);
    const Card p2 = e.F_P1CARDTBL.CardAt(1);
    const Card hole = e.F_DCARDTBL.CardAt(1);
    e.F_PTOTALNO = TwoCardTotal(CardValue(p1), CardValue(p2));
    e.F_DTOTALNO = TwoCardTotal(CardValue(up), CardValue(hole));
    if (quiet_) [[likely]]
        CountCards(e, p1, p2, up);
    else
        ShowDeal();
    const bool blackjack = !CheckBlackjack(e).empty();
    if (events_ != nullptr) [[unlikely]]
        ShowPeek(blackjack);
    return blackjack && EndOnBlackjack();
}

[[gnu::always_inline]] inline bool RoundDriver::Hit()
{
    Game& e = e_;
    if (splitAces_) [[unlikely]]
        return CloseSplitAces();
    const int sheet = e.F_PLAYERSHEETNO;
    // A hand of nine cards has no slot for another: it stands.
    if (e.SheetIndex(sheet) >= HandSlots::SlotCount - 1)
        return CloseActive(false, HandClose::Full);
    const int slot = e.SheetIndex(sheet);
    const bool finished = DrawCard(e, sheet);
    if (events_ != nullptr) [[unlikely]]
        ShowCard(sheet, slot, false);
    if (finished) {
        const HandClose why =
            e.SheetTotal(sheet).Final() > 21 ? HandClose::Bust : HandClose::Reached21;
        if (sheet != 1)
            return CloseActive(false, why);
        // The first hand is played last: its 21 or its bust ends the player's part as it is.
        if (events_ != nullptr) [[unlikely]]
            ShowClosed(1, why);
        return PlayerDone();
    }
    if (e.SheetIndex(sheet) >= HandSlots::SlotCount - 1)
        return CloseActive(false, HandClose::Full);
    return false;
}

inline bool RoundDriver::Stand()
{
    if (splitAces_) [[unlikely]]
        return CloseSplitAces();
    return CloseActive(false, HandClose::Stood);
}

inline bool RoundDriver::Double()
{
    Game& e = e_;
    if (splitAces_) [[unlikely]]
        return CloseSplitAces();
    const int sheet = e.F_PLAYERSHEETNO;
    DoubleHand(e);
    if (events_ != nullptr) [[unlikely]]
        Emit({.kind = RoundEventKind::StakeChanged, .who = sheet, .doubled = true});
    const int slot = e.SheetIndex(sheet);
    DrawCard(e, sheet);
    if (events_ != nullptr) [[unlikely]]
        ShowCard(sheet, slot, true);
    return CloseActive(false, HandClose::Doubled);
}

inline bool RoundDriver::Surrender()
{
    if (splitAces_) [[unlikely]]
        return CloseSplitAces();
    return CloseActive(true, HandClose::Surrendered);
}

inline bool RoundDriver::CloseActive(bool surrender, HandClose why)
{
    Game& e = e_;
    const int sheet = e.F_PLAYERSHEETNO;
    const bool playerDone = EndHand(e, surrender);
    if (events_ != nullptr) [[unlikely]]
        ShowClosed(sheet, why);
    if (playerDone)
        return PlayerDone();
    if (events_ != nullptr) [[unlikely]]
        Emit({.kind = RoundEventKind::ActiveHand, .who = e.F_PLAYERSHEETNO});
    // A split hand dealt 21 stands by itself, like a hand drawn to 21.
    if (e.SheetTotal(e.F_PLAYERSHEETNO).Final() == 21) [[unlikely]]
        return CloseActive(false, HandClose::Reached21);
    return false;
}

inline bool RoundDriver::PlayerDone()
{
    Game& e = e_;
    DealerPlay(e, events_);
    if (!quiet_) [[unlikely]]
        return SettleShown();
    const bool texts = recording_ != RoundRecording::Figures;
    SettleRound(e, texts);
    RoundResult(e, texts);
    if (recording_ == RoundRecording::Figures)
        RoundTotals(e);
    else
        RoundRecord(e);
    over_ = true;
    return true;
}

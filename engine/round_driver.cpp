/*
 * Carries out the longer paths of a round: showing the deal, ending it on blackjacks, splitting,
 * and settling hand by hand for a round that is watched or played on the table. The game holds the
 * cards, totals, stakes and ResultCode; the driver keeps only its flags and the last banner, and
 * reports steps through Emit, which drops them when no receiver is set. Split works on the active
 * sheet and either leaves play open or closes hands, which leads through PlayerDone to the dealer
 * and the settlement. Stakes and markers are read before the settling calls, and the record is
 * made before RoundOver goes out.
 */
#include "engine/round_driver.h"

namespace {

bool IsTenOrAce(Card card)
{
    const int value = CardValue(card);
    return value == AceValue || value == 10;
}

// Looks at the active sheet only and needs exactly two cards, so an ace pair that has drawn a
// third card no longer counts.
bool IsPairOfAces(Game& e)
{
    const int sheet = e.F_PLAYERSHEETNO;
    const HandSlots& hand = e.SheetCards(sheet);
    return e.SheetIndex(sheet) == 2 && CardValue(hand.CardAt(0)) == AceValue &&
           CardValue(hand.CardAt(1)) == AceValue;
}

// The active hand is a pair of aces that the rules let split again.
bool AcesMaySplitAgain(Game& e)
{
    return IsPairOfAces(e) && e.F_SPLIT_ACE_RESPLIT && e.F_HANDTOTAL < e.F_SPLIT_MAX &&
           FreeSheet(e) != 0;
}

// A closing marker sits in the slot after the last card: a hand of two cards has it at index 2.
// The range test keeps a full set of slots from being read past its end.
HandMarker LastMarker(Game& e, int sheet)
{
    const int index = e.SheetIndex(sheet);
    return index < HandSlots::SlotCount ? e.SheetCards(sheet).MarkerAt(index) : HandMarker::None;
}

// Returns string literals, so lastBanner_ and the events can hold the pointer after the call.
const char* ResultBanner(int result)
{
    return result == 0 ? "YOU WIN!!" : result == 1 ? "YOU LOSE" : "DRAW";
}

} // namespace

void RoundDriver::ShowDeal()
{
    Game& e = e_;
    const Card p1 = e.F_P1CARDTBL.CardAt(0);
    const Card up = e.F_DCARDTBL.CardAt(0);
    const Card p2 = e.F_P1CARDTBL.CardAt(1);
    const Card hole = e.F_DCARDTBL.CardAt(1);
    // A round played by hand counts each card as it turns face up (player, dealer's up card,
    // player); a run's round counts the three once the deal is complete, the player's first.
    // The counts differ in the last digits: each card is weighted by the decks left.
    const bool asShown = recording_ == RoundRecording::Table;
    if (!asShown)
        CountCards(e, p1, p2, up);
    // The dealer's total on show covers the up card alone. The hole card's event carries the same
    // value, so a window does not give away F_DTOTALNO, which already includes both cards.
    const Total upTotal = AddCardToTotal(Total{}, CardValue(up));
    if (asShown)
        CountCard(e, p1);
    Emit({.kind = RoundEventKind::CardDealt,
          .who = 1,
          .card = p1,
          .total = AddCardToTotal(Total{}, CardValue(p1))});
    if (asShown)
        CountCard(e, up);
    Emit({.kind = RoundEventKind::CardDealt, .who = Dealer, .card = up, .total = upTotal});
    if (asShown)
        CountCard(e, p2);
    Emit({.kind = RoundEventKind::CardDealt,
          .who = 1,
          .slot = 1,
          .card = p2,
          .total = e.F_PTOTALNO});
    Emit({.kind = RoundEventKind::CardDealt,
          .who = Dealer,
          .slot = 1,
          .card = hole,
          .faceUp = false,
          .total = upTotal});
}

// An ace or a ten-valued card is the only up card that can belong to a blackjack, so other up
// cards bring no peek. ActiveHand is held back when the deal ends the round, as sheet 1 then has
// nothing to play.
void RoundDriver::ShowPeek(bool blackjack)
{
    if (e_.F_SURRENDER != 1 && IsTenOrAce(e_.F_DCARDTBL.CardAt(0)))
        Emit({.kind = RoundEventKind::HolePeeked});
    if (!blackjack)
        Emit({.kind = RoundEventKind::ActiveHand, .who = 1});
}

bool RoundDriver::EndOnBlackjack()
{
    Game& e = e_;
    const Card hole = e.F_DCARDTBL.CardAt(1);
    // The deal counted three cards; the hole card joins the count now that it is turned.
    CountCard(e, hole);
    Emit({.kind = RoundEventKind::HoleTurned, .card = hole, .total = e.F_DTOTALNO});
    // Taken before SettleBlackjack moves the money, because the event's win is worked out from it:
    // a stake of 100 reports 150.
    const float stake = e.F_BETSTOTAL.Value();
    lastBanner_ = SettleBlackjack(e, recording_ != RoundRecording::Figures);
    const int result = e.ResultCode;
    if (recording_ == RoundRecording::Table && result == 1)
        e.F_SHEET1BET.Set(0.0f);
    Emit({.kind = RoundEventKind::HandSettled,
          .who = 1,
          .result = result,
          .blackjack = true,
          .money = result == 0 ? 1.5f * stake : 0.0f,
          .banner = lastBanner_});
    RecordEnd();
    Emit({.kind = RoundEventKind::RoundOver,
          .result = result,
          .blackjack = true,
          .banner = lastBanner_});
    over_ = true;
    return true;
}

// The caller takes the slot before drawing, since the draw moves the sheet's index on; the total
// is read here, after the draw.
void RoundDriver::ShowCard(int who, int slot, bool doubled)
{
    Emit({.kind = RoundEventKind::CardDealt,
          .who = who,
          .slot = slot,
          .card = e_.SheetCards(who).CardAt(slot),
          .doubled = doubled,
          .total = e_.SheetTotal(who)});
}

void RoundDriver::ShowClosed(int sheet, HandClose why)
{
    const Total total = e_.SheetTotal(sheet);
    // Callers pass the player's action, not its outcome: a double on 16 that draws a ten arrives
    // as Doubled with 26 and is reported as Bust.
    if ((why == HandClose::Stood || why == HandClose::Doubled) && total.Final() > 21)
        why = HandClose::Bust;
    Emit({.kind = RoundEventKind::HandClosed, .who = sheet, .total = total, .close = why});
}

bool RoundDriver::CloseSplitAces()
{
    // Split aces: every hand closes on its one card.
    Game& e = e_;
    // EndHand closes one hand and moves on to the next, so it is not used here. Marker and total
    // are set for each sheet directly, and PlayerDone follows once for them all.
    for (int sheet = 1; sheet <= e.F_HANDTOTAL; ++sheet) {
        const int index = e.SheetIndex(sheet);
        if (index < HandSlots::SlotCount)
            e.SheetCards(sheet).SetMarker(index, HandMarker::End);
        e.SheetTotal(sheet) = e.SheetTotal(sheet).Closed();
        if (events_ != nullptr)
            ShowClosed(sheet, HandClose::SplitAces);
    }
    return PlayerDone();
}

bool RoundDriver::Split(int newSheet)
{
    Game& e = e_;
    // Must be read before SplitHand, which moves the second card away and deals new ones, so the
    // pair can't be recognised afterwards.
    const bool aces = IsPairOfAces(e);
    if (splitAces_ && !AcesMaySplitAgain(e))
        return CloseSplitAces();
    const int target = newSheet != 0 ? newSheet : FreeSheet(e);
    // A refused split has changed nothing, so the hand can still be closed as a stand.
    if (!SplitHand(e, target, events_))
        return splitAces_ ? CloseSplitAces() : CloseActive(false, HandClose::Stood);
    Emit({.kind = RoundEventKind::ActiveHand, .who = e.F_PLAYERSHEETNO});
    // Only the new active hand is tested for 21 here. The hand it was split from is tested by
    // CloseActive when play reaches it.
    if (!aces)
        return e.SheetTotal(e.F_PLAYERSHEETNO).Final() == 21
                   ? CloseActive(false, HandClose::Reached21)
                   : false;
    // Split aces take one card each; only a new pair of aces may be split again.
    splitAces_ = true;
    // Returning false leaves the round open with splitAces_ set; the next action then either
    // splits this pair or closes every hand.
    if (AcesMaySplitAgain(e))
        return false;
    return CloseSplitAces();
}

ActionOffer RoundDriver::Offered()
{
    ActionOffer offer;
    if (over_)
        return offer;
    Game& e = e_;
    offer.stand = true;
    if (splitAces_) {
        offer.split = AcesMaySplitAgain(e);
        return offer;
    }
    const int sheet = e.F_PLAYERSHEETNO;
    const int cards = e.SheetIndex(sheet);
    const Total total = e.SheetTotal(sheet);
    // With ten slots a hit needs eight cards or fewer, which keeps the last slot free for the
    // closing marker. A hard 21 gets no hit, while a soft total may still draw.
    offer.hit = cards < HandSlots::SlotCount - 1 && (total.IsSoft() || total.low < 21);
    const bool opening = cards == 2;
    offer.doubleDown = opening && (e.F_HANDTOTAL == 1 || e.F_SPLIT_DAS_FLG);
    // Refreshes F_SPLITFLG for this sheet before it is read below, so asking for the offer writes
    // to the game.
    CanSplit(e, sheet);
    offer.split = opening && e.F_SPLITFLG && FreeSheet(e) != 0;
    offer.surrender = opening && e.F_HANDTOTAL == 1 && e.F_SURRENDER != 0;
    return offer;
}

bool RoundDriver::SettleShown()
{
    Game& e = e_;
    for (int sheet = 1; sheet <= e.F_HANDTOTAL; ++sheet) {
        // Stake and marker are kept from before the settlement, as the event needs both and a lost
        // table stake is cleared below. A stake of 100 reports 50 for a surrender, 100 for a win
        // and 0 for a loss or a tie.
        const float stake = e.SheetBet(sheet).Value();
        const bool surrendered = LastMarker(e, sheet) == HandMarker::Surrender;
        SettleSheet(e, sheet, recording_ != RoundRecording::Figures);
        const int result = e.ResultCode;
        // SettleSheet's own banner is a temporary string; lastBanner_ is a bare pointer and takes
        // a literal instead.
        lastBanner_ = surrendered ? "SURRENDER" : ResultBanner(result);
        if (recording_ == RoundRecording::Table && result == 1)
            e.SheetBet(sheet).Set(0.0f);
        Emit({.kind = RoundEventKind::HandSettled,
              .who = sheet,
              .result = result,
              .surrender = surrendered,
              .money = surrendered   ? stake / 2.0f
                       : result == 0 ? stake
                                     : 0.0f,
              .banner = lastBanner_});
    }
    RecordEnd();
    // Comes after RecordEnd so that ResultCode is the round's and no longer the last sheet's. A
    // single hand keeps its own banner, which may be SURRENDER.
    Emit({.kind = RoundEventKind::RoundOver,
          .result = e.ResultCode,
          .banner = e.F_HANDTOTAL == 1 ? lastBanner_ : ResultBanner(e.ResultCode)});
    over_ = true;
    return true;
}

void RoundDriver::RecordEnd()
{
    Game& e = e_;
    switch (recording_) {
    case RoundRecording::Figures:
        RoundResult(e, false);
        RoundTotals(e);
        return;
    case RoundRecording::Run:
        RoundOutcome(e);
        return;
    case RoundRecording::Table:
        break;
    }
    // A single hand's bust or surrender is written as such; the result is the dealer's.
    const HandMarker marker = e.F_HANDTOTAL == 1 ? LastMarker(e, 1) : HandMarker::None;
    const bool bust = marker == HandMarker::Burst;
    if (bust)
        e.F_WINJUDGE = "D," + e.F_DTOTALNO.Text();
    else if (marker == HandMarker::Surrender)
        e.F_WINJUDGE = "D,SURRENDER";
    // The judgement has to be set before this call, which writes the history from it.
    RoundOutcome(e);
    // Overwrites as many leading characters of the history as F_WINJUDGE now has, four for "D,18",
    // so the entry at the front must begin with that text.
    if (bust)
        e.F_HISTORY.replace(0, e.F_WINJUDGE.size(), "B,BURST");
}

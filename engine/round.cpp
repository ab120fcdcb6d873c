#include "engine/round.h"

#include "engine/engine_state.h"
#include "engine/round_events.h"
#include "engine/shoe.h"

#include "common/textvalues.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace {

// The slot after a hand's last card holds its marker. Always inline, like the steps below
// that a round takes for every hand and card: they are a few loads and stores each.
[[gnu::always_inline]] inline HandMarker MarkerOf(Game& e, int sheet)
{
    const int index = e.SheetIndex(sheet);
    if (index >= HandSlots::SlotCount)
        return HandMarker::None;
    return e.SheetCards(sheet).MarkerAt(index);
}

// "P,20", "D,-1" or "T,18" written over the judgement text in place.
[[gnu::always_inline]] inline void SetJudgeText(Game& e, char who, int total, bool texts)
{
    std::string& judge = e.F_WINJUDGE;
    judge.clear();
    judge += who;
    if (!texts)
        return;
    judge += ',';
    AppendDecimal(judge, total);
}

// Compares and pays one sheet; returns its banner.
[[gnu::always_inline]] inline const char* SettleSheetOn(Game& e, int sheet, bool texts)
{
    const float stake = e.SheetBet(sheet).Value();
    if (MarkerOf(e, sheet) == HandMarker::Surrender) {
        e.F_WINJUDGE = "SURRENDER";
        e.ResultCode = 1;
        e.F_REPAYMENT.Set(e.F_REPAYMENT.Value() + stake / 2.0f);
        e.F_BALANCE.Set(e.F_BALANCE.Value() + stake / 2.0f);
        e.F_REPAYMENTPLUS.Set(e.F_REPAYMENTPLUS.Value() - stake / 2.0f);
        return "SURRENDER";
    }

    const int dealerFinal = e.F_DTOTALNO.Final();
    const int playerFinal = e.SheetTotal(sheet).Final();
    const int d = dealerFinal > 21 ? -1 : dealerFinal;
    const int p = playerFinal > 21 ? -1 : playerFinal;
    if (d < p) {
        SetJudgeText(e, 'P', p, texts);
        e.ResultCode = 0;
        e.F_REPAYMENTPLUS.Set(e.F_REPAYMENTPLUS.Value() + stake);
        e.F_REPAYMENT.Set(e.F_REPAYMENT.Value() + 2.0f * stake);
        e.F_BALANCE.Set(e.F_BALANCE.Value() + 2.0f * stake);
        return "YOU WIN!!";
    }
    if (p < d || p == -1) {
        // Both over 21 is a loss for the player as well.
        SetJudgeText(e, 'D', d, texts);
        e.ResultCode = 1;
        e.F_REPAYMENTPLUS.Set(e.F_REPAYMENTPLUS.Value() - stake);
        return "YOU LOSE";
    }
    SetJudgeText(e, 'T', d, texts);
    e.ResultCode = 2;
    e.F_REPAYMENT.Set(e.F_REPAYMENT.Value() + stake);
    e.F_BALANCE.Set(e.F_BALANCE.Value() + stake);
    return "DRAW";
}

} // namespace

void ResetHands(Game& e)
{
    // Each by name rather than in a loop over the five: a few stores each, where the loop
    // calls memset for every hand.
    e.F_DCARDTBL.Reset();
    e.F_P1CARDTBL.Reset();
    e.F_P2CARDTBL.Reset();
    e.F_P3CARDTBL.Reset();
    e.F_P4CARDTBL.Reset();
    e.F_DCARDIDX = e.F_P1CARDIDX = e.F_P2CARDIDX = e.F_P3CARDIDX = e.F_P4CARDIDX = 0;
    e.F_PTOTALNO = Total{};
    e.F_DTOTALNO = Total{};
    e.F_SPLITFLG = false;
}

void ResetBets(Game& e)
{
    e.F_HANDTOTAL = 1;
    e.F_PLAYERSHEETNO = 1;
    e.F_SHEET1BET.Set(0.0f);
    e.F_SHEET2BET.Set(0.0f);
    e.F_SHEET3BET.Set(0.0f);
    e.F_SHEET4BET.Set(0.0f);
    e.F_BETSTOTAL.Set(0.0f);
    e.F_REPAYMENT.Set(0.0f);
    e.F_REPAYMENTPLUS.Set(0.0f);
    e.F_PTOTALNO = e.F_PTOTALNO2 = e.F_PTOTALNO3 = e.F_PTOTALNO4 = e.F_DTOTALNO = Total{};
    e.F_SPLITFLG = false;
    e.F_HISTORY.clear();
    e.F_TELOP.clear();
}

void DealRound(Game& e)
{
    e.F_P1CARDTBL.SetCard(0, TakeNextCard(e));
    e.F_DCARDTBL.SetCard(0, TakeNextCard(e));
    e.F_P1CARDTBL.SetCard(1, TakeNextCard(e));
    e.F_DCARDTBL.SetCard(1, TakeNextCard(e));
    e.F_P1CARDIDX = 2;
    e.F_DCARDIDX = 2;
}

std::string_view CheckBlackjack(Game& e)
{
    const bool player = e.F_PTOTALNO == Total{21, 0};
    const bool dealer = e.F_DTOTALNO == Total{21, 0};
    if (!player && !dealer) {
        e.F_WINJUDGE.clear();
        return {};
    }
    std::string_view result;
    if (player && dealer) {
        result = "T,BJ";
        ++e.F_P_BJ_CNT;
        ++e.F_D_BJ_CNT;
        e.ResultCode = 2;
    } else if (player) {
        result = "P,BJ";
        ++e.F_P_BJ_CNT;
        e.ResultCode = 0;
    } else {
        result = "D,BJ";
        ++e.F_D_BJ_CNT;
        e.ResultCode = 1;
        if (e.F_SURRENDER == 1)
            result = {};
    }
    e.F_WINJUDGE = result;
    return result;
}

const char* SettleBlackjack(Game& e, bool texts)
{
    const float stake = e.F_BETSTOTAL.Value();
    const float balance = e.F_BALANCE.Value();
    switch (e.F_WINJUDGE.empty() ? '\0' : e.F_WINJUDGE[0]) {
    case 'P': {
        // The net win is written short: 15 rather than 15.00, 7.5 rather than 7.50. A round
        // whose texts nobody reads keeps the amount alone when its text would read back as
        // the same number (a whole or half amount well inside single precision).
        const float win = 1.5f * stake;
        if (!texts && std::fabs(win) < 4194304.0f && std::trunc(2.0f * win) == 2.0f * win)
            e.F_REPAYMENTPLUS.Set(win);
        else
            e.F_REPAYMENTPLUS.SetText(ShortMoneyText(win));
        e.F_REPAYMENT.Set(2.5f * stake);
        e.F_BALANCE.Set(balance + 2.5f * stake);
        return "YOU WIN!!";
    }
    case 'D':
        e.F_REPAYMENT.Set(0.0f);
        e.F_REPAYMENTPLUS.Set(-stake);
        return "YOU LOSE";
    case 'T':
        e.F_REPAYMENT.Set(stake);
        e.F_BALANCE.Set(balance + stake);
        return "DRAW";
    default:
        return "";
    }
}

namespace {

// DrawCard's step on the hand it draws to: the dealer's, whose draws in the dealer's play
// need no look-up of a sheet, or a player sheet's.
template <bool ToDealer>
[[gnu::always_inline]] inline bool DrawTo(Game& e, HandSlots& hand, int& index, Total& total)
{
    // Nine cards fill a hand; its tenth slot is kept for the marker.
    if (index >= HandSlots::SlotCount - 1)
        return true;

    const Card card = TakeNextCard(e);
    hand.SetCard(index, card);
    ++index;
    CountCard(e, card);

    total = AddCardToTotal(total, CardValue(card));
    if (total.IsSoft() || total.low < 21)
        return false;
    if (total.low > 21) {
        if constexpr (ToDealer) {
            ++e.F_D_BURST_CNT;
        } else {
            hand.SetMarker(index, HandMarker::Burst);
            ++e.F_P_BURST_CNT;
        }
    }
    return true;
}

} // namespace

bool DrawCard(Game& e, int who)
{
    if (who == Dealer)
        return DrawTo<true>(e, e.F_DCARDTBL, e.F_DCARDIDX, e.F_DTOTALNO);
    return DrawTo<false>(e, e.SheetCards(who), e.SheetIndex(who), e.SheetTotal(who));
}

bool EndHand(Game& e, bool surrender)
{
    const int sheet = e.F_PLAYERSHEETNO;
    HandSlots& hand = e.SheetCards(sheet);
    const int index = std::min(e.SheetIndex(sheet), HandSlots::SlotCount - 1);
    Total& total = e.SheetTotal(sheet);

    const bool alreadyBust = hand.MarkerAt(index) == HandMarker::Burst;
    hand.SetMarker(index, HandMarker::End);
    total = total.Closed();
    if (total.low > 21) {
        hand.SetMarker(index, HandMarker::Burst);
        if (!alreadyBust)
            ++e.F_P_BURST_CNT;
    }
    if (surrender)
        hand.SetMarker(index, HandMarker::Surrender);

    if (sheet == 1)
        return true;
    e.F_PLAYERSHEETNO = NextOpenSheet(e);
    CanSplit(e, e.F_PLAYERSHEETNO);
    return false;
}

bool IsSheetFinished(Game& e, int sheet)
{
    return MarkerOf(e, sheet) != HandMarker::None;
}

int NextOpenSheet(Game& e)
{
    const auto finished = [&e](int sheet) { return MarkerOf(e, sheet) != HandMarker::None; };
    switch (e.F_PLAYERSHEETNO) {
    case 3:
        return finished(2) ? 1 : 2;
    case 4:
        if (!finished(3))
            return 3;
        return finished(2) ? 1 : 2;
    default:
        return 1;
    }
}

void CanSplit(Game& e, int sheet)
{
    e.F_SPLITFLG = false;
    if (sheet < 1 || sheet > 3 || e.F_HANDTOTAL >= e.F_SPLIT_MAX)
        return;
    const int index = e.SheetIndex(sheet);
    if (index < 2)
        return;
    const HandSlots& hand = e.SheetCards(sheet);
    e.F_SPLITFLG = hand.CardAt(index - 2).Rank() == hand.CardAt(index - 1).Rank();
}

int FreeSheet(Game& e)
{
    for (int sheet = 2; sheet <= 4; ++sheet)
        if (e.SheetIndex(sheet) == 0)
            return sheet;
    return 0;
}

bool SplitHand(Game& e, int newSheet, RoundEvents* events)
{
    const int active = e.F_PLAYERSHEETNO;
    // Only onto a free sheet other than the hand's own: a split onto sheet 0 or a sheet in
    // use would take the stake twice from one hand.
    if (newSheet < 2 || newSheet > 4 || newSheet == active || e.SheetIndex(newSheet) != 0)
        return false;
    const float stake = e.SheetBet(active).Value();
    e.F_BALANCE.Set(e.F_BALANCE.Value() - stake);
    e.F_BETSTOTAL.Set(e.F_BETSTOTAL.Value() + stake);
    e.SheetBet(newSheet).Set(stake);
    ++e.F_HANDTOTAL;
    if (events != nullptr)
        events->OnRoundEvent({.kind = RoundEventKind::StakeChanged, .who = newSheet});

    HandSlots& from = e.SheetCards(active);
    HandSlots& to = e.SheetCards(newSheet);
    const Card moved = from.CardAt(1);
    to.SetCard(0, moved);
    from.ClearSlot(1);
    if (events != nullptr)
        events->OnRoundEvent({.kind = RoundEventKind::SplitMoved,
                              .who = active,
                              .slot = newSheet,
                              .card = moved,
                              .total = AddCardToTotal(Total{}, CardValue(moved))});

    const Card forNew = TakeNextCard(e);
    to.SetCard(1, forNew);
    CountCard(e, forNew);
    e.SheetIndex(newSheet) = 2;
    e.SheetTotal(newSheet) = TwoCardTotal(CardValue(to.CardAt(0)), CardValue(forNew));
    if (events != nullptr)
        events->OnRoundEvent({.kind = RoundEventKind::CardDealt,
                              .who = newSheet,
                              .slot = 1,
                              .card = forNew,
                              .total = e.SheetTotal(newSheet)});
    const Card forActive = TakeNextCard(e);
    from.SetCard(1, forActive);
    CountCard(e, forActive);
    e.SheetIndex(active) = 2;
    e.SheetTotal(active) = TwoCardTotal(CardValue(from.CardAt(0)), CardValue(forActive));
    if (events != nullptr)
        events->OnRoundEvent({.kind = RoundEventKind::CardDealt,
                              .who = active,
                              .slot = 1,
                              .card = forActive,
                              .total = e.SheetTotal(active)});
    e.F_PLAYERSHEETNO = newSheet;
    return true;
}

void DoubleHand(Game& e)
{
    MoneyText& bet = e.SheetBet(e.F_PLAYERSHEETNO);
    const float stake = bet.Value();
    e.F_BALANCE.Set(e.F_BALANCE.Value() - stake);
    e.F_BETSTOTAL.Set(e.F_BETSTOTAL.Value() + stake);
    bet.Set(2.0f * stake);
}

namespace {

// The dealer's play, with its events (Shown) or without: one set of steps for both.
template <bool Shown>
void DealerPlayOn(Game& e, RoundEvents* events)
{
    const Card hole = e.F_DCARDTBL.CardAt(1);
    e.F_DTOTALNO = TwoCardTotal(CardValue(e.F_DCARDTBL.CardAt(0)), CardValue(hole));
    CountCard(e, hole);
    if constexpr (Shown)
        events->OnRoundEvent(
            {.kind = RoundEventKind::HoleTurned, .card = hole, .total = e.F_DTOTALNO});

    bool anyHandStanding = false;
    for (int sheet = 1; sheet <= e.F_HANDTOTAL; ++sheet) {
        const HandMarker marker = MarkerOf(e, sheet);
        if (marker != HandMarker::Surrender && marker != HandMarker::Burst)
            anyHandStanding = true;
    }

    while (true) {
        if (e.F_DTOTALNO.Final() > 16) {
            e.F_DTOTALNO = e.F_DTOTALNO.Closed();
            break;
        }
        if (!anyHandStanding || e.F_DCARDIDX >= HandSlots::SlotCount - 1)
            break;
        DrawTo<true>(e, e.F_DCARDTBL, e.F_DCARDIDX, e.F_DTOTALNO);
        if constexpr (Shown)
            events->OnRoundEvent({.kind = RoundEventKind::CardDealt,
                                  .who = Dealer,
                                  .slot = e.F_DCARDIDX - 1,
                                  .card = e.F_DCARDTBL.CardAt(e.F_DCARDIDX - 1),
                                  .total = e.F_DTOTALNO});
    }
    if constexpr (Shown)
        events->OnRoundEvent({.kind = RoundEventKind::DealerDone,
                              .handsStanding = anyHandStanding,
                              .total = e.F_DTOTALNO});
}

} // namespace

void DealerPlay(Game& e, RoundEvents* events)
{
    if (events == nullptr)
        DealerPlayOn<false>(e, nullptr);
    else
        DealerPlayOn<true>(e, events);
}

std::string SettleSheet(Game& e, int sheet, bool texts)
{
    return SettleSheetOn(e, sheet, texts);
}

void SettleRound(Game& e, bool texts)
{
    for (int sheet = 1; sheet <= e.F_HANDTOTAL; ++sheet)
        SettleSheetOn(e, sheet, texts);
}

void RoundResult(Game& e, bool texts)
{
    if (e.F_HANDTOTAL > 1) {
        const float bets = e.F_BETSTOTAL.Value();
        const float repaid = e.F_REPAYMENT.Value();
        if (bets < repaid) {
            e.F_WINJUDGE = "P";
            e.ResultCode = 0;
        } else if (bets > repaid) {
            e.F_WINJUDGE = "D";
            e.ResultCode = 1;
        } else {
            e.F_WINJUDGE = "T";
            e.ResultCode = 2;
        }
    }
    const char first = e.F_WINJUDGE.empty() ? '\0' : e.F_WINJUDGE[0];
    if (first == 'P') {
        ++e.F_PWIN;
        ++e.F_TMP_WIN;
        e.F_TMP_LOSE = 0;
        e.F_WINMAX = std::max(e.F_WINMAX, e.F_TMP_WIN);
        if (texts)
            e.F_TELOP = "YOU WIN!!";
    } else if (first == 'D' || first == 'S') {
        ++e.F_DWIN;
        ++e.F_TMP_LOSE;
        e.F_TMP_WIN = 0;
        e.F_LOSEMAX = std::max(e.F_LOSEMAX, e.F_TMP_LOSE);
        if (texts)
            e.F_TELOP = "YOU LOSE";
    } else if (first == 'T') {
        ++e.F_TIE;
        if (texts)
            e.F_TELOP = "DRAW";
    }
}

void RoundRecord(Game& e)
{
    e.F_HISTORY = e.F_WINJUDGE;
    for (const int count : {e.F_PWIN, e.F_DWIN, e.F_TIE}) {
        e.F_HISTORY += ',';
        AppendDecimal(e.F_HISTORY, count);
    }

    e.F_TOTALIN += e.F_BETSTOTAL.Value();
    e.F_TOTALOUT += e.F_REPAYMENT.Value();

    e.F_PAYOUT = e.F_ALLHISTORY.Set(e.F_PWIN + e.F_DWIN + e.F_TIE, e.F_PWIN, e.F_DWIN, e.F_TIE,
                                    e.F_TOTALIN, e.F_TOTALOUT);
}

void RoundTotals(Game& e)
{
    e.F_TOTALIN += e.F_BETSTOTAL.Value();
    e.F_TOTALOUT += e.F_REPAYMENT.Value();
    // The payout as FormatRecordLine computes it for the statistics line.
    e.F_PAYOUT = e.F_TOTALIN == 0 ? 0.0f : static_cast<float>(e.F_TOTALOUT / e.F_TOTALIN * 100);
}

void RoundOutcome(Game& e)
{
    RoundResult(e);
    RoundRecord(e);
}

// Playing a round by hand: the deal, hit, stand, double down, split, surrender, the dealer's
// turn and the settlement, with the card animations, waits, narration and banner.

#include "table/TCorvellaMain.h"

#include "table/ImageButton.h"
#include "table/TableLayout.h"

#include "counting/count_figures.h"
#include "counting/display/CountingWindows.h"
#include "engine/engine_state.h"
#include "engine/round.h"
#include "engine/shoe.h"
#include "presentation/AnimateCard.h"
#include "presentation/CounterChip.h"
#include "presentation/PeekCorner.h"
#include "presentation/app_state.h"
#include "presentation/sound/SoundPlayers.h"
#include "presentation/sound/sound_settings.h"

#include "common/eucsjis.h"
#include "common/textvalues.h"
#include "common/ui/Dialogs.h"
#include "common/ui/QtText.h"
#include "common/ui/WindowHelpers.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QScopedValueRollback>

#include <algorithm>
#include <cmath>

namespace {

// Banner colours by result code: 0 is a win, 1 a loss, and the switches below treat other values
// as a tie.
const QColor WinColour(255, 0, 0);
const QColor LoseColour(0, 0, 255);
const QColor TieColour(255, 0, 255);

std::string CardFile(Card card)
{
    return BasePath() + "image/" + CardCode(card) + ".bmp";
}

} // namespace

// ---- The deal ----

void TCorvellaMain::ActionDealIMGClick()
{
    // Wait() runs an event loop, so further clicks arrive while this handler is still running;
    // busy_ turns them away. The rollback clears the flag on each way out, the early return for a
    // missing stake included.
    if (game_.F_PLAYMODE != 0 || busy_)
        return;
    const QScopedValueRollback<bool> step(busy_, true);
    Game& e = game_;
    // The rebet has to come before the stake check below, which would otherwise judge the label as
    // the last round left it.
    if (bannerShown_ && e.F_BEFPLAYMODE != 2) {
        Label11_->setText(QStringLiteral("0.00"));
        RebetStake();
        Narrate("chip");
        Wait(1000);
        Label9_->setText(ToQt(FormatMoney(ShownBalance())));
    }
    if (StakeLabelValue() <= 0.0f || e.F_BEFPLAYMODE == 2) {
        MessageBoxCentered(this, SJIS("ベット額が0です"), QMessageBox::Information,
                           QMessageBox::Ok);
        return;
    }

    e.F_PLAYMODE = 1;
    e.F_BEFPLAYMODE = 1;
    // Read before the table is cleared and the stake moves into the round, so that the chips drawn
    // again show the amount that was bet.
    const float stakeShown = StakeLabelValue();
    ClearTable();
    ShowChipStack(betChips_[0], stakeShown);
    MoveStakeIntoRound();
    e.F_SHEET1BET.SetText(e.F_BETSTOTAL.Text());

    std::vector<std::string> messages;
    // Clearing F_CARDTBL builds nothing yet; the empty shoe is the signal for the BuildShoe call
    // further down. With F_SHUFFLE at 1 the shoe lasts from round to round until NeedsReshuffle
    // says otherwise, else each deal starts from a new one.
    if (e.F_SHUFFLE == 1) {
        if (NeedsReshuffle(game_, messages)) {
            MessageBoxCentered(this, SJIS("デック規定枚数を消化したためカードシャッフルを行います"),
                               QMessageBox::Information, QMessageBox::Ok);
            e.F_CARDTBL.clear();
        }
    } else {
        e.F_CARDTBL.clear();
    }

    Narrate("nomore");
    Wait(1000);
    EnterRoundMode();
    WithdrawPlayerActions();
    StopFlashing();

    // The counts belong to the cards drawn from one shoe, so they restart together with it, and
    // the counting windows are refreshed before the first card appears.
    if (e.F_CARDTBL.empty()) {
        BuildShoe(game_);
        ResetCounts(game_);
        CardShown();
    }
    ResetHands(game_);
    ShowMoney();
    // The phase must be set before Deal(), because the round reports back through OnRoundEvent
    // while the step runs, and the handlers pick waits and narration by the phase.
    phase_ = RoundPhase::Dealing;
    round_.emplace(game_, RoundRecording::Table, static_cast<RoundEvents*>(this));
    AfterRoundStep(round_->Deal());
    SetDealLabels(true);
}

// ---- What the round reports ----

void TCorvellaMain::OnRoundEvent(const RoundEvent& event)
{
    Game& e = game_;
    const bool voice3 = NarrationVoice() == 3;
    switch (event.kind) {
    case RoundEventKind::RoundStarted:
        Label15_->setText(QStringLiteral("ラウンド%1").arg(e.F_ExecNo));
        break;
    case RoundEventKind::CardDealt:
        ShowDealtCard(event);
        break;
    // Here event.slot is the number of the new hand, not a card position as in CardDealt.
    // Splitting hand 1 into hand 2 hides image 1 of hand 1 and shows the card as image 0 of hand
    // 2.
    case RoundEventKind::SplitMoved: {
        // The second card moves over to the new hand; each shows the total of its one card.
        QLabel* moved = CardImage(event.who, 1);
        moved->clear();
        moved->hide();
        ShowCard(CardImage(event.slot, 0), event.card, true);
        for (const int sheet : {event.who, event.slot})
            ShowTotal(sheet, event.total);
        Wait(App().GameSpeed);
        break;
    }
    case RoundEventKind::StakeChanged:
        ShowMoney();
        ShowChipStack(betChips_[static_cast<size_t>(event.who - 1)], e.SheetBet(event.who).Value());
        // A double's stake goes down before its card.
        if (event.doubled)
            Wait(App().GameSpeed);
        break;
    case RoundEventKind::HolePeeked:
        Wait(500);
        PeekCorner(dealerCards_[1], 100, false, 32, true);
        break;
    // The hole card turns in two situations: during the deal, when a blackjack ends the round and
    // the phase stays Dealing, or after the player's hands, when the dealer's turn begins.
    // dealerDrew_ restarts in the second case, as it steers the pause before the first draw and
    // the one before the first hand's result.
    case RoundEventKind::HoleTurned:
        if (phase_ != RoundPhase::Dealing) {
            // The dealer's turn: the player has nothing to choose.
            phase_ = RoundPhase::Dealer;
            dealerDrew_ = false;
            WithdrawPlayerActions();
            Telop_->hide();
        }
        TurnHoleCard(event.card);
        // A card dealt face down is not reported to the counting windows, so the hole card reaches
        // them only now.
        CardShown();
        if (phase_ == RoundPhase::Dealing) {
            // A blackjack ends the round at once.
            const Total dealer = event.total.Closed();
            // With "P,BJ" the dealer's total is left unspoken and only the result is told.
            if (NarrationVoice() != 0) {
                if (e.F_WINJUDGE != "P,BJ")
                    NarrateTotal(dealer, true);
                Wait(voice3 ? 1500 : 1000);
                NarrateResult(e.F_WINJUDGE);
            }
            ShowDealerTotal(dealer);
            // The counting window gets a moment to be read before the banner.
            if (App().F_COUNTINGFLG)
                Wait(App().GameSpeed);
        }
        break;
    case RoundEventKind::HandClosed:
        ShowClosedHand(event);
        break;
    // The first active hand ends the deal. Later ones are narrated only when the event just before
    // closed a hand, so a hand that stays active after a hit does not hear its total twice.
    case RoundEventKind::ActiveHand:
        if (phase_ == RoundPhase::Dealing) {
            phase_ = RoundPhase::Player;
        } else if (lastEvent_ == RoundEventKind::HandClosed) {
            // Play moves on to the next hand.
            NarrateTotal(e.SheetTotal(event.who), false);
        }
        break;
    case RoundEventKind::DealerDone:
        // The dealer's total is told when the dealer played against a hand.
        if (event.handsStanding)
            NarrateTotal(event.total, true);
        ShowDealerTotal(event.total);
        break;
    case RoundEventKind::HandSettled:
        ShowSettledHand(event);
        break;
    // A single hand has shown its banner in ShowSettledHand; only a split round gets another one
    // for the whole round.
    case RoundEventKind::RoundOver:
        if (e.F_HANDTOTAL > 1)
            ShowBanner(event.banner, event.result == 0   ? WinColour
                                     : event.result == 1 ? LoseColour
                                                         : TieColour);
        ShowMoney();
        ShowResultTags();
        ShowStatistics();
        break;
    }
    // Stored after the switch, so that the ActiveHand case still sees the previous event.
    lastEvent_ = event.kind;
}

void TCorvellaMain::ShowDealtCard(const RoundEvent& event)
{
    Game& e = game_;
    const int speed = App().GameSpeed;
    if (event.who == Dealer) {
        // The dealer's first draw gets one extra pause after the hole card has turned; later draws
        // have only the pause that follows each card.
        if (phase_ == RoundPhase::Dealer && !dealerDrew_) {
            dealerDrew_ = true;
            Wait(speed);
        }
        DealCard(CardImage(Dealer, event.slot), event.card, event.faceUp);
        if (event.faceUp) {
            CardShown();
            ShowDealerTotal(event.total);
        }
        Wait(speed);
        // After the hole card the player hears the hand, unless a dealer blackjack is about
        // to show.
        if (phase_ == RoundPhase::Dealing && !event.faceUp &&
            !(e.F_DTOTALNO == Total{21, 0} && e.F_SURRENDER != 1))
            NarrateTotal(e.F_PTOTALNO, true);
        return;
    }

    const int sheet = event.who;
    // This card has an image of its own per hand, raised above the others, and skips DealCard and
    // the closing wait; the pause comes with HandClose::Doubled.
    if (event.doubled) {
        // The one card of a double lies sideways across the hand.
        QLabel* sideways = doubledCards_[static_cast<size_t>(sheet - 1)];
        sideways->setPixmap(
            QPixmap::fromImage(RotateBitmapLeft(QImage(ToQt(CardFile(event.card))))));
        sideways->show();
        sideways->raise();
        CardShown();
        // A doubled hand takes no more cards, so a soft total whose high value is 17 or more is
        // shown closed, while one of 16 or less stays as it came.
        Total shown = event.total;
        if (shown.IsSoft() && shown.high > 16)
            shown = shown.Closed();
        NarrateTotal(shown, false);
        ShowTotal(sheet, shown);
        return;
    }
    DealCard(CardImage(sheet, event.slot), event.card, true);
    CardShown();
    // During the deal the total is not spoken card by card; the dealer branch tells it once, after
    // the hole card.
    if (phase_ != RoundPhase::Dealing)
        NarrateTotal(event.total, false);
    ShowTotal(sheet, event.total);
    Wait(speed);
}

void TCorvellaMain::ShowClosedHand(const RoundEvent& event)
{
    Game& e = game_;
    const bool voice3 = NarrationVoice() == 3;
    ShowTotal(event.who, event.total);
    switch (event.close) {
    case HandClose::Reached21:
        // The hand stands by itself: nothing to choose meanwhile.
        WithdrawPlayerActions();
        Wait(voice3 ? 2000 : 1000);
        break;
    // No withdrawal is needed here: the double's click handler took the actions away before the
    // card was dealt.
    case HandClose::Doubled:
        Wait(voice3 ? 1900 : 700);
        break;
    case HandClose::Full:
        WithdrawPlayerActions();
        break;
    case HandClose::SplitAces:
        // Every hand stands by itself: no action is offered meanwhile.
        StopFlashing();
        WithdrawPlayerActions();
        // The pause separates one hand from the next, so the last hand has none: with two hands,
        // only hand 1 waits.
        if (event.who < e.F_HANDTOTAL)
            Wait(1200);
        break;
    default:
        break;
    }
}

void TCorvellaMain::ShowSettledHand(const RoundEvent& event)
{
    Game& e = game_;
    const bool voice3 = NarrationVoice() == 3;
    const size_t index = static_cast<size_t>(event.who - 1);
    // A blackjack is settled before any split, hence index 0 for the chips. Its result was
    // narrated when the hole card turned, so nothing is spoken here, and the result tags follow
    // with RoundOver.
    if (event.blackjack) {
        switch (event.result) {
        case 0:
            ShowBanner(event.banner, WinColour);
            ShowChipStack(winChips_[0], event.money);
            break;
        case 1:
            ShowBanner(event.banner, LoseColour);
            ShowChipStack(betChips_[0], 0);
            break;
        default:
            ShowBanner(event.banner, TieColour);
            break;
        }
        return;
    }
    if (event.surrender) {
        ShowChipStack(betChips_[index], 0);
        ShowChipStack(winChips_[index], event.money);
        ShowMoney();
        Wait(App().GameSpeed);
        ShowBanner(event.banner, palette().color(QPalette::Highlight));
        NarrateResult("SURRENDER");
        ShowResultTag(event.who);
        return;
    }
    if (NarrationVoice() != 0) {
        // Only the first hand can get the short pause, and only if the dealer drew no card. With
        // voice 3, hand 1 waits 1900 ms after a dealer who stood at once and 2300 ms otherwise;
        // hand 2 waits 2300 ms either way.
        const int narrationWait = event.who != 1 ? (voice3 ? 2300 : 1300)
                                  : dealerDrew_  ? (voice3 ? 2300 : 1300)
                                                 : (voice3 ? 1900 : 700);
        Wait(narrationWait);
        NarrateResult(e.F_WINJUDGE);
    }
    switch (event.result) {
    case 0:
        ShowBanner(event.banner, WinColour);
        // Only the chip picture drops the fraction: winnings of 7.50 are drawn as 7, while the
        // banner keeps the text the round supplied.
        ShowChipStack(winChips_[index], std::trunc(event.money));
        break;
    case 1:
        ShowBanner(event.banner, LoseColour);
        ShowChipStack(betChips_[index], 0);
        break;
    default:
        ShowBanner(event.banner, TieColour);
        break;
    }
    ShowResultTag(event.who);
    // Each hand's banner stays up for a moment before the next hand, or the banner for the whole
    // round, replaces it.
    if (e.F_HANDTOTAL > 1)
        Wait(App().GameSpeed);
}

// The common end of the deal and of each player action. The step has returned by now, so the round
// can be destroyed here without pulling it away from under its own events; an empty round_ then
// makes the action handlers return at once.
void TCorvellaMain::AfterRoundStep(bool over)
{
    if (over) {
        round_.reset();
        LeaveRoundMode();
        return;
    }
    OfferActions();
    StartFlashing();
}

void TCorvellaMain::OfferActions()
{
    // Needs a live round_, which is why AfterRoundStep calls this only while the round goes on.
    const ActionOffer offer = round_->Offered();
    ShowAction(Hit, offer.hit);
    ShowAction(Stand, offer.stand);
    ShowAction(Double, offer.doubleDown);
    ShowAction(Split, offer.split);
    ShowAction(Surrender, offer.surrender);
}

// ---- Hit, stand, double, split, surrender ----

void TCorvellaMain::ActionHitIMGClick()
{
    // The order of the tests matters: round_ must be known to hold a round before Offered() is
    // asked.
    if (game_.F_PLAYMODE != 1 || busy_ || !round_ || !round_->Offered().hit)
        return;
    const QScopedValueRollback<bool> step(busy_, true);
    StopFlashing();
    // Hit and stand stay visible while the card is dealt; clicks on them do nothing until busy_ is
    // released.
    for (const ActionIndex action : {Split, Double, Surrender})
        ShowAction(action, false);
    AfterRoundStep(round_->Hit());
}

void TCorvellaMain::ActionStandIMGClick()
{
    if (game_.F_PLAYMODE != 1 || busy_ || !round_)
        return;
    const QScopedValueRollback<bool> step(busy_, true);
    StopFlashing();
    AfterRoundStep(round_->Stand());
}

bool TCorvellaMain::BalanceCoversActiveStake()
{
    // Doubling and splitting each put down a second stake as large as the active hand's, and the
    // first is already out of the balance. An exact match is enough: a bet of 50 passes with 50
    // left and is refused with 49.
    if (game_.SheetBet(game_.F_PLAYERSHEETNO).Value() <= game_.F_BALANCE.Value())
        return true;
    MessageBoxCentered(this, SJIS("残高が足りません"), QMessageBox::Warning, QMessageBox::Ok);
    return false;
}

void TCorvellaMain::ActionDoubleIMGClick()
{
    if (game_.F_PLAYMODE != 1 || busy_ || !round_ || !round_->Offered().doubleDown)
        return;
    const QScopedValueRollback<bool> step(busy_, true);
    // Checked before anything changes, so a refusal leaves the hand flashing and its actions on
    // offer.
    if (!BalanceCoversActiveStake())
        return;
    StopFlashing();
    // A doubled hand takes one card and stands: no action is left to it.
    WithdrawPlayerActions();
    AfterRoundStep(round_->Double());
}

void TCorvellaMain::ActionSplitIMGClick()
{
    if (game_.F_PLAYMODE != 1 || busy_ || !round_ || !round_->Offered().split)
        return;
    const QScopedValueRollback<bool> step(busy_, true);
    if (!BalanceCoversActiveStake())
        return;
    StopFlashing();
    // The actions are not withdrawn beforehand, since the new hands normally go on playing; split
    // aces withdraw them through their HandClosed event.
    AfterRoundStep(round_->Split());
}

void TCorvellaMain::ActionsurrenderIMGClick()
{
    if (game_.F_PLAYMODE != 1 || busy_ || !round_ || !round_->Offered().surrender)
        return;
    const QScopedValueRollback<bool> step(busy_, true);
    StopFlashing();
    // No balance check comes first, as giving up a hand puts no further stake down.
    WithdrawPlayerActions();
    AfterRoundStep(round_->Surrender());
}

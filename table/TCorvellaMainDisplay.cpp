// What the table shows: actions offered and withdrawn, money labels, cards, totals, the
// banner, round mode, narration, and keyboard play.

#include "presentation/app_state.h"
#include "table/TCorvellaMain.h"

#include "table/ActiveHandMark.h"
#include "table/ImageButton.h"
#include "table/ResultTags.h"
#include "table/TableLayout.h"

#include "counting/display/CountingWindows.h"
#include "engine/engine_state.h"
#include "engine/round.h"
#include "engine/shoe.h"
#include "presentation/AnimateCard.h"
#include "presentation/CounterChip.h"
#include "presentation/PeekCorner.h"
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
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace {

// Shows the state of game_ on the table's labels and switches the window between betting and a
// round. EnterRoundMode and LeaveRoundMode set F_PLAYMODE to 1 and 0, which the click handlers
// test, and decide which actions are visible. That visibility also decides which keys work. Cards
// are drawn into fixed labels by hand and slot, totals are placed beside them, and MarkActiveHand
// frames whatever is visible. The cards and banner of a finished round stay until ClearTable, and
// bannerShown_ tells the betting code that they are still there.
std::string CardFile(Card card)
{
    return BasePath() + "image/" + CardCode(card) + ".bmp";
}

std::string BackFile()
{
    return BasePath() + "image/card.bmp";
}

} // namespace

// ---- Display helpers ----

void TCorvellaMain::ShowAction(ActionIndex action, bool shown)
{
    // The image's visibility is also the record of whether the action is offered: keyPressEvent
    // reads it, so hiding an action disables its key too.
    const Action& a = actions_[static_cast<size_t>(action)];
    a.image->setVisible(shown);
    a.label1->setVisible(shown);
    a.label2->setVisible(shown);
}

void TCorvellaMain::SetDealLabels(bool rebetDeal)
{
    QLabel* label1 = actions_[Deal].label1;
    QFont font = label1->font();
    // The longer rebet caption gets the smaller font.
    font.setPointSize(rebetDeal ? 8 : 9);
    label1->setFont(font);
    label1->setText(rebetDeal ? QStringLiteral("再ベットディール") : QStringLiteral("ディール"));
    actions_[Deal].label2->setText(rebetDeal ? QStringLiteral("REBETS DEAL")
                                             : QStringLiteral("DEAL"));
}

// This overwrites Label9_ with F_BALANCE, so a stake that has only been taken off the label would
// reappear in the balance. During a deal it belongs after MoveStakeIntoRound.
void TCorvellaMain::ShowMoney()
{
    // Always with two decimals: the engine keeps some amounts as the text it was given
    // ("5000" from the rules, "7.5" for a blackjack win).
    Label9_->setText(ToQt(FormatMoney(game_.F_BALANCE.Value())));
    Label10_->setText(ToQt(FormatMoney(game_.F_REPAYMENT.Value())));
    Label11_->setText(ToQt(FormatMoney(game_.F_BETSTOTAL.Value())));
}

// Returns the table to its state without cards, but leaves the balance, the stake label and the
// chips on the first spot alone, because a bet may already lie there. Callers that want those
// reset do it themselves.
void TCorvellaMain::ClearTable()
{
    for (QLabel* total : playerTotals_) {
        total->clear();
        total->hide();
    }
    DCardTotal_->clear();
    DCardTotal_->hide();
    Telop_->clear();
    Telop_->hide();
    // Callers that need to know whether a round has just finished must read this flag before
    // calling ClearTable.
    bannerShown_ = false;
    resultTags_->Clear();
    handMark_->Hide();
    Label10_->setText(QStringLiteral("0.00"));
    for (auto& hand : playerCards_)
        for (QLabel* card : hand) {
            card->clear();
            card->hide();
        }
    for (QLabel* card : dealerCards_) {
        card->clear();
        card->hide();
    }
    for (QLabel* card : doubledCards_) {
        card->clear();
        card->hide();
    }
    for (int sheet = 1; sheet <= 4; ++sheet) {
        ShowChipStack(winChips_[static_cast<size_t>(sheet - 1)], 0);
        // Hand 1 is skipped because its spot holds the stake for the next deal; the spots of hands
        // 2 to 4 are always emptied.
        if (sheet > 1)
            ShowChipStack(betChips_[static_cast<size_t>(sheet - 1)], 0);
    }
}

void TCorvellaMain::ResetRecordDisplay()
{
    // The line of no rounds in the same form as every later one, so that it does not change
    // its spacing with the first round.
    float payout = 0.0f;
    std::string line;
    FormatRecordLine(0, 0, 0, 0, 0.0, 0.0, payout, line);
    Label13_->setText(ToQt(line));
    // Only the label is written; F_ExecNo is shown as it stands and is not reset here.
    Label15_->setText(QStringLiteral("ラウンド%1").arg(game_.F_ExecNo));
}

void TCorvellaMain::ShowStatistics()
{
    Label13_->setText(ToQt(game_.F_ALLHISTORY.Text()));
}

void TCorvellaMain::EnterRoundMode()
{
    Panel2_->setEnabled(false);
    AutoGroup_->setEnabled(false);
    for (ImageButton* chip : chipImages_)
        chip->setEnabled(false);
    // Deal is hidden just below, but the caption is already right for when LeaveRoundMode shows it
    // again. Placing, clearing or repeating a bet puts the plain caption back.
    SetDealLabels(true);
    for (const ActionIndex action : {Deal, Rebet, BetClear, Split})
        ShowAction(action, false);
    // Split stays hidden here, so code that wants to offer it must show it after this call.
    for (const ActionIndex action : {Hit, Stand, Double})
        ShowAction(action, true);
    // Surrender is offered only when the rules in force allow it.
    ShowAction(Surrender, game_.F_SURRENDER != 0);
    ShowBetSpotMark(false);
    Image1_->hide();
    Image2_->hide();
    Image4_->hide();
    HidePanels();
    if (autoGroupOpen_)
        FoldAutoGroup();
    Image3_->setEnabled(false);
    game_.F_PLAYMODE = 1;
}

// Leaves the finished round's cards, totals and banner in place; the next bet, rebet or clear
// removes them.
void TCorvellaMain::LeaveRoundMode()
{
    Panel2_->setEnabled(true);
    AutoGroup_->setEnabled(true);
    for (ImageButton* chip : chipImages_)
        chip->setEnabled(true);
    // Of all the actions only Deal and Rebet come back. BetClear stays hidden until a stake is
    // placed.
    for (int i = 0; i < ActionCount; ++i)
        ShowAction(static_cast<ActionIndex>(i), i == Deal || i == Rebet);
    Image1_->show();
    Image2_->show();
    Image4_->show();
    Image3_->setEnabled(true);
    StopFlashing();
    ShowBetSpotMark(true);
    game_.F_PLAYMODE = 0;
    // Back between rounds: the see-through window says when the next deal shuffles anew.
    RefreshSeeThrough();
}

void TCorvellaMain::ShowBanner(const std::string& text, const QColor& colour)
{
    Telop_->setText(ToQt(text));
    // On a light plate, so the banner reads over the table's printing.
    Telop_->setStyleSheet(QStringLiteral("color: %1; background-color: rgba(255, 255, 255, 215);"
                                         " border-radius: 10px;")
                              .arg(colour.name()));
    Telop_->show();
    Telop_->raise();
    // From now until ClearTable, the betting code treats the stake on Label11_ as settled. Text
    // written straight into Telop_, as ShowAutoRound does, does not have this effect.
    bannerShown_ = true;
}

void TCorvellaMain::ShowResultTag(int sheet)
{
    resultTags_->Show(sheet, HandResultOf(game_, sheet),
                      playerTotals_[static_cast<size_t>(sheet - 1)]);
}

void TCorvellaMain::ShowResultTags()
{
    // Hands are numbered from 1, while the label arrays start at 0; the limit of 4 keeps the index
    // within 0 to 3.
    for (int sheet = 1; sheet <= game_.F_HANDTOTAL && sheet <= 4; ++sheet)
        ShowResultTag(sheet);
}

// Builds the frame from the labels as they are now, so it must be called after the hand's cards
// and total have been shown and placed. A hand number outside 1 to 4, or a hand with nothing
// visible, hides the mark.
void TCorvellaMain::MarkActiveHand()
{
    const int sheet = game_.F_PLAYERSHEETNO;
    if (sheet < 1 || sheet > 4) {
        handMark_->Hide();
        return;
    }
    const size_t index = static_cast<size_t>(sheet - 1);
    QRect hand;
    // isVisibleTo asks whether the card would show if Panel4_ did, so the result does not depend
    // on the window being on screen. The first visible card replaces the empty rectangle and each
    // later one widens it.
    for (const QLabel* card : playerCards_[index])
        if (card->isVisibleTo(Panel4_))
            hand = hand.united(card->geometry());
    if (doubledCards_[index]->isVisibleTo(Panel4_))
        hand = hand.united(doubledCards_[index]->geometry());
    if (playerTotals_[index]->isVisibleTo(Panel4_))
        hand = hand.united(playerTotals_[index]->geometry());
    if (hand.isEmpty()) {
        handMark_->Hide();
        return;
    }
    handMark_->Mark(sheet, hand);
}

void TCorvellaMain::WithdrawPlayerActions()
{
    for (const ActionIndex action : {Hit, Stand, Double, Split, Surrender})
        ShowAction(action, false);
}

void TCorvellaMain::ShowBetSpotMark(bool shown)
{
    if (!shown) {
        // Only the picture goes; the label stays, and BetsIMGClick refuses clicks by its own test
        // of the play mode.
        BetsIMG_->clear();
        return;
    }
    // A lit ring round the spot printed on the table: this is where the chips go.
    QPixmap ring(BetsIMG_->size());
    // A new pixmap has undefined contents, so it must be filled before drawing.
    ring.fill(Qt::transparent);
    QPainter painter(&ring);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(255, 226, 120, 230), 2.5, Qt::DashLine));
    // The 2.5 pixel pen reaches 1.25 pixels outside the ellipse, so an inset of 2 keeps the ring
    // from being cut off at the edge.
    painter.drawEllipse(QRectF(ring.rect()).adjusted(2, 2, -2, -2));
    // Painting must end before the pixmap is handed to the label.
    painter.end();
    BetsIMG_->setPixmap(ring);
}

void TCorvellaMain::PlaceTotal(QLabel* total, int sheet)
{
    // Taken before adjustSize, which changes the label's size; only the new width is used, with
    // the old top and height kept.
    const QRect line = total->geometry();
    total->adjustSize();
    const int width = std::max(total->width(), 34);
    if (sheet == Dealer) {
        const int right = TableLayout::DealerTotal.right();
        // QRect::right() is the last pixel inside the rectangle, hence the + 1: with right at 499
        // and a width of 34 the label starts at 466 and ends at 499. The dealer's total thus grows
        // to the left.
        total->setGeometry(right - width + 1, line.top(), width, line.height());
    } else {
        // A player's total has a fixed left edge, 60 pixels left of the seat's centre, and grows
        // to the right.
        total->setGeometry(TableLayout::SeatCentre(sheet) - 60, line.top(), width, line.height());
    }
}

// ---- Keyboard play ----

void TCorvellaMain::keyPressEvent(QKeyEvent* event)
{
    const auto offered = [this](ActionIndex action) {
        return actions_[static_cast<size_t>(action)].image->isVisible();
    };
    const struct
    {
        int key;
        ActionIndex action;
        void (TCorvellaMain::*handler)();
    } keys[] = {
        {Qt::Key_H, Hit, &TCorvellaMain::ActionHitIMGClick},
        {Qt::Key_S, Stand, &TCorvellaMain::ActionStandIMGClick},
        {Qt::Key_D, Double, &TCorvellaMain::ActionDoubleIMGClick},
        {Qt::Key_P, Split, &TCorvellaMain::ActionSplitIMGClick},
        {Qt::Key_R, Surrender, &TCorvellaMain::ActionsurrenderIMGClick},
        {Qt::Key_Return, Deal, &TCorvellaMain::ActionDealIMGClick},
        {Qt::Key_Enter, Deal, &TCorvellaMain::ActionDealIMGClick},
    };
    // Keys typed into an edit box (the trial count) are that box's.
    const bool typing = qobject_cast<QLineEdit*>(focusWidget()) != nullptr;
    // The keypad's Enter arrives with KeypadModifier, so that one is let through; with Shift, Ctrl
    // or Alt the key goes to the base class.
    if (!typing &&
        (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier)) {
        for (const auto& k : keys) {
            // A key whose action is not offered falls through to the base class, so the keyboard
            // cannot play a move the table has withdrawn.
            if (event->key() == k.key && offered(k.action)) {
                (this->*k.handler)();
                return;
            }
        }
    }
    QMainWindow::keyPressEvent(event);
}

// ---- Cards ----

QLabel* TCorvellaMain::CardImage(int sheet, int slot) const
{
    // A hand has nine card labels. For a further card the result is null, which DealCard skips,
    // while ShowCard needs a real label, so its callers must keep the slot below 9.
    if (slot < 0 || slot >= 9)
        return nullptr;
    if (sheet == Dealer)
        return dealerCards_[static_cast<size_t>(slot)];
    return playerCards_[static_cast<size_t>(sheet - 1)][static_cast<size_t>(slot)];
}

void TCorvellaMain::ShowCard(QLabel* image, Card card, bool faceUp)
{
    image->setPixmap(QPixmap(ToQt(faceUp ? CardFile(card) : BackFile())));
    image->show();
    // Overlapping cards lie in the order in which they were shown.
    image->raise();
}

void TCorvellaMain::DealCard(QLabel* image, Card card, bool faceUp)
{
    if (image == nullptr)
        return;
    // The resting place is read before the animation works on the label.
    const QRect target = image->geometry();
    image->setPixmap(QPixmap(ToQt(BackFile())));
    image->raise();
    // The start is passed as x then y, but the target as top then left.
    SlideCard(image, TableLayout::ShoeMouth.x(), TableLayout::ShoeMouth.y(), target.top(),
              target.left(), App().GameSpeed);
    if (faceUp)
        FlipCardImage(image, CardFile(card), BackFile(), false, App().GameSpeed);
    // Sets the final picture and makes the card visible, whatever the animations left; a card
    // dealt face down keeps its back.
    ShowCard(image, card, faceUp);
}

void TCorvellaMain::TurnHoleCard(Card hole)
{
    // Slot 1 is the dealer's second card.
    QLabel* image = dealerCards_[1];
    FlipCardImage(image, CardFile(hole), BackFile(), false, App().GameSpeed);
    ShowCard(image, hole, true);
}

void TCorvellaMain::ShowTotal(int sheet)
{
    ShowTotal(sheet, game_.SheetTotal(sheet));
}

// Takes the total as an argument, so a caller can show a value other than the engine's current
// one. The text is set before PlaceTotal, which sizes the label to it.
void TCorvellaMain::ShowTotal(int sheet, const Total& total)
{
    QLabel* label = playerTotals_[static_cast<size_t>(sheet - 1)];
    label->setText(ToQt(total.Text()));
    PlaceTotal(label, sheet);
    label->show();
    label->raise();
}

void TCorvellaMain::ShowDealerTotal()
{
    ShowDealerTotal(game_.F_DTOTALNO);
}

void TCorvellaMain::ShowDealerTotal(const Total& total)
{
    DCardTotal_->setText(ToQt(total.Text()));
    PlaceTotal(DCardTotal_, Dealer);
    DCardTotal_->show();
}

// ---- Narration ----

int TCorvellaMain::NarrationVoice() const
{
    // Without a sound folder the voice is 0, whatever voice has been chosen in the settings.
    return App().F_SOUNDPATH.empty() ? 0 : App().NarrationVoice;
}

void TCorvellaMain::Narrate(const std::string& name)
{
    PlayNarration(NarrationPath(name));
}

void TCorvellaMain::NarrateTotal(const Total& total, bool twentyOneIsBlackjack)
{
    PlayNarration(TotalNarrationPath(total, twentyOneIsBlackjack));
}

void TCorvellaMain::NarrateResult(const std::string& judge)
{
    PlayNarration(ResultNarrationPath(judge));
}

// Betting at the table: choosing a chip, adding chips to the stake, clearing it, repeating
// the last stake, and moving the stake into the round at the deal.

#include "table/TCorvellaMain.h"

#include "table/ImageButton.h"

#include "engine/engine_state.h"
#include "presentation/CounterChip.h"
#include "presentation/SelectChipImage.h"
#include "presentation/sound/SoundPlayers.h"

#include "common/eucsjis.h"
#include "common/ui/Dialogs.h"
#include "common/ui/QtText.h"

#include <QLabel>
#include <QScopedValueRollback>

#include <charconv>
#include <cmath>

namespace {

constexpr int ChipValues[8] = {1, 5, 25, 100, 250, 500, 1000, 5000};

float LabelValue(const QLabel* label)
{
    bool ok = false;
    const float value = label->text().toFloat(&ok);
    return ok ? value : 0.0f;
}

// A balance as its shortest decimal text, with ".00" when it has no fraction: 990.00, 992.5.
std::string ShortestBalanceText(float value)
{
    char digits[64];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    std::string text(digits, end);
    if (text.find('.') == std::string::npos)
        text += ".00";
    return text;
}

} // namespace

float TCorvellaMain::ShownBalance() const
{
    return LabelValue(Label9_);
}

float TCorvellaMain::StakeLabelValue() const
{
    return LabelValue(Label11_);
}

void TCorvellaMain::ShowChipStack(QLabel* image, float amount)
{
    DrawChipStack(image, static_cast<int>(amount), amount - std::floor(amount) > 0.0f);
}

void TCorvellaMain::ChipClick(int value)
{
    if (busy_)
        return;
    game_.F_CHIPRATE = value;
    HidePanels();
    for (size_t i = 0; i < 8; ++i)
        if (ChipValues[i] == value)
            SelectChipImage(chipImages_[i]);
    Narrate("chip");
}

void TCorvellaMain::BetsIMGClick()
{
    if (game_.F_PLAYMODE != 0 || busy_)
        return;
    if (game_.F_BEFPLAYMODE == 2) {
        // The run's record leaves the table, and the click goes on to place its chip: the
        // player meant to bet.
        MessageBoxCentered(this, SJIS("オートプレー後の為、戦歴、残高をクリアします"),
                           QMessageBox::Information, QMessageBox::Ok);
        ResetRecordDisplay();
        Label9_->setText(ToQt(FormatMoney(game_.F_BALANCE.Value())));
        game_.F_BEFPLAYMODE = 0;
    }
    const QScopedValueRollback<bool> step(busy_, true);
    HidePanels();
    SetDealLabels(false);
    if (bannerShown_) {
        Label11_->setText(QStringLiteral("0.00"));
        game_.F_SHEET1BET.Set(0.0f);
        ClearTable();
    }

    float chip = static_cast<float>(game_.F_CHIPRATE);
    const float balance = ShownBalance();
    const float stake = StakeLabelValue();
    if (static_cast<float>(game_.F_MINIMUM) > stake + chip)
        chip = static_cast<float>(game_.F_MINIMUM);
    if (balance < chip) {
        MessageBoxCentered(this, SJIS("残高が足りません"), QMessageBox::Warning, QMessageBox::Ok);
    } else if (stake + chip > static_cast<float>(game_.F_MAXIMUM)) {
        MessageBoxCentered(this, SJIS("テーブルレートの上限を超えています"), QMessageBox::Warning,
                           QMessageBox::Ok);
    } else {
        ShowChipStack(betChips_[0], stake + chip);
        Narrate("chip");
        game_.F_SHEET1BET.Set(stake + chip);
        Label11_->setText(ToQt(game_.F_SHEET1BET.Text()));
        Label9_->setText(ToQt(FormatMoney(balance - chip)));
        ShowAction(BetClear, true);
    }
}

void TCorvellaMain::ActionBetClearIMGClick()
{
    if (game_.F_PLAYMODE != 0 || busy_)
        return;
    SetDealLabels(false);
    HidePanels();
    game_.F_LASTBETS = 0;
    const float returned = bannerShown_ ? 0.0f : std::trunc(StakeLabelValue());
    ClearTable();
    Label9_->setText(ToQt(FormatMoney(ShownBalance() + returned)));
    Label10_->setText(QStringLiteral("0.00"));
    Label11_->setText(QStringLiteral("0.00"));
    game_.F_SHEET1BET.Set(0.0f);
    ShowChipStack(betChips_[0], 0);
    ShowAction(BetClear, false);
    ShowAction(Rebet, false);
}

void TCorvellaMain::ActionRebetIMGClick()
{
    if (game_.F_PLAYMODE != 0 || busy_)
        return;
    RebetStake();
}

// Adds the previous stake to the spot (nothing when there is none); also the deal's first
// step after a round.
void TCorvellaMain::RebetStake()
{
    if (game_.F_LASTBETS == 0)
        return;
    if (bannerShown_) {
        Label11_->setText(QStringLiteral("0.00"));
        game_.F_SHEET1BET.Set(0.0f);
    }
    HidePanels();
    SetDealLabels(false);
    ClearTable();

    float previous = static_cast<float>(game_.F_LASTBETS);
    const float balance = ShownBalance();
    if (balance < previous) {
        MessageBoxCentered(this, SJIS("残高が足りません"), QMessageBox::Warning, QMessageBox::Ok);
        return;
    }
    const float stake = std::trunc(StakeLabelValue());
    if (static_cast<float>(game_.F_MINIMUM) > stake + previous)
        previous = static_cast<float>(game_.F_MINIMUM);
    if (stake + previous > static_cast<float>(game_.F_MAXIMUM)) {
        MessageBoxCentered(this, SJIS("テーブルレートの上限を超えています"), QMessageBox::Warning,
                           QMessageBox::Ok);
        return;
    }
    ShowChipStack(betChips_[0], stake + previous);
    game_.F_SHEET1BET.Set(stake + previous);
    Label11_->setText(ToQt(game_.F_SHEET1BET.Text()));
    Label9_->setText(ToQt(FormatMoney(balance - previous)));
    ShowAction(BetClear, true);
}

void TCorvellaMain::MoveStakeIntoRound()
{
    const float stake = StakeLabelValue();
    game_.F_BALANCE.SetText(ShortestBalanceText(game_.F_BALANCE.Value() - stake));
    game_.F_BETSTOTAL.SetText(FromQt(Label11_->text()));
    game_.F_LASTBETS = static_cast<int>(stake);
    game_.F_PLAYERSHEETNO = 1;
    game_.F_HANDTOTAL = 1;
    game_.F_REPAYMENT.Set(0.0f);
    game_.F_REPAYMENTPLUS.Set(0.0f);
}

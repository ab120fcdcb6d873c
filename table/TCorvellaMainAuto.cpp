// The simulator group of the main window: runs with and without the table, cancelling, and
// the buttons around them (log file, log viewer, graph window, stop conditions).

#include "presentation/app_state.h"
#include "table/TCorvellaMain.h"

#include "table/ImageButton.h"
#include "table/ResultTags.h"
#include "table/RulesInput.h"

#include "analysis/ui/TExpectedValueForm.h"
#include "betsystem/ui/BetSystemWindows.h"
#include "engine/engine_state.h"
#include "presentation/sound/SoundPlayers.h"
#include "results/ui/TGraphForm.h"
#include "results/ui/TLogViewForm.h"
#include "results/ui/TStopJyokenForm.h"
#include "simulator/run_simulation.h"
#include "simulator/ui/TBankrollStudyForm.h"
#include "strategy/ui/StrategyWindows.h"

#include "common/eucsjis.h"
#include "common/fileio.h"
#include "common/inifile.h"
#include "common/ui/Dialogs.h"
#include "common/ui/QtText.h"
#include "common/ui/WindowHelpers.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

#include <algorithm>
#include <string>

// The main window as the host of an automatic run.
class MainWindowHost : public SimulationHost
{
public:
    MainWindowHost(TCorvellaMain& window, bool withTable) : window_(window), withTable_(withTable)
    {}

    void ShowMessage(const std::string& text) override
    {
        MessageBoxCentered(&window_, text, QMessageBox::Information, QMessageBox::Ok);
    }
    ErrorReporting ErrorReports() const override { return window_.errorReports_; }
    void EnterRunMode() override
    {
        window_.EnterRunMode();
        // The run's speed can be changed while it shows the table.
        window_.AutoSpeedCombo_->setVisible(withTable_);
        window_.AutoSpeedCombo_->raise();
    }
    void LeaveRunMode() override
    {
        window_.AutoSpeedCombo_->hide();
        window_.LeaveRunMode();
    }
    void ReloadSoundSettings() override
    {
        try {
            ApplySoundSettings(false);
        } catch (const std::exception&) {
        }
    }
    bool ShowsTable() const override { return withTable_; }
    void ShowProgress(int round, int total) override
    {
        window_.Panel11_->setText(QStringLiteral("処理中です  【%1 / %2】").arg(round).arg(total));
    }
    void ClearTableForRound() override
    {
        window_.ClearTable();
        window_.Label10_->setText(QStringLiteral("0.00"));
        window_.Label11_->setText(QStringLiteral("0.00"));
        window_.Label9_->setText(ToQt(FormatMoney(window_.game_.F_BALANCE.Value())));
    }
    void ShowRound() override
    {
        window_.ShowAutoRound();
        window_.PaceAutoRound();
    }
    void ShowWritingSummary() override
    {
        window_.Panel11_->setText(QStringLiteral("グラフファイルを生成しています"));
        QCoreApplication::processEvents();
    }
    void ProcessMessages() override { QCoreApplication::processEvents(); }
    bool TakeCancelRequest() override
    {
        const bool requested = App().CancelRequested;
        App().CancelRequested = false;
        return requested;
    }

private:
    TCorvellaMain& window_;
    bool withTable_;
};

void TCorvellaMain::BtnStrategyClick()
{
    if (game_.F_PLAYMODE != 0 || busy_)
        return;
    // The editor closes the viewer first; a chart saved, renamed or deleted there shows in
    // the list at once, and the next run reads it afresh.
    ShowBasicStrategyEditor(this);
    ReloadSimulatorLists();
}

void TCorvellaMain::BtnBetSysAddClick()
{
    if (game_.F_PLAYMODE != 0 || busy_)
        return;
    ShowBetSysPatternEditor(this);
    // A system saved, renamed or deleted there shows in the list at once.
    ReloadSimulatorLists();
}

void TCorvellaMain::ReloadSimulatorLists()
{
    BetSysCombo_->clear();
    StrategyCombo_->clear();
    for (const std::string& name : ListBetSystems())
        BetSysCombo_->addItem(ToQt(name));
    for (const std::string& name : ListStrategies())
        StrategyCombo_->addItem(ToQt(name));
    // The choices of the last time, while their files are still there.
    const std::string file = BasePath() + "System/Simulator.ini";
    for (const auto& [combo, key] :
         {std::pair{BetSysCombo_, "System"}, std::pair{StrategyCombo_, "Strategy"}}) {
        const std::string name = IniReadText("Simulator", key, file);
        combo->setCurrentIndex(name.empty() ? -1 : combo->findText(ToQt(name)));
    }
}

void TCorvellaMain::RememberSimulatorChoice(const char* key, QComboBox* combo)
{
    if (combo->currentIndex() < 0)
        return;
    // A folder that cannot be written only loses the choice for the next start.
    IniWriteText("Simulator", key, BasePath() + "System/Simulator.ini",
                 FromQt(combo->currentText()));
}

void TCorvellaMain::EnterRunMode()
{
    Panel2_->setEnabled(false);
    for (QWidget* widget : AutoGroup_->findChildren<QWidget*>())
        widget->setEnabled(false);
    for (ImageButton* chip : chipImages_)
        chip->setEnabled(false);
    HidePanels();
    Image1_->hide();
    Image2_->hide();
    Image4_->hide();
    ShowAction(Deal, false);
    ShowAction(Rebet, false);
    ShowAction(BetClear, false);
    ShowBetSpotMark(false);
    BtnAutoCancel_->setEnabled(true);
    game_.F_PLAYMODE = 2;
}

void TCorvellaMain::LeaveRunMode()
{
    Panel2_->setEnabled(true);
    for (QWidget* widget : AutoGroup_->findChildren<QWidget*>())
        widget->setEnabled(true);
    OutFilePath_->setReadOnly(true);
    for (ImageButton* chip : chipImages_)
        chip->setEnabled(true);
    Image1_->show();
    Image2_->show();
    Image4_->show();
    ShowAction(Deal, true);
    ShowBetSpotMark(true);
    BtnAutoCancel_->setEnabled(false);
    Telop_->clear();
    Telop_->hide();
    game_.F_PLAYMODE = 0;
}

namespace {

// The pause after a round of a run with the table, by the item of AutoSpeedCombo: about the
// four waits of the game speed that a round dealt by hand takes (300, 150 and 25 ms as the
// rules' speeds), and none at the fastest.
int AutoRoundPace(int speedItem)
{
    constexpr int speeds[] = {300, 150, 25, 0};
    return speedItem >= 0 && speedItem < 4 ? 4 * speeds[speedItem] : 4 * 150;
}

} // namespace

void TCorvellaMain::PaceAutoRound()
{
    if (InstantWaits())
        return;
    QElapsedTimer elapsed;
    elapsed.start();
    // In short steps, so that a change of speed or a cancel takes effect at once.
    while (!App().CancelRequested) {
        const qint64 left = AutoRoundPace(AutoSpeedCombo_->currentIndex()) - elapsed.elapsed();
        if (left <= 0)
            return;
        Wait(static_cast<int>(std::min<qint64>(left, 20)));
    }
}

void TCorvellaMain::ShowCancelledRun(int rounds)
{
    MessageBoxCentered(
        this, SJIS("オート実行を中断しました\r\n実行したラウンド数：") + std::to_string(rounds),
        QMessageBox::Information, QMessageBox::Ok);
}

void TCorvellaMain::ShowAutoRound()
{
    const Game& e = game_;
    Label15_->setText(QStringLiteral("ラウンド%1").arg(e.F_ExecNo));
    Label9_->setText(ToQt(FormatMoney(e.F_BALANCE.Value())));
    Label10_->setText(ToQt(FormatMoney(e.F_REPAYMENT.Value())));
    Label11_->setText(ToQt(FormatMoney(e.F_BETSTOTAL.Value())));
    for (int slot = 0; slot < e.F_DCARDIDX && slot < 9; ++slot)
        ShowCard(dealerCards_[static_cast<size_t>(slot)], e.F_DCARDTBL.CardAt(slot), true);
    ShowDealerTotal();
    for (int sheet = 1; sheet <= e.F_HANDTOTAL; ++sheet) {
        HandSlots& hand = game_.SheetCards(sheet);
        for (int slot = 0; slot < game_.SheetIndex(sheet) && slot < 9; ++slot)
            ShowCard(CardImage(sheet, slot), hand.CardAt(slot), true);
        ShowTotal(sheet);
    }
    Telop_->setText(ToQt(e.F_TELOP));
    Telop_->setStyleSheet(QStringLiteral("color: black; background-color: rgba(255, 255, 255, "
                                         "215); border-radius: 10px;"));
    Telop_->show();
    ShowResultTags();
    ShowStatistics();
}

void TCorvellaMain::BtnAutoExecGUIClick()
{
    RunAutomatic(true);
}

void TCorvellaMain::BtnAutoExecClick()
{
    RunAutomatic(false);
}

void TCorvellaMain::RunAutomatic(bool withTable)
{
    if (game_.F_PLAYMODE != 0 || busy_)
        return;
    if (!CloseToolWindows())
        return;
    if (!withTable) {
        Panel11_->setText(QString());
        Panel11_->show();
        Panel11_->raise();
    }
    SimulationRequest request;
    request.systemName = BetSysCombo_->currentIndex() < 0 ? SJIS("登録システムを選択してください")
                                                          : FromQt(BetSysCombo_->currentText());
    request.strategyName = StrategyCombo_->currentIndex() < 0
                               ? SJIS("登録ストラテジを選択してください")
                               : FromQt(StrategyCombo_->currentText());
    request.roundsText = FromQt(AutoCnt_->text());
    request.graphPath = RunGraphPath();
    request.logPath = RunLogPath(withTable);

    // The table is cleared before the run (a bet on the spot goes back to the balance).
    ActionBetClearIMGClick();
    // A cancel asked for after the last run's last round is no part of this one.
    App().CancelRequested = false;
    closeAfterRun_ = false;
    AutoSpeedCombo_->setCurrentIndex(GameSpeedItemIndex(App().GameSpeed));
    MainWindowHost host(*this, withTable);
    const SimulationOutcome outcome = RunSimulation(request, host, game_);
    Panel11_->hide();

    const int result = outcome.result;
    const bool played = outcome.roundsPlayed > 0;
    if (result == SimulationCompleted || result == SimulationStopped) {
        MessageBoxCentered(this, SJIS("終了しました グラフを表示します"), QMessageBox::Information,
                           QMessageBox::Ok);
    } else if (result == SimulationCancelled) {
        ShowCancelledRun(outcome.roundsPlayed);
    } else if (!outcome.message.empty()) {
        MessageBoxCentered(this, outcome.message, QMessageBox::Warning, QMessageBox::Ok);
    }
    if (played && (result == SimulationCompleted || result == SimulationStopped ||
                   result == SimulationStakeError)) {
        Label15_->setText(QStringLiteral("ラウンド%1").arg(outcome.roundsPlayed));
        Label13_->setText(ToQt(outcome.statistics));
        MoneyText balance;
        balance.SetText(outcome.balance);
        Label9_->setText(ToQt(FormatMoney(balance.Value())));
    } else if (!outcome.refused) {
        ResetRecordDisplay();
        Label9_->setText(ToQt(FormatMoney(game_.F_BALANCE.Value())));
    }
    if (outcome.logWritten)
        OutFilePath_->setText(ToQt(request.logPath));
    if (!outcome.refused) {
        ClearTable();
        Label10_->setText(QStringLiteral("0.00"));
        Label11_->setText(QStringLiteral("0.00"));
    }
    if (played && outcome.graphWritten &&
        (result == SimulationCompleted || result == SimulationStopped ||
         result == SimulationStakeError))
        OpenGraphWindow(this, request.graphPath);
    // The window was closed while the run lasted: it closes now that the run has ended.
    if (closeAfterRun_) {
        closeAfterRun_ = false;
        close();
    }
}

void TCorvellaMain::BtnAutoCancelClick()
{
    if (game_.F_PLAYMODE != 2)
        return;
    if (MessageBoxCentered(this, SJIS("オート処理を中断します\r\nよろしいですか？"),
                           QMessageBox::Question,
                           QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
        App().CancelRequested = true;
}

void TCorvellaMain::BtnFileOpenClick()
{
    if (game_.F_PLAYMODE != 0)
        return;
    ChooseFileInto(this, BasePath() + "log", SJIS("ファイルを選択してください。"), OutFilePath_,
                   "*.TXT");
}

void TCorvellaMain::BtnLogViewClick()
{
    if (game_.F_PLAYMODE != 0)
        return;
    const std::string path = FromQt(OutFilePath_->text());
    if (path.empty() || !FileExists(path)) {
        MessageBoxCentered(this,
                           SJIS("ログファイルが存在しません\r\n") +
                               SJIS("オート実行を行うか参照ボタンより過去ログを選択してください"),
                           QMessageBox::Warning, QMessageBox::Ok);
        return;
    }
    ShowLogViewer(this, path);
}

void TCorvellaMain::BtnGraphViewClick()
{
    if (game_.F_PLAYMODE == 1)
        return;
    OpenGraphWindow(this, std::string());
}

void TCorvellaMain::BtnBankrollStudyClick()
{
    if (game_.F_PLAYMODE != 0)
        return;
    if (BankrollStudy_ == nullptr) {
        BankrollStudy_ = new TBankrollStudyForm(game_, this);
        // Placed over the table the first time; later it stays where the user moved it.
        BankrollStudy_->adjustSize();
        CenterOver(this, BankrollStudy_);
    }
    if (!BankrollStudy_->IsRunning())
        BankrollStudy_->Prepare(FromQt(StrategyCombo_->currentText()),
                                FromQt(BetSysCombo_->currentText()), game_.F_BALANCE.Text());
    BankrollStudy_->show();
    BankrollStudy_->raise();
    BankrollStudy_->activateWindow();
}

void TCorvellaMain::BtnExpectedValueClick()
{
    if (game_.F_PLAYMODE != 0)
        return;
    if (ExpectedValue_ == nullptr) {
        ExpectedValue_ = new TExpectedValueForm(game_, this);
        // A chart saved there is in the simulator's list at once.
        ExpectedValue_->SetChartsChangedHandler([this] { ReloadSimulatorLists(); });
        ExpectedValue_->adjustSize();
        CenterOver(this, ExpectedValue_);
    }
    ExpectedValue_->Prepare(FromQt(StrategyCombo_->currentText()));
    ExpectedValue_->show();
    ExpectedValue_->raise();
    ExpectedValue_->activateWindow();
}

void TCorvellaMain::BtnAutoExecStopSetClick()
{
    if (game_.F_PLAYMODE != 0)
        return;
    ShowAutoStopDialog(this, game_);
}

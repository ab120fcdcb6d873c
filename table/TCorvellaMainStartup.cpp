// The main window's first display, closing, timers, waiting and the buttons that open panels
// and other windows.

#include "presentation/app_state.h"
#include "table/TCorvellaMain.h"

#include "common/net/server_settings.h"
#include "table/ActiveHandMark.h"
#include "table/ImageButton.h"
#include "table/RulesInput.h"
#include "table/StartupFiles.h"
#include "table/TRuleDlgForm.h"
#include "table/TableLayout.h"

#include "contact/TInformationForm.h"
#include "contact/TWebBrowserForm.h"
#include "counting/advisor/CountAdvisorWindow.h"
#include "counting/display/CountingWindows.h"
#include "counting/trainer/ui/TrainingWindows.h"
#include "engine/engine_state.h"
#include "engine/error_report.h"
#include "engine/rules.h"
#include "engine/shoe.h"
#include "launcher/info/CommunityBoard.h"
#include "launcher/info/UpdateInfoWindows.h"
#include "launcher/startup/TSocialUpdateForm.h"
#include "launcher/startup/companion_game.h"
#include "ledger/ui/LedgerWindows.h"
#include "presentation/AnimationTiming.h"
#include "presentation/Screenshot.h"
#include "presentation/SelectChipImage.h"
#include "presentation/sound/SoundPlayers.h"
#include "presentation/soundui/TSoundSettingForm.h"
#include "strategy/ui/StrategyWindows.h"

#include "common/UnitTaskList.h"
#include "common/eucsjis.h"
#include "common/fileio.h"
#include "common/ui/Dialogs.h"
#include "common/ui/DocumentMessage.h"
#include "common/ui/QtText.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace {

bool instantWaits = false;

// The sound never stops the table: whatever goes wrong, play goes on with what could be set.
SoundSettingsLoad ApplySoundSettingsQuietly(bool playMusic)
{
    try {
        return ApplySoundSettings(playMusic);
    } catch (const std::exception&) {
        return SoundSettingsLoad::Read;
    }
}

} // namespace

void TCorvellaMain::SetInstantWaits(bool instant)
{
    instantWaits = instant;
    SetInstantAnimations(instant);
}

// The table's limits are money: written with two decimals like every amount on the table.
void TCorvellaMain::ShowTableLimits()
{
    Label4_->setText(ToQt(FormatMoney(static_cast<float>(game_.F_MINIMUM))));
    Label5_->setText(ToQt(FormatMoney(static_cast<float>(game_.F_MAXIMUM))));
}

bool TCorvellaMain::InstantWaits()
{
    return instantWaits;
}

void TCorvellaMain::Wait(int ms)
{
    if (instantWaits || ms <= 0) {
        QCoreApplication::processEvents();
        return;
    }
    QEventLoop loop;
    WaitTimer_->setInterval(ms);
    const auto connection = connect(WaitTimer_, &QTimer::timeout, &loop, &QEventLoop::quit);
    WaitTimer_->start();
    loop.exec();
    disconnect(connection);
}

void TCorvellaMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The first display's work runs once the window is on the screen.
    if (!firstPaint_) {
        firstPaint_ = true;
        QTimer::singleShot(0, this, &TCorvellaMain::FormPaintOnce);
    }
}

void TCorvellaMain::FormPaintOnce()
{
    const std::vector<std::string> missing = MissingStartupFiles();
    if (!missing.empty()) {
        startupSucceeded_ = false;
        MessageBoxCentered(this, MissingFilesMessage(WebAddresses::Load(BasePath()).downloadPage),
                           QMessageBox::Critical, QMessageBox::Ok);
        close();
        return;
    }

    ReloadSimulatorLists();
    // A damaged sound settings file is said once, here; the sound settings window writes a
    // new one when it closes.
    if (ApplySoundSettingsQuietly(true) == SoundSettingsLoad::Unreadable)
        MessageBoxCentered(this, SoundSettingsUnreadableMessage(), QMessageBox::Warning,
                           QMessageBox::Ok);
    RuleSettings loaded;
    const RulesLoad rules = LoadRules(game_, &loaded);
    if (rules == RulesLoad::Loaded)
        App().GameSpeed = loaded.gameSpeed;
    if (rules != RulesLoad::Loaded) {
        // No usable rules file (missing, invalid or unreadable): the table is set up afresh.
        // The dialog cannot be cancelled; its confirmation puts the rules into the engine
        // state and writes the file (or says that it could not).
        MessageBoxCentered(
            this, rules == RulesLoad::Missing ? RulesMissingMessage() : RulesInvalidMessage(),
            QMessageBox::Warning, QMessageBox::Ok);
        if (ShowRulesDialog(this, game_, true) != 0) {
            // Only the end of the program takes the dialog away unconfirmed: never play
            // without rules.
            startupSucceeded_ = false;
            close();
            return;
        }
    }
    ShowTableLimits();
    Label9_->setText(ToQt(FormatMoney(game_.F_BALANCE.Value())));
    ResetRecordDisplay();
    OutFilePath_->setText(ToQt(BasePath() + "log/log.txt"));
    game_.F_CHIPRATE = 1;
    SelectChipImage(chipImages_[0]);
}

void TCorvellaMain::closeEvent(QCloseEvent* event)
{
    if (startupSucceeded_) {
        // A run is asked to stop; the window stays until it has.
        if (game_.F_PLAYMODE == 2) {
            App().CancelRequested = true;
            closeAfterRun_ = true;
            event->ignore();
            return;
        }
        // The chart viewer asks about its unsaved chart; one it could not save keeps both
        // windows open.
        if (!busy_ && !CloseBasicStrategyViewer()) {
            event->ignore();
            return;
        }
        // A step of a round is on its way (an animation or a pause of its handler, which
        // is still running): it has to end first.
        if (busy_) {
            MessageBoxCentered(this,
                               SJIS("ラウンドの処理中のため終了できません\r\n"
                                    "処理が終わってから閉じてください"),
                               QMessageBox::Information, QMessageBox::Ok);
            event->ignore();
            return;
        }
        // Betting or a hand waiting for a decision: the window closes as at any time, and an
        // unfinished hand's stake, already out of the balance, stays lost.
        StopFlashing();
        try {
            SaveRulesOnClose(game_, App().GameSpeed);
        } catch (const FileError&) {
            MessageBoxCentered(this, RulesNotSavedMessage(), QMessageBox::Warning, QMessageBox::Ok);
        }
        ClearEngineState(game_);
    }
    RequestMusicStop();
    // The web window opened from here closes with the table.
    CloseWebBrowser();
    event->accept();
}

void TCorvellaMain::Timer1Timer()
{
    const int sheet = game_.F_PLAYERSHEETNO;
    if (sheet < 1 || sheet > 4)
        return;
    QLabel* total = playerTotals_[static_cast<size_t>(sheet - 1)];
    flashOn_ = !flashOn_;
    total->setStyleSheet(TotalStyleSheet(flashOn_));
}

// The active hand waits for the player: its total flashes and its outline is drawn.
void TCorvellaMain::StartFlashing()
{
    flashOn_ = false;
    Timer1_->start();
    MarkActiveHand();
}

void TCorvellaMain::StopFlashing()
{
    Timer1_->stop();
    handMark_->Hide();
    for (QLabel* total : playerTotals_)
        total->setStyleSheet(TotalStyleSheet(false));
}

void TCorvellaMain::HidePanels()
{
    SettingPanel_->hide();
    ViewPanel_->hide();
}

void TCorvellaMain::Image1Click()
{
    if (busy_)
        return;
    ViewPanel_->hide();
    SettingPanel_->setVisible(!SettingPanel_->isVisible());
    SettingPanel_->raise();
}

void TCorvellaMain::Image2Click()
{
    if (busy_)
        return;
    SettingPanel_->hide();
    ViewPanel_->setVisible(!ViewPanel_->isVisible());
    ViewPanel_->raise();
}

void TCorvellaMain::Image3Click()
{
    if (busy_)
        return;
    HidePanels();
    ShowSoundSettings(this);
}

void TCorvellaMain::Image4Click()
{
    if (busy_ || !Image4_->isEnabled())
        return;
    FoldAutoGroup();
}

void TCorvellaMain::FoldAutoGroup()
{
    using namespace TableLayout;
    Image4_->setEnabled(false);
    const bool opening = !autoGroupOpen_;
    if (opening)
        AutoGroup_->show();
    const int from = opening ? FoldedHeight : UnfoldedHeight;
    const int to = opening ? UnfoldedHeight : FoldedHeight;
    const int step = opening ? 1 : -1;
    for (int h = from + step; h != to + step; h += step) {
        setFixedHeight(h);
        if (!instantWaits)
            QCoreApplication::processEvents();
    }
    if (!opening)
        AutoGroup_->hide();
    autoGroupOpen_ = opening;
    Image4_->setEnabled(true);
}

void TCorvellaMain::Image5Click()
{
    SaveScreenshot(this);
}

void TCorvellaMain::BtnManualViewClick()
{
    if (busy_)
        return;
    HidePanels();
    if (game_.F_PLAYMODE == 1)
        return;
    std::string message;
    const std::string manual = BasePath() + "Manual.pdf";
    if (const int error = OpenDocument(manual, message); error != 0)
        MessageBoxCentered(this, DocumentNotOpenedMessage(manual, error), QMessageBox::Warning,
                           QMessageBox::Ok);
}

void TCorvellaMain::KeijibanIMGClick()
{
    if (game_.F_PLAYMODE == 1 || busy_)
        return;
    try {
        OpenCommunityBoard(this);
    } catch (const std::exception& error) {
        ReportUnexpectedError(error, SJIS("予期せぬエラーが発生しました エラーコード:-81\r\n"));
    }
}

void TCorvellaMain::BtnUpdateInfoClick()
{
    if (game_.F_PLAYMODE == 1 || busy_)
        return;
    HidePanels();
    ShowUpdateInfo(this);
}

void TCorvellaMain::BtnInfoClick()
{
    if (game_.F_PLAYMODE == 1 || busy_)
        return;
    HidePanels();
    ShowContactForm(this);
}

void TCorvellaMain::StrategyViewBtnClick()
{
    if (busy_)
        return;
    HidePanels();
    // The viewer stays beside the table; charts saved or deleted in it refill the list.
    ShowBasicStrategyViewer(this, [this] { ReloadSimulatorLists(); });
}

void TCorvellaMain::CountingSetBtnClick()
{
    if (game_.F_PLAYMODE != 0 || busy_)
        return;
    HidePanels();
    // Counting needs a shoe that lasts: the fair mode without a new shoe every round.
    if (game_.F_SHUFFLE == 0 || game_.F_RANDOMMODE != RandomModeLabel(RandomMode::Fair)) {
        MessageBoxCentered(this,
                           SJIS("カウントウインドウを表示するには【ルール設定】より\r\n"
                                "乱数モードを【完全確率モード】に設定し\r\n"
                                "毎ゲームシャッフルを【しない】に設定してください。"),
                           QMessageBox::Information, QMessageBox::Ok);
        return;
    }
    MessageBoxCentered(this, SJIS("シャッフルを行います"), QMessageBox::Information,
                       QMessageBox::Ok);
    ActionBetClearIMGClick();
    // The rules in force go to the file first, so that a remembered balance is the one
    // played to, not the one of the last save.
    try {
        SaveRules(game_, App().GameSpeed);
    } catch (const FileError&) {
        MessageBoxCentered(this, RulesNotSavedMessage(), QMessageBox::Warning, QMessageBox::Ok);
    }
    // A fresh table: the shoe emptied (the next deal shuffles a new one), the counts and the
    // round counter at 0.
    RestartTableAfterRules();
    ShowCountingWindow(this, game_);
    RefreshSeeThrough();
}

void TCorvellaMain::BtnSeeThroughBtnClick()
{
    if (busy_)
        return;
    HidePanels();
    ShowSeeThroughWindow(this, game_);
}

void TCorvellaMain::DormioBtnClick()
{
    if (busy_)
        return;
    HidePanels();
    ShowCountAdvisor(this);
}

bool TCorvellaMain::CloseToolWindows()
{
    // The chart viewer may ask to save its chart first; one it could not save stays open.
    if (!CloseBasicStrategyViewer())
        return false;
    CloseCountingWindow();
    CloseSeeThroughWindow();
    CloseCountAdvisor();
    return true;
}

void TCorvellaMain::TrainingIMGClick()
{
    if (game_.F_PLAYMODE != 0 || busy_)
        return;
    // The trainer plays on the engine of its own: the tool windows close, a bet on the spot
    // goes back to the balance, and the table starts afresh afterwards.
    if (!CloseToolWindows())
        return;
    HidePanels();
    ActionBetClearIMGClick();
    try {
        ShowTraining(this, game_);
    } catch (const std::exception& error) {
        ReportUnexpectedError(error, SJIS("予期せぬエラーが発生しました エラーコード:-82\r\n"));
    }
    RestartTableAfterRules();
}

void TCorvellaMain::BtnRecordDayIMGClick()
{
    if (game_.F_PLAYMODE != 0 || busy_)
        return;
    // The ledger keeps its files inside the installation: an installation the user cannot
    // write to (one set up by another user) cannot hold them.
    if (!LedgerFolderWritable()) {
        MessageBoxCentered(this,
                           SJIS("ラモンティカを管理者モードで実行していない為、この機能を使用する"
                                "ことができません\r\n管理者モードでの実行方法はメイン画面の　"
                                "アップデート情報　をご確認ください"),
                           QMessageBox::Warning, QMessageBox::Ok);
        return;
    }
    try {
        ShowLedger(this);
    } catch (const std::exception& error) {
        ReportUnexpectedError(error, SJIS("予期せぬエラーが発生しました エラーコード:-80\r\n"));
    }
}

void TCorvellaMain::PelloriaIMGClick()
{
    if (game_.F_PLAYMODE != 0 || busy_)
        return;
    // The game's files are brought up to date beside the installation before it starts.
    if (!CompanionFolderWritable(BasePath())) {
        MessageBoxCentered(this,
                           SJIS("ラモンティカを管理者モードで実行していない為、この機能を使用する"
                                "ことができません\r\n管理者モードでの実行方法はメイン画面の　"
                                "アップデート情報　をご確認ください"),
                           QMessageBox::Warning, QMessageBox::Ok);
        return;
    }
    HidePanels();
    if (!CloseToolWindows())
        return;
    try {
        if (ShowCompanionUpdate(SJIS("ラモンティカ"), {BasePath(), {}}) == QDialog::Accepted)
            StartCompanionGame();
    } catch (const std::exception& error) {
        ReportUnexpectedError(error, SJIS("予期せぬエラーが発生しました エラーコード:-85\r\n"));
    }
}

void TCorvellaMain::StartCompanionGame()
{
    Pause(1000);
    RequestMusicStop();
    const std::string program = CompanionProgram(BasePath());
    ProcessHandle game;
    const int error = StartProgram(program, game);
    if (error != 0) {
        MessageBoxCentered(this,
                           SJIS("ペロリアのプログラムを起動できませんでした。\rお問い合わせより"
                                "ご連絡ください\r") +
                               program + SJIS("ｺｰﾄﾞ =") + std::to_string(error),
                           QMessageBox::Warning, QMessageBox::Ok);
        return;
    }
    // The table steps aside while the game runs and comes back, with its music, afterwards.
    Pause(1000);
    hide();
    WaitForProgramEnd(game);
    show();
    raise();
    activateWindow();
    ApplySoundSettingsQuietly(true);
}

void TCorvellaMain::ReportUnexpectedError(const std::exception& error, const std::string& firstLine)
{
    // The message promises a report to the maker: the detail, the engine state and the report
    // go out (or stay in Errlog/ when no server is set).
    RecordErrorDetail(error.what());
    MessageBoxCentered(this, UnexpectedErrorMessage(firstLine), QMessageBox::Critical,
                       QMessageBox::Ok);
    SendErrorReport(game_, errorReports_, {}, {});
}

void TCorvellaMain::CardShown()
{
    CountingWindowShowCard();
    RefreshSeeThrough();
}

void TCorvellaMain::RuleSettingBtnClick()
{
    // Between rounds only: new rules restart the table.
    if (game_.F_PLAYMODE != 0 || busy_)
        return;
    HidePanels();
    // New rules start a new table: the counting aids close.
    CloseCountingWindow();
    CloseSeeThroughWindow();
    // The dialog shows the file, so it gets the rules in force first.
    try {
        SaveRules(game_, App().GameSpeed);
    } catch (const FileError&) {
        MessageBoxCentered(this, RulesNotSavedMessage(), QMessageBox::Warning, QMessageBox::Ok);
    }
    // Cancelled: the dialog has changed nothing, and neither does the table.
    if (ShowRulesDialog(this, game_, false) != 0)
        return;
    RestartTableAfterRules();
}

void TCorvellaMain::RestartTableAfterRules()
{
    for (int i = 0; i < ActionCount; ++i)
        ShowAction(static_cast<ActionIndex>(i), i == Deal);
    // The confirmed rules, as the dialog stored them and wrote them to the file, over a
    // fresh engine state. They are taken from the confirmation rather than read back, so
    // they hold also when the file could not be written (the dialog has said so).
    // Windows left open (the chart viewer, the count advisor) are the program's, not the
    // game's: the reset leaves them alone.
    const RuleSettings confirmed = CurrentRules(game_);
    ResetEngineState(game_);
    ApplyRules(game_, confirmed);
    ApplySoundSettingsQuietly(false);
    ShowTableLimits();
    Label9_->setText(ToQt(FormatMoney(game_.F_BALANCE.Value())));
    ResetRecordDisplay();
    ClearTable();
    Label10_->setText(QStringLiteral("0.00"));
    Label11_->setText(QStringLiteral("0.00"));
    ShowChipStack(betChips_[0], 0);
    SetDealLabels(false);
    bannerShown_ = false;
    SettingPanel_->hide();
}

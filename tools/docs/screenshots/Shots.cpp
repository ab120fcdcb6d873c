#include "Shots.h"

#include "LedgerShots.h"
#include "ShotHelpers.h"
#include "ShotInstallation.h"
#include "WindowPicture.h"

#include "analysis/ui/TExpectedValueForm.h"
#include "betsystem/ui/TBetSysPatternForm.h"
#include "contact/TFileUploadForm.h"
#include "contact/TInformationForm.h"
#include "counting/advisor/CountAdvisorWindow.h"
#include "counting/advisor/TDormioMainForm.h"
#include "counting/display/CountingWindows.h"
#include "counting/trainer/ui/TCountingAnswerForm.h"
#include "counting/trainer/ui/TTrainingExecForm.h"
#include "counting/trainer/ui/TTrainingForm.h"
#include "engine/engine_state.h"
#include "engine/rules.h"
#include "engine/shoe.h"
#include "launcher/TForm1.h"
#include "launcher/info/TUpdateInfoFrom.h"
#include "launcher/info/TUpdateMethodForm.h"
#include "launcher/startup/TSocialUpdateForm.h"
#include "launcher/startup/TSplashForm.h"
#include "presentation/soundui/TSoundSettingForm.h"
#include "results/ui/LogTextView.h"
#include "results/ui/TGraphBunsekiForm.h"
#include "results/ui/TGraphForm.h"
#include "results/ui/TLogViewForm.h"
#include "results/ui/TStopJyokenForm.h"
#include "simulator/ui/TBankrollStudyForm.h"
#include "strategy/ui/StrategyWindows.h"
#include "strategy/ui/TActionNGSelectForm.h"
#include "strategy/ui/TActionSelectCntForm.h"
#include "strategy/ui/TActionSelectForm.h"
#include "strategy/ui/TBasicStrategyForm.h"
#include "strategy/ui/TSetCntCategoryForm.h"
#include "table/TCorvellaMain.h"
#include "table/TRuleDlgForm.h"

#include "common/eucsjis.h"
#include "common/install_folder.h"
#include "common/ui/DialogScript.h"
#include "common/ui/QtText.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMovie>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTimer>

#include <stdexcept>
#include <string>

namespace {

// The seed of the table's shoe: its first round is a hand still to be played (a pair of
// eights against a five, so that split is offered), the one the table's picture shows.
constexpr std::uint64_t TableSeed = 19;
// The seed of the automatic run and of the trainer (the bankroll study has a seed field).
constexpr std::uint64_t RunSeed = 11;
// The trainer's first hand: one that waits for a decision.
constexpr std::uint64_t TrainingSeed = 2;

const QString MultiDeckChart = QStringLiteral("基本戦略マルチデッキ");

} // namespace

// The table and what the shots have done to it so far.
struct ShotSession::State
{
    DialogScript script;
    ModalCatcher catcher;
    std::unique_ptr<TCorvellaMain> table;
    std::uint64_t seed = 0; // the table's game's, when the table is made
    bool roundDealt = false;
    bool roundFinished = false;
    QImage graph;
    QImage graphSummary;
    QImage logViewer;

    ~State()
    {
        CloseSeeThroughWindow();
        CloseCountingWindow();
        CloseCountAdvisor();
        CloseBasicStrategyViewer();
        table.reset();
        TCorvellaMain::SetInstantWaits(false);
    }

    TCorvellaMain& Table()
    {
        if (!table) {
            TCorvellaMain::SetInstantWaits(true);
            table = std::make_unique<TCorvellaMain>();
            // Nothing is dealt before the first display: seeded now, the shoes are those of a
            // seed given before the table was made.
            SeedRandom(table->TableGame(), seed);
            table->show();
            Require(
                SettleUntil([this] { return !Child<QLabel>(*table, "Label5").text().isEmpty(); }),
                "the table's first display did not finish");
        }
        return *table;
    }

    // A round dealt from a seeded shoe and left for the player's decision, with the counting
    // window open beside the table.
    TCorvellaMain& DealtTable()
    {
        TCorvellaMain& window = Table();
        if (!roundDealt) {
            roundDealt = true;
            window.CountingSetBtnClick();
            SeedRandom(window.TableGame(), TableSeed);
            window.ChipClick(25);
            window.BetsIMGClick();
            window.BetsIMGClick();
            window.ChipClick(5);
            window.BetsIMGClick();
            window.ActionDealIMGClick();
            Require(window.TableGame().F_PLAYMODE == 1,
                    "the table's seeded round did not stop for a decision");
            // The hand's total blinks while the player decides: held in its first state.
            Child<QTimer>(window, "Timer1").stop();
            Settle();
        }
        return window;
    }

    TCorvellaMain& FinishedTable()
    {
        TCorvellaMain& window = DealtTable();
        if (!roundFinished) {
            roundFinished = true;
            for (int i = 0; i < 8 && window.TableGame().F_PLAYMODE == 1; ++i)
                window.ActionStandIMGClick();
            Require(window.TableGame().F_PLAYMODE == 0, "the table's round did not end");
        }
        return window;
    }

    // An automatic run of 2,000 rounds from the simulator group; its graph window (and the
    // summary beside it) and its log are pictured on the way.
    void EnsureRun()
    {
        if (!graph.isNull())
            return;
        TCorvellaMain& window = FinishedTable();
        if (!Child<QWidget>(window, "AutoGroup").isVisible())
            window.Image4Click();
        Choose(window, "BetSysCombo", QStringLiteral("ココモ法"));
        Choose(window, "StrategyCombo", MultiDeckChart);
        Child<QLineEdit>(window, "AutoCnt").setText(QStringLiteral("2000"));
        SeedRandom(window.TableGame(), RunSeed);
        // "終了しました グラフを表示します"; closing the graph keeps nothing.
        script.QueueMessageBoxAnswer(QMessageBox::Ok);
        catcher.Queue([this](QWidget& modal) {
            auto* form = qobject_cast<TGraphForm*>(&modal);
            Require(form != nullptr, "the run did not end with the graph window");
            graph = WindowPicture(*form);
            // "詳細解析値" opens the run's summary beside the graph.
            Child<QPushButton>(*form, "Button5").click();
            if (TGraphBunsekiForm* summary = form->SummaryForm())
                graphSummary = WindowPicture(*summary);
            script.QueueMessageBoxAnswer(QMessageBox::Yes);
            form->close();
        });
        window.BtnAutoExecClick();
        Require(!graph.isNull(), "the run's graph window did not open");
        Settle();
    }
};

// The table as it is pictured: the companion game's button is a moving picture (it moves
// again whenever the button is enabled), held at its first frame.
QImage TablePicture(TCorvellaMain& table)
{
    if (QMovie* movie = Child<QLabel>(table, "PelloriaIMG").movie()) {
        movie->setPaused(true);
        movie->jumpToFrame(0);
    }
    return WindowPicture(table);
}

ShotSession::ShotSession(std::uint64_t seed) : state_(std::make_unique<State>())
{
    state_->seed = seed;
}
ShotSession::~ShotSession() = default;

namespace {

using State = ShotSession::State;

QImage TableShot(ShotSession& session)
{
    return TablePicture(session.Get().DealtTable());
}

QImage CountingShot(ShotSession& session)
{
    // The counts after the whole round: the dealer's cards are counted too.
    session.Get().FinishedTable();
    QWidget* window = CountingWindow();
    Require(window != nullptr, "the counting window did not open");
    return WindowPicture(*window);
}

QImage SeeThroughShot(ShotSession& session)
{
    TCorvellaMain& table = session.Get().DealtTable();
    table.BtnSeeThroughBtnClick();
    QWidget* window = SeeThroughWindow();
    Require(window != nullptr, "the see-through window did not open");
    QImage picture = WindowPicture(*window);
    CloseSeeThroughWindow();
    return picture;
}

QImage AutoGroupShot(ShotSession& session)
{
    State& state = session.Get();
    state.EnsureRun();
    return TablePicture(*state.table);
}

QImage GraphShot(ShotSession& session)
{
    session.Get().EnsureRun();
    return session.Get().graph;
}

QImage GraphSummaryShot(ShotSession& session)
{
    session.Get().EnsureRun();
    Require(!session.Get().graphSummary.isNull(), "the graph's summary did not open");
    return session.Get().graphSummary;
}

QImage LogViewerShot(ShotSession& session)
{
    State& state = session.Get();
    state.EnsureRun();
    const std::string log = FromQt(Child<QLineEdit>(*state.table, "OutFilePath").text());
    TLogViewForm form(state.table.get());
    form.OpenFile(log);
    form.resize(TLogViewForm::FormWidth, TLogViewForm::FormHeight);
    form.show();
    Require(
        SettleUntil([&form] { return !form.Memo()->IsLoading() && form.Memo()->LineCount() > 0; }),
        "the log viewer did not read the run's log");
    return WindowPicture(form);
}

QImage StopConditionsShot(ShotSession& session)
{
    TCorvellaMain& table = session.Get().Table();
    TStopJyokenForm form(table.TableGame(), &table);
    form.ReadSettingsFile();
    return WindowPicture(form);
}

QImage RulesShot(ShotSession& session)
{
    // The dialog shows the rules file: the defaults, as a first start shows them, and then the
    // installation's own rules again.
    TCorvellaMain& table = session.Get().Table();
    WriteRulesFile(DefaultRules());
    QImage picture;
    {
        TRuleDlgForm form(table.TableGame(), &table);
        picture = WindowPicture(form);
    }
    WriteRulesFile(ShotInstallation::Rules());
    return picture;
}

QImage SoundShot(ShotSession& session)
{
    TSoundSettingForm form(&session.Get().Table());
    QImage picture = WindowPicture(form);
    form.hide();
    return picture;
}

QImage StrategyEditorShot(ShotSession& session)
{
    TBasicStrategyForm form(&session.Get().Table());
    form.show();
    Settle();
    Choose(form, "StrategyCombo", MultiDeckChart);
    return WindowPicture(form);
}

QImage StrategyViewerShot(ShotSession& session)
{
    TCorvellaMain& table = session.Get().Table();
    table.StrategyViewBtnClick();
    QWidget* viewer = BasicStrategyViewer();
    Require(viewer != nullptr, "the strategy viewer did not open");
    Settle();
    Choose(*viewer, "StrategyCombo", QStringLiteral("HiLoカウント戦略"));
    QImage picture = WindowPicture(*viewer);
    CloseBasicStrategyViewer();
    return picture;
}

QImage ActionSelectShot(ShotSession& session)
{
    TActionSelectForm form(&session.Get().Table());
    return WindowPicture(form);
}

QImage ActionFallbackShot(ShotSession& session)
{
    TActionNGSelectForm form("D", &session.Get().Table());
    return WindowPicture(form);
}

QImage CountActionShot(ShotSession& session)
{
    TActionSelectCntForm form("H,3,S", &session.Get().Table());
    return WindowPicture(form);
}

QImage CountCategoryShot(ShotSession& session)
{
    TSetCntCategoryForm form("Hilo", &session.Get().Table());
    return WindowPicture(form);
}

QImage BetSystemShot(ShotSession& session)
{
    TBetSysPatternForm form(&session.Get().Table());
    form.show();
    Settle();
    Choose(form, "ComboBox1", QStringLiteral("マーチンゲール"));
    return WindowPicture(form);
}

QImage CardSettingShot(ShotSession& session)
{
    State& state = session.Get();
    TBetSysPatternForm form(&state.Table());
    form.show();
    Settle();
    Choose(form, "ComboBox1", QStringLiteral("マーチンゲール"));
    QImage picture;
    state.catcher.Queue([&picture](QWidget& modal) {
        picture = WindowPicture(modal);
        modal.close();
    });
    Child<QPushButton>(form, "Card2Setting").click();
    Require(!picture.isNull(), "the card dialog did not open");
    return picture;
}

QImage DormioShot(ShotSession& session)
{
    TCorvellaMain& table = session.Get().Table();
    table.DormioBtnClick();
    TDormioMainForm* advisor = CountAdvisorWindow();
    Require(advisor != nullptr, "the count advisor did not open");
    // The cards of a few rounds seen at a table: small cards more than large ones.
    for (const int rank : {2, 5, 10, 3, 1, 6, 4, 10, 5, 9, 2, 6, 3, 8, 4, 10, 6, 2})
        advisor->CardButtonClick(rank);
    QImage picture = WindowPicture(*advisor);
    CloseCountAdvisor();
    return picture;
}

QImage TrainingSetupShot(ShotSession& session)
{
    TCorvellaMain& table = session.Get().Table();
    TTrainingForm form(table.TableGame(), &table);
    form.show();
    Settle();
    Child<QRadioButton>(form, "RadioButton1").setChecked(true);
    Choose(form, "StrategyCombo", MultiDeckChart);
    return WindowPicture(form);
}

QImage TrainingShot(ShotSession& session)
{
    TCorvellaMain& table = session.Get().Table();
    TTrainingForm setup(table.TableGame(), &table);
    setup.show();
    Settle();
    Child<QRadioButton>(setup, "RadioButton1").setChecked(true);
    Choose(setup, "StrategyCombo", MultiDeckChart);
    const std::vector<std::string> parameters = setup.TrainingParameters();
    Require(!parameters.empty(), "the trainer's setup refused its choice");
    TTrainingExecForm::SetInstantWaits(true);
    QImage picture;
    {
        TTrainingExecForm form(parameters, table.TableGame(), &setup);
        form.show();
        Settle();
        // The session plays a game of its own, whose first shoe was shuffled when it opened:
        // the seeded one replaces it.
        SeedRandom(form.SessionGame(), TrainingSeed);
        BuildShoe(form.SessionGame());
        form.StartButtonClick();
        picture = WindowPicture(form);
        form.EndButtonClick();
    }
    TTrainingExecForm::SetInstantWaits(false);
    return picture;
}

QImage CountQuizShot(ShotSession& session)
{
    TCountingAnswerForm form(&session.Get().Table());
    return WindowPicture(form);
}

QImage BankrollStudyShot(ShotSession& session)
{
    TCorvellaMain& table = session.Get().Table();
    TBankrollStudyForm form(table.TableGame(), &table);
    form.Prepare(FromQt(MultiDeckChart), Utf8ToShiftJis("ココモ法"), "5000");
    Child<QSpinBox>(form, "TrialsEdit").setValue(400);
    Child<QSpinBox>(form, "RoundsEdit").setValue(2000);
    Child<QLineEdit>(form, "SeedEdit").setText(QStringLiteral("1"));
    // Sized to its contents, as the table opens it.
    form.adjustSize();
    form.show();
    Settle();
    form.BtnStudyStartClick();
    Require(SettleUntil([&form] { return !form.IsRunning(); }, 60000),
            "the bankroll study did not end");
    // The study's time on this machine is the one figure that changes from run to run: the
    // picture shows a time of one run here.
    auto& progress = Child<QLabel>(form, "ProgressText");
    progress.setText(progress.text().replace(QRegularExpression(QStringLiteral("[0-9.]+ 秒")),
                                             QStringLiteral("0.1 秒")));
    return WindowPicture(form);
}

QImage ExpectedValueShot(ShotSession& session)
{
    TCorvellaMain& table = session.Get().Table();
    TExpectedValueForm form(table.TableGame(), &table);
    form.Prepare(FromQt(MultiDeckChart));
    form.show();
    Require(SettleUntil([&form] { return !form.IsRunning(); }, 60000),
            "the expected-value analysis did not end");
    return WindowPicture(form);
}

QImage ContactShot(ShotSession& session)
{
    TInformationForm form(&session.Get().Table());
    return WindowPicture(form);
}

QImage FileUploadShot(ShotSession& session)
{
    TFileUploadForm form(&session.Get().Table());
    return WindowPicture(form);
}

QImage UpdateInfoShot(ShotSession& session)
{
    TUpdateInfoFrom form(&session.Get().Table());
    return WindowPicture(form);
}

QImage AdminHelpShot(ShotSession& session)
{
    TUpdateMethodForm form(&session.Get().Table());
    return WindowPicture(form);
}

QImage LauncherShot(ShotSession&)
{
    // No server is set and there is no main program to start: the window stops at its
    // message (answered by the script), showing the splash.
    LauncherSetup setup;
    setup.installFolder = BasePath();
    setup.mainProgram = "corvella-not-installed";
    setup.waitForMainProgramMs = 0;
    setup.startDelayMs = 0;
    TForm1 form(nullptr, setup);
    return WindowPicture(form);
}

QImage CompanionUpdateShot(ShotSession& session)
{
    // No server is set for the game's files: the window says so (answered by the script) and
    // closes, showing what it shows while the files are fetched.
    CompanionUpdateSetup setup;
    setup.installFolder = BasePath();
    setup.companionFolder = BasePath() + "../socialgame/";
    TSocialUpdateForm form(&session.Get().Table(), setup);
    return WindowPicture(form);
}

QImage SplashShot(ShotSession&)
{
    TSplashForm form;
    // As the main program shows it while it checks the launcher for an update.
    form.SetStatus(QStringLiteral("アップデートを確認しています．．．"));
    form.ProgressBar()->setRange(0, 100);
    form.ProgressBar()->setValue(40);
    return WindowPicture(form);
}

} // namespace

const std::vector<Shot>& AllShots()
{
    static const std::vector<Shot> shots = {
        {"launcher", LauncherShot},
        {"splash", SplashShot},
        {"table", TableShot},
        {"counting", CountingShot},
        {"see_through", SeeThroughShot},
        {"companion_update", CompanionUpdateShot},
        {"rules", RulesShot},
        {"sound", SoundShot},
        {"auto_group", AutoGroupShot},
        {"graph", GraphShot},
        {"graph_summary", GraphSummaryShot},
        {"log_viewer", LogViewerShot},
        {"stop_conditions", StopConditionsShot},
        {"bankroll_study", BankrollStudyShot},
        {"expected_value", ExpectedValueShot},
        {"strategy_editor", StrategyEditorShot},
        {"strategy_viewer", StrategyViewerShot},
        {"action_select", ActionSelectShot},
        {"action_fallback", ActionFallbackShot},
        {"count_action", CountActionShot},
        {"count_category", CountCategoryShot},
        {"bet_system", BetSystemShot},
        {"card_setting", CardSettingShot},
        {"dormio", DormioShot},
        {"training_setup", TrainingSetupShot},
        {"training", TrainingShot},
        {"count_quiz", CountQuizShot},
        {"ledger_entry", [](ShotSession& s) { return LedgerEntryShot(s.Get().Table()); }},
        {"ledger_preview", [](ShotSession& s) { return LedgerPreviewShot(s.Get().Table()); }},
        {"condition_search", [](ShotSession& s) { return ConditionSearchShot(s.Get().Table()); }},
        {"date_select", [](ShotSession& s) { return DateSelectShot(s.Get().Table()); }},
        {"display_items", [](ShotSession& s) { return DisplayItemsShot(s.Get().Table()); }},
        {"play_history", [](ShotSession& s) { return PlayHistoryShot(s.Get().Table()); }},
        {"bonus", [](ShotSession& s) { return BonusShot(s.Get().Table()); }},
        {"contact", ContactShot},
        {"file_upload", FileUploadShot},
        {"update_info", UpdateInfoShot},
        {"admin_help", AdminHelpShot},
    };
    return shots;
}

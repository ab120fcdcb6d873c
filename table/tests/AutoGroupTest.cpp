// Automatic runs from the main window's simulator group, on the offscreen platform in a
// temporary installation folder with the shipped strategies and bet systems.

#include "presentation/app_state.h"
#include "table/StartupFiles.h"
#include "table/TCorvellaMain.h"

#include "counting/advisor/CountAdvisorWindow.h"
#include "counting/advisor/TDormioMainForm.h"
#include "engine/engine_state.h"
#include "engine/random.h"
#include "engine/rules.h"
#include "presentation/soundui/SoundDevices.h"
#include "results/auto_stop.h"
#include "simulator/run_simulation.h"
#include "strategy/ui/StrategyWindows.h"
#include "table/ImageButton.h"

#include "common/eucsjis.h"
#include "common/fileio.h"
#include "common/ui/DialogScript.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

class AutoGroupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder_.isValid());
        SetBasePath(Utf8ToShiftJis(folder_.path().toStdString() + "/"));
        for (const std::string& file : RequiredStartupFiles()) {
            if (file.back() == '/')
                ForceFolders(BasePath() + file);
            else
                WriteWholeFile(BasePath() + file, "");
        }
        const QDir base(folder_.path());
        for (const char* sub : {"strategy", "betpattern"}) {
            base.mkpath(QLatin1String(sub));
            const QDir shipped(QStringLiteral(SHIPPED_DATA "/") + QLatin1String(sub));
            for (const QString& name : shipped.entryList(QDir::Files))
                QFile::copy(shipped.filePath(name), base.filePath(QLatin1String(sub) + '/' + name));
        }
        WriteRulesFile(DefaultRules());
        TCorvellaMain::SetInstantWaits(true);

        // Windows that open modally at the end of a run (the graph window) are closed again.
        closer_.setInterval(50);
        QObject::connect(&closer_, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                ++modalWindowsClosed_;
                modal->close();
            }
        });
        closer_.start();

        window_ = std::make_unique<TCorvellaMain>();
        window_->show();
        QTest::qWait(50);
        SeedRandom(window_->TableGame(), 11);
    }

    void TearDown() override
    {
        closer_.stop();
        window_.reset();
        TCorvellaMain::SetInstantWaits(false);
    }

    template <typename T>
    T* Find(const char* name) const
    {
        return window_->findChild<T*>(QLatin1String(name));
    }

    void Choose(const char* system, const char* strategy, const char* rounds)
    {
        auto* systems = Find<QComboBox>("BetSysCombo");
        auto* strategies = Find<QComboBox>("StrategyCombo");
        systems->setCurrentIndex(systems->findText(QString::fromUtf8(system)));
        strategies->setCurrentIndex(strategies->findText(QString::fromUtf8(strategy)));
        Find<QLineEdit>("AutoCnt")->setText(QString::fromUtf8(rounds));
    }

    QStringList LogLines() const
    {
        QFile log(Find<QLineEdit>("OutFilePath")->text());
        if (!log.open(QIODevice::ReadOnly))
            return {};
        return QString::fromStdString(ShiftJisToUtf8(log.readAll().toStdString()))
            .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }

    // The machine's own sound server and mixer are left alone.
    ScopedSoundDevices devices_{SoundDevices{[] { return std::unique_ptr<OutputVolumeControl>(); },
                                             [] { return std::unique_ptr<MixerBackend>(); }}};
    QTemporaryDir folder_;
    std::unique_ptr<TCorvellaMain> window_;
    DialogScript script_;
    QTimer closer_;
    int modalWindowsClosed_ = 0;
};

} // namespace

TEST_F(AutoGroupTest, TheListsHoldTheShippedDataAndNothingIsChosen)
{
    auto* systems = Find<QComboBox>("BetSysCombo");
    EXPECT_EQ(systems->currentIndex(), -1);
    EXPECT_GE(systems->findText(QStringLiteral("フラットベット")), 0);
    EXPECT_GE(Find<QComboBox>("StrategyCombo")->findText(QStringLiteral("基本戦略マルチデッキ")),
              0);
    EXPECT_FALSE(systems->isEditable());
}

// What the user chose in the lists is chosen again at the next start, while it is there.
TEST_F(AutoGroupTest, TheChoicesAreRememberedForTheNextStart)
{
    auto* systems = Find<QComboBox>("BetSysCombo");
    auto* strategies = Find<QComboBox>("StrategyCombo");
    const auto choose = [](QComboBox* combo, const QString& name) {
        combo->setCurrentIndex(combo->findText(name));
        emit combo->activated(combo->currentIndex());
    };
    choose(systems, QStringLiteral("ココモ法"));
    choose(strategies, QStringLiteral("基本戦略シングルデッキ"));
    window_.reset();
    window_ = std::make_unique<TCorvellaMain>();
    window_->show();
    QTest::qWait(50);
    EXPECT_EQ(Find<QComboBox>("BetSysCombo")->currentText(), QStringLiteral("ココモ法"));
    EXPECT_EQ(Find<QComboBox>("StrategyCombo")->currentText(),
              QStringLiteral("基本戦略シングルデッキ"));

    // A chart that is gone leaves its list unchosen.
    window_.reset();
    ASSERT_EQ(DeleteFileRetry(StrategyFilePath(Utf8ToShiftJis("基本戦略シングルデッキ"))), 0);
    window_ = std::make_unique<TCorvellaMain>();
    window_->show();
    QTest::qWait(50);
    EXPECT_EQ(Find<QComboBox>("StrategyCombo")->currentIndex(), -1);
    EXPECT_EQ(Find<QComboBox>("BetSysCombo")->currentText(), QStringLiteral("ココモ法"));
}

TEST_F(AutoGroupTest, RefusalsBeforeARun)
{
    const struct
    {
        const char* system;
        const char* strategy;
        const char* rounds;
        bool withTable;
        const char* message;
    } cases[] = {
        {"", "", "100", false, "システムとストラテジを選択してください"},
        {"フラットベット", "基本戦略マルチデッキ", "1000001", false,
         "処理のみでの自動実行は1,000,000回までです"},
        {"フラットベット", "基本戦略マルチデッキ", "1001", true,
         "GUI有での自動実行は1,000回までです\n処理のみでの自動実行は1,000,000回までです"},
    };
    for (const auto& c : cases) {
        Choose(c.system, c.strategy, c.rounds);
        if (c.withTable)
            window_->BtnAutoExecGUIClick();
        else
            window_->BtnAutoExecClick();
        ASSERT_FALSE(script_.Messages().empty());
        EXPECT_EQ(script_.Messages().back().text, QString::fromUtf8(c.message));
        EXPECT_EQ(window_->TableGame().F_PLAYMODE, 0);
    }
    EXPECT_TRUE(QDir(folder_.filePath(QStringLiteral("log"))).isEmpty());
}

TEST_F(AutoGroupTest, ARunWithoutTheTableEndsWithTheGraph)
{
    Choose("フラットベット", "基本戦略マルチデッキ", "500");
    // "終了しました…" is acknowledged; closing the graph window discards the run's graph.
    script_.QueueMessageBoxAnswer(QMessageBox::Ok);
    script_.QueueMessageBoxAnswer(QMessageBox::Yes);
    window_->BtnAutoExecClick();
    ASSERT_GE(script_.Messages().size(), 2u);
    EXPECT_EQ(script_.Messages()[script_.Messages().size() - 2].text,
              QStringLiteral("終了しました グラフを表示します"));
    EXPECT_EQ(Find<QLabel>("Label15")->text(), QStringLiteral("ラウンド500"));
    EXPECT_TRUE(Find<QLabel>("Label13")->text().startsWith(QStringLiteral("500戦 ")));
    EXPECT_EQ(modalWindowsClosed_, 1); // the graph window
    const QStringList log = LogLines();
    ASSERT_FALSE(log.isEmpty());
    EXPECT_TRUE(log.last().startsWith(QStringLiteral("---終了---")));
    EXPECT_EQ(window_->TableGame().F_PLAYMODE, 0);
    EXPECT_EQ(window_->TableGame().F_BEFPLAYMODE, 2);
    EXPECT_FALSE(Find<QLabel>("Panel11")->isVisible());
    EXPECT_FALSE(Find<QPushButton>("BtnAutoCancel")->isEnabled());

    // The next chip on the table clears the run's record first, and is placed.
    window_->BetsIMGClick();
    EXPECT_EQ(script_.Messages().back().text,
              QStringLiteral("オートプレー後の為、戦歴、残高をクリアします"));
    EXPECT_EQ(window_->TableGame().F_BEFPLAYMODE, 0);
    EXPECT_EQ(Find<QLabel>("Label15")->text(), QStringLiteral("ラウンド0"));
    EXPECT_EQ(Find<QLabel>("Label11")->text(), QStringLiteral("1.00"));
    EXPECT_EQ(Find<QLabel>("Label9")->text(), QStringLiteral("4999.00"));
    EXPECT_TRUE(Find<QLabel>("ActionBetClearIMG")->isVisible());
    window_->BetsIMGClick();
    EXPECT_EQ(Find<QLabel>("Label11")->text(), QStringLiteral("2.00"));
}

TEST_F(AutoGroupTest, AStopConditionEndsARunWithTheTable)
{
    SaveAutoStopLimits(window_->TableGame(), 30, 30);
    Choose("フラットベット", "基本戦略マルチデッキ", "1000");
    script_.QueueMessageBoxAnswer(QMessageBox::Ok);
    script_.QueueMessageBoxAnswer(QMessageBox::Yes);
    window_->BtnAutoExecGUIClick();
    ASSERT_GE(script_.Messages().size(), 2u);
    EXPECT_EQ(script_.Messages()[script_.Messages().size() - 2].text,
              QStringLiteral("終了しました グラフを表示します"));
    const QStringList log = LogLines();
    ASSERT_GE(log.size(), 2);
    EXPECT_TRUE(log[log.size() - 2].startsWith(QStringLiteral("終了条件に達しました")));
    EXPECT_EQ(modalWindowsClosed_, 1);
}

// A run with the table cancelled after its tenth round says so; the run's speed could be
// changed on the table while it lasted, starting from the rules' speed.
TEST_F(AutoGroupTest, CancellingARunShowsNoGraphAndRestoresTheBalance)
{
    Choose("マーチンゲール", "基本戦略マルチデッキ", "1000");
    auto* speed = Find<QComboBox>("AutoSpeedCombo");
    EXPECT_FALSE(speed->isVisible());
    // Answer the cancel question with Yes once the table shows round 10.
    script_.QueueMessageBoxAnswer(QMessageBox::Yes);
    bool speedOffered = false;
    int speedItem = -1;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (Find<QLabel>("Label15")->text() != QStringLiteral("ラウンド10"))
            return;
        watcher.stop();
        speedOffered = speed->isVisible() && speed->isEnabled();
        speedItem = speed->currentIndex();
        speed->setCurrentIndex(3);
        window_->BtnAutoCancelClick();
    });
    watcher.start(0);
    window_->BtnAutoExecGUIClick();
    watcher.stop();
    EXPECT_TRUE(speedOffered);
    EXPECT_EQ(speedItem, 1); // the rules' 150 ms
    EXPECT_FALSE(speed->isVisible());
    EXPECT_EQ(modalWindowsClosed_, 0);
    const QStringList log = LogLines();
    ASSERT_GE(log.size(), 2);
    EXPECT_EQ(log[log.size() - 2], QStringLiteral("処理が中断されました"));
    EXPECT_EQ(script_.Messages().back().text,
              QStringLiteral("オート実行を中断しました\n実行したラウンド数：10"));
    EXPECT_EQ(Find<QLabel>("Label9")->text(), QStringLiteral("5000.00"));
    EXPECT_EQ(window_->TableGame().F_PLAYMODE, 0);
}

// Closing the window during a run cancels it; the window says how many rounds were played
// and then closes. A run without the table says the same when cancelled.
TEST_F(AutoGroupTest, ClosingTheWindowCancelsARunAndThenCloses)
{
    Choose("フラットベット", "基本戦略マルチデッキ", "1000");
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (Find<QLabel>("Label15")->text() != QStringLiteral("ラウンド5"))
            return;
        watcher.stop();
        EXPECT_FALSE(window_->close()); // refused while the run lasts
    });
    watcher.start(0);
    window_->BtnAutoExecGUIClick();
    watcher.stop();
    EXPECT_EQ(script_.Messages().back().text,
              QStringLiteral("オート実行を中断しました\n実行したラウンド数：5"));
    EXPECT_FALSE(window_->isVisible());
    EXPECT_EQ(modalWindowsClosed_, 0);
}

TEST_F(AutoGroupTest, ACancelledRunWithoutTheTableSaysHowManyRounds)
{
    Choose("フラットベット", "基本戦略マルチデッキ", "1000000");
    script_.QueueMessageBoxAnswer(QMessageBox::Yes);
    QTimer::singleShot(30, [this] { window_->BtnAutoCancelClick(); });
    window_->BtnAutoExecClick();
    const QStringList log = LogLines();
    ASSERT_GE(log.size(), 2);
    EXPECT_EQ(log[log.size() - 2], QStringLiteral("処理が中断されました"));
    const QString said = script_.Messages().back().text;
    const QString lead = QStringLiteral("オート実行を中断しました\n実行したラウンド数：");
    ASSERT_TRUE(said.startsWith(lead)) << said.toStdString();
    bool number = false;
    const int rounds = said.mid(lead.size()).toInt(&number);
    EXPECT_TRUE(number);
    EXPECT_GT(rounds, 0);
    EXPECT_LT(rounds, 1000000);
    EXPECT_TRUE(window_->isVisible());
}

// The bet system button opens the editor and the list shows the systems as they are after it.
TEST_F(AutoGroupTest, TheBetSystemEditorOpensAndTheListIsReloaded)
{
    auto* systems = Find<QComboBox>("BetSysCombo");
    auto* button = Find<QPushButton>("BtnBetSysAdd");
    ASSERT_TRUE(button->isEnabled());
    QFile::copy(
        QDir(folder_.path()).filePath(QStringLiteral("betpattern/フラットベット_syspattern.txt")),
        QDir(folder_.path()).filePath(QStringLiteral("betpattern/新しい_syspattern.txt")));
    EXPECT_LT(systems->findText(QStringLiteral("新しい")), 0);
    const int before = modalWindowsClosed_;
    button->click();
    EXPECT_GT(modalWindowsClosed_, before);
    EXPECT_GE(systems->findText(QStringLiteral("新しい")), 0);
    EXPECT_EQ(systems->currentIndex(), -1);
}

// The chart editor opens from the group and the list follows; the viewer stays beside the
// table until a run starts, which closes it.
TEST_F(AutoGroupTest, TheChartEditorAndTheViewer)
{
    auto* strategies = Find<QComboBox>("StrategyCombo");
    QFile::copy(
        QDir(folder_.path()).filePath(QStringLiteral("strategy/基本戦略マルチデッキ_strategy.txt")),
        QDir(folder_.path()).filePath(QStringLiteral("strategy/新しい_strategy.txt")));
    EXPECT_LT(strategies->findText(QStringLiteral("新しい")), 0);
    const int before = modalWindowsClosed_;
    Find<QPushButton>("BtnStrategy")->click();
    EXPECT_GT(modalWindowsClosed_, before);
    EXPECT_GE(strategies->findText(QStringLiteral("新しい")), 0);

    window_->StrategyViewBtnClick();
    ASSERT_NE(BasicStrategyViewer(), nullptr);
    EXPECT_TRUE(BasicStrategyViewer()->isVisible());
    EXPECT_TRUE(App().F_STRATEGYFLG);
    EXPECT_FALSE(BasicStrategyViewer()->isModal());

    // Even a run refused for want of a choice has closed the viewer first.
    Find<QPushButton>("BtnAutoExec")->click();
    EXPECT_TRUE(BasicStrategyViewer() == nullptr || !BasicStrategyViewer()->isVisible());
    EXPECT_FALSE(App().F_STRATEGYFLG);
}

// The advisor opens beside the table and a run closes it; the trainer opens modally over the
// table and the table starts afresh from the rules when it closes.
TEST_F(AutoGroupTest, TheAdvisorAndTheTrainer)
{
    Find<QPushButton>("DormioBtn")->click();
    ASSERT_NE(CountAdvisorWindow(), nullptr);
    EXPECT_TRUE(CountAdvisorWindow()->isVisible());
    EXPECT_TRUE(App().F_DORMIOFLG);
    Find<QPushButton>("BtnAutoExec")->click(); // refused for want of a choice, after closing
    EXPECT_FALSE(CountAdvisorWindow()->isVisible());

    auto* trainer = Find<ImageButton>("TrainingIMG");
    ASSERT_TRUE(trainer->isEnabled());
    const int before = modalWindowsClosed_;
    window_->TrainingIMGClick();
    EXPECT_GT(modalWindowsClosed_, before);
    EXPECT_EQ(window_->TableGame().F_PLAYMODE, 0);
    EXPECT_EQ(Find<QLabel>("Label9")->text(), QStringLiteral("5000.00"));
    EXPECT_EQ(window_->TableGame().F_BALANCE.Text(), "5000");
}

// The bankroll study button sits in the group's free corner and opens the study window with
// the group's chart and system and the table's balance.
TEST_F(AutoGroupTest, TheBankrollStudyWindowOpensFromTheGroup)
{
    auto* group = Find<QWidget>("AutoGroup");
    auto* button = Find<QPushButton>("BtnBankrollStudy");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(group->rect().contains(button->geometry()));
    for (QWidget* other : group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (other != button) {
            EXPECT_FALSE(other->geometry().intersects(button->geometry()))
                << other->objectName().toStdString();
        }
    }

    Choose("ココモ法", "基本戦略マルチデッキ", "100");
    button->click();
    auto* study = window_->findChild<QWidget*>(QStringLiteral("BankrollStudyForm"));
    ASSERT_NE(study, nullptr);
    EXPECT_TRUE(study->isVisible());
    EXPECT_EQ(study->findChild<QComboBox*>(QStringLiteral("StudyBetSysCombo"))->currentText(),
              QStringLiteral("ココモ法"));
    EXPECT_EQ(study->findChild<QComboBox*>(QStringLiteral("StudyStrategyCombo"))->currentText(),
              QStringLiteral("基本戦略マルチデッキ"));
    EXPECT_EQ(study->findChild<QLineEdit*>(QStringLiteral("BalanceEdit"))->text(),
              QStringLiteral("5000"));
    study->close();
}

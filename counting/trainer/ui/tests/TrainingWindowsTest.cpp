// The trainer's windows on the offscreen platform: the setup dialog's lists and checks, and
// rounds played from stacked shoes with a count chart, a surrender and a hand hit to 21.

#include "analysis/decision_values.h"
#include "counting/trainer/ui/TCountingAnswerForm.h"
#include "counting/trainer/ui/TTrainingExecForm.h"
#include "counting/trainer/ui/TTrainingForm.h"

#include "engine/engine_state.h"
#include "engine/rules.h"
#include "engine/shoe.h"
#include "presentation/app_state.h"

#include "common/eucsjis.h"
#include "common/ui/DialogScript.h"
#include "common/ui/QtText.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace {

class TrainingWindowsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder_ = std::filesystem::temp_directory_path() /
                  ("corvella-trainer-ui-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_ / "strategy");
        std::filesystem::create_directories(folder_ / "System");
        SetBasePath(folder_.string() + "/");
        ResetEngineState(table_);
        ResetAppState();
        table_.F_DECK = 6;
        table_.F_SURRENDER = 2;
        table_.F_RANDOMMODE = RandomModeLabel(RandomMode::Fair);
        TTrainingExecForm::SetInstantWaits(true);
        // Answers every count quiz as soon as it shows, with answer_ (0 and 0 unless set).
        QObject::connect(&quizAnswerer_, &QTimer::timeout, [this] {
            auto* quiz = dynamic_cast<TCountingAnswerForm*>(QApplication::activeModalWidget());
            if (quiz == nullptr)
                return;
            ++quizzes_;
            quizPlaces_.push_back(quiz->frameGeometry());
            for (const auto& [name, value] : {std::pair{"RunningCombo", answer_.first},
                                              std::pair{"TrueCombo", answer_.second}}) {
                auto* list = quiz->findChild<QComboBox*>(QString::fromLatin1(name));
                list->setCurrentIndex(list->findText(QString::number(value)));
            }
            quiz->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
        });
        quizAnswerer_.start(5);
    }

    void TearDown() override
    {
        quizAnswerer_.stop();
        TTrainingExecForm::SetInstantWaits(false);
        std::filesystem::remove_all(folder_);
    }

    // A chart named `name` in the strategy folder: every cell stands except the given rows.
    std::string WriteChart(const std::string& name, const std::string& category,
                           const std::map<int, std::string>& rows)
    {
        std::string text = "Category=" + category + "\r\n";
        for (int column = 1; column <= 10; ++column)
            for (int row = 1; row <= 28; ++row) {
                const auto found = rows.find(row);
                text += std::to_string(column) + "," + std::to_string(row) + "," +
                        (found == rows.end() ? "S" : found->second) + "\r\n";
            }
        const std::string path = (folder_ / "strategy" / (name + "_strategy.txt")).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // The session's game deals exactly these cards, in this order, from index 0.
    static void StackShoe(Game& game, std::initializer_list<const char*> codes)
    {
        game.F_CARDTBL.clear();
        for (const char* code : codes)
            game.F_CARDTBL.push_back(ParseCardCode(code));
        game.F_CARDTBLIDX = 0;
    }

    static std::vector<std::string> Parameters(int kind, const std::string& chart, int countMode)
    {
        std::vector<std::string> lines = {"soundexec=0", "trainingtype=" + std::to_string(kind)};
        if (!chart.empty())
            lines.push_back("strategyfile=" + chart);
        if (countMode >= 0)
            lines.push_back("countmode=" + std::to_string(countMode));
        lines.push_back("deck=1");
        lines.push_back("gamespeed=" + SJIS("★★★"));
        return lines;
    }

    template <typename W>
    static W* Find(const QWidget& form, const char* name)
    {
        W* widget = form.findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    static QString LabelText(const QWidget& form, const char* name)
    {
        return Find<QLabel>(form, name)->text();
    }

    static void Press(const QWidget& form, const char* name)
    {
        auto* button = Find<QPushButton>(form, name);
        ASSERT_TRUE(button->isEnabled()) << name;
        button->click();
    }

    std::filesystem::path folder_;
    Game table_; // the table's game, whose rules the sessions play
    QTimer quizAnswerer_;
    int quizzes_ = 0;
    std::vector<QRect> quizPlaces_; // where each quiz showed, on the screen
    std::pair<int, int> answer_{0, 0};
};

TEST_F(TrainingWindowsTest, QuizListsHoldMinus30To30AndReturnTheChoice)
{
    TCountingAnswerForm form;
    auto* running = Find<QComboBox>(form, "RunningCombo");
    ASSERT_EQ(running->count(), 61);
    EXPECT_EQ(running->itemText(0), QStringLiteral("-30"));
    EXPECT_EQ(running->itemText(60), QStringLiteral("30"));
    EXPECT_EQ(running->currentText(), QStringLiteral("0"));
    EXPECT_FALSE(form.windowFlags().testFlag(Qt::WindowCloseButtonHint));

    answer_ = {1, -2};
    QWidget owner;
    owner.setGeometry(100, 100, 400, 300);
    EXPECT_EQ(TCountingAnswerForm::AskCounts(&owner), (std::pair{1, -2}));
    EXPECT_EQ(quizzes_, 1);
}

TEST_F(TrainingWindowsTest, SetupListsChartsByCategoryAndRefusesAMissingChoice)
{
    WriteChart("plain", "Nomal", {});
    WriteChart("hilo", "Hilo", {});
    TTrainingForm form(table_);
    form.show();
    QApplication::processEvents();
    auto* plain = Find<QComboBox>(form, "StrategyCombo");
    auto* counted = Find<QComboBox>(form, "CntStrategyCombo");
    ASSERT_EQ(plain->count(), 2);
    EXPECT_EQ(plain->itemText(0), QStringLiteral("登録ストラテジを選択してください"));
    EXPECT_EQ(plain->itemText(1), QStringLiteral("plain"));
    ASSERT_EQ(counted->count(), 2);
    EXPECT_EQ(counted->itemText(1), QStringLiteral("hilo"));
    EXPECT_TRUE(plain->isEnabled());
    EXPECT_FALSE(counted->isEnabled());
    // Typing a chart's first letter chooses nothing.
    plain->setFocus();
    QTest::keyClicks(plain, QStringLiteral("p"));
    EXPECT_EQ(plain->currentIndex(), 0);

    DialogScript script;
    EXPECT_TRUE(form.TrainingParameters().empty());
    ASSERT_EQ(script.Messages().size(), 1u);
    EXPECT_EQ(script.Messages()[0].text, QStringLiteral("登録ストラテジが選択されていません"));

    // Option 3 with the count chart passes its file and the count group's index.
    Find<QRadioButton>(form, "RadioButton3")->setChecked(true);
    counted->setCurrentIndex(1);
    const std::vector<std::string> lines = form.TrainingParameters();
    const std::vector<std::string> expected = {
        "soundexec=1",
        "trainingtype=3",
        "strategyfile=" + (folder_ / "strategy" / "hilo_strategy.txt").string(),
        "countmode=0",
        "deck=6",
        "gamespeed=" + SJIS("★★")};
    EXPECT_EQ(lines, expected);

    // A chart deleted after the lists were filled is said to be missing.
    std::filesystem::remove(folder_ / "strategy" / "hilo_strategy.txt");
    EXPECT_TRUE(form.TrainingParameters().empty());
    EXPECT_EQ(script.Messages().back().text, QStringLiteral("ストラテジファイルが存在しません"));
}

TEST_F(TrainingWindowsTest, CountChartCellsAreAnsweredAndAMissIsRecorded)
{
    // Hard 16 (row 9): hit below Hi-Lo +1, stand from it.
    const std::string chart = WriteChart("hilo", "Hilo", {{9, "H,1,S"}});
    // What standing costs there: hitting's exact value less standing's, for one deck under
    // the table's rules with the trainer's splits.
    DecisionValues exact(TrainingAnalysisRules(CurrentRules(table_), 1), FullShoe(1));
    const auto values = exact.Values(std::vector<int>{10, 6}, 10);
    ASSERT_TRUE(values.has_value());
    const double cost = values->hit - values->stand;
    ASSERT_GT(cost, 0.0005);
    TTrainingExecForm form(Parameters(3, chart, 0), table_);
    form.show();
    DialogScript script;
    // 10, 10 up, 6 (hard 16 vs 10, Hi-Lo about -1.02); hole 9; a hit draws a 2, dealer 19.
    StackShoe(form.SessionGame(), {"H10", "D10", "S6", "C9", "H2", "D3", "S4", "C5", "H7", "D7"});
    Press(form, "StartButton");
    EXPECT_EQ(LabelText(form, "Label15"), QStringLiteral("ラウンド1"));
    EXPECT_EQ(LabelText(form, "PCardTotal1"), QStringLiteral("16"));
    EXPECT_FALSE(Find<QPushButton>(form, "StartButton")->isVisible());

    Press(form, "StandButton");
    // The miss is told on the table, not in a box (a count quiz may come first; its answers
    // 0 and 0 are wrong here and say so in a box), and the right action's button is marked.
    const QString miss =
        QStringLiteral("アクションが違います。正解ストラテジーは H です\n期待値の損失 ") +
        QString::number(cost, 'f', 3) + QStringLiteral("（カウント0の値）");
    auto* missTelop = Find<QLabel>(form, "MissTelop");
    EXPECT_TRUE(missTelop->isVisible());
    EXPECT_EQ(missTelop->text(), miss);
    for (const DialogScript::Message& shown : script.Messages())
        EXPECT_FALSE(shown.text.contains(QStringLiteral("アクションが違います")))
            << shown.text.toStdString();
    EXPECT_FALSE(Find<QPushButton>(form, "HitButton")->styleSheet().isEmpty());
    EXPECT_TRUE(Find<QPushButton>(form, "StandButton")->styleSheet().isEmpty());
    EXPECT_DOUBLE_EQ(form.TotalLoss(), cost);
    EXPECT_EQ(form.LossCount(), 1);
    EXPECT_EQ(form.StrategyScore().tries, 1);
    EXPECT_EQ(form.StrategyScore().right, 0);
    EXPECT_EQ(LabelText(form, "Label6"), QStringLiteral("0 / 1(0.00 %)"));
    EXPECT_EQ(LabelText(form, "PCardJudge1"), QStringLiteral("負け"));
    ASSERT_FALSE(form.Missed().Empty());
    EXPECT_EQ(form.Missed().MostMissed(1)[0].cell, (ChartCell{9, 9}));
    // Player 10, 6, dealer 10, 9: four cards counted once each.
    EXPECT_EQ(form.SessionGame().F_USE_COUNT, 4);
    EXPECT_EQ(form.Counts().hiLo, -1); // 10, 10, 6, 9
    // The result and the miss stay on the table until the player moves on.
    EXPECT_EQ(form.Round(), 1);
    EXPECT_TRUE(missTelop->isVisible());

    // Ending shows the scores and the missed cell with its right play.
    Press(form, "EndButton");
    const QString summary = script.Messages().back().text;
    EXPECT_TRUE(summary.contains(QStringLiteral("期待値の損失の合計：") +
                                 QString::number(cost, 'f', 3) + QStringLiteral("（1回の間違い）")))
        << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("ストラテジ正解率：0 / 1(0.00 %)")))
        << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("ハード16 × ディーラー10：1回（正解 H）")))
        << summary.toStdString();
    EXPECT_FALSE(form.isVisible());
}

TEST_F(TrainingWindowsTest, SurrenderTurnsTheHoleCardAndCountsItOnce)
{
    const std::string chart = WriteChart("plain", "Nomal", {{9, "R/H"}});
    TTrainingExecForm form(Parameters(1, chart, -1), table_);
    form.show();
    DialogScript script;
    StackShoe(form.SessionGame(), {"H10", "D10", "S6", "C5", "H2", "D3"});
    Press(form, "StartButton");
    Press(form, "SurrenderButton");
    EXPECT_TRUE(script.Messages().empty());
    EXPECT_EQ(form.StrategyScore().right, 1);
    EXPECT_EQ(LabelText(form, "Label6"), QStringLiteral("1 / 1(100.00 %)"));
    EXPECT_EQ(LabelText(form, "PCardJudge1"), QStringLiteral("負け"));
    EXPECT_EQ(LabelText(form, "DCardTotal"), QStringLiteral("15"));
    EXPECT_EQ(form.SessionGame().F_USE_COUNT, 4);
    EXPECT_EQ(form.Counts().hiLo, 0); // 10, 10, 6, 5
    EXPECT_FALSE(Find<QPushButton>(form, "HitButton")->isEnabled());
}

TEST_F(TrainingWindowsTest, AHandHitTo21StandsUncheckedAndIllegalActionsAreNotOffered)
{
    table_.F_SURRENDER = 0;
    // Hard 11 (row 4) hits; everything else stands.
    const std::string chart = WriteChart("plain", "Nomal", {{4, "H"}});
    TTrainingExecForm form(Parameters(1, chart, -1), table_);
    form.show();
    DialogScript script;
    // 5, 6 against 10 up, hole 9; the hit draws a 10 for 21; the dealer stands on 19.
    StackShoe(form.SessionGame(), {"H5", "D10", "S6", "C9", "H13", "D2"});
    Press(form, "StartButton");
    // No surrender under these rules, no split of unlike cards; a key for them does nothing.
    EXPECT_FALSE(Find<QPushButton>(form, "SurrenderButton")->isEnabled());
    EXPECT_FALSE(Find<QPushButton>(form, "SplitButton")->isEnabled());
    EXPECT_TRUE(Find<QPushButton>(form, "DoubleButton")->isEnabled());
    QTest::keyClick(&form, Qt::Key_R);
    EXPECT_EQ(form.StrategyScore().tries, 0);

    QTest::keyClick(&form, Qt::Key_H);
    EXPECT_TRUE(script.Messages().empty());
    // Only the hit was checked: the stand at 21 is the hand's own.
    EXPECT_EQ(form.StrategyScore().tries, 1);
    EXPECT_EQ(form.StrategyScore().right, 1);
    EXPECT_EQ(LabelText(form, "PCardJudge1"), QStringLiteral("勝ち"));
    EXPECT_EQ(form.SessionGame().F_USE_COUNT, 5);
}

TEST_F(TrainingWindowsTest, AfterASplitHandHitTo21TheOtherHandsStandIsStillChecked)
{
    // Pairs of 8 split, hard 11 (row 4) hits, the rest stands.
    const std::string chart = WriteChart("plain", "Nomal", {{26, "P/H"}, {4, "H"}});
    TTrainingExecForm form(Parameters(1, chart, -1), table_);
    form.show();
    DialogScript script;
    // 8, 6 up, 8, hole 10; the split gives the new hand a 3 and the first a 2; the new hand
    // hits a 10 for 21; the dealer draws a 5 to 21.
    StackShoe(form.SessionGame(), {"H8", "D6", "S8", "C10", "H3", "D2", "C10", "S5"});
    Press(form, "StartButton");
    Press(form, "SplitButton");
    EXPECT_EQ(LabelText(form, "PCardTotal2"), QStringLiteral("11"));
    EXPECT_FALSE(Find<QPushButton>(form, "SplitButton")->isEnabled());
    Press(form, "HitButton");
    EXPECT_EQ(LabelText(form, "PCardTotal2"), QStringLiteral("21"));
    EXPECT_EQ(form.StrategyScore().tries, 2);
    // The first hand (10) plays on while the other shows 21: its stand is checked.
    Press(form, "StandButton");
    EXPECT_TRUE(script.Messages().empty());
    EXPECT_EQ(form.StrategyScore().tries, 3);
    EXPECT_EQ(form.StrategyScore().right, 3);
    EXPECT_EQ(LabelText(form, "PCardJudge1"), QStringLiteral("負け"));
    EXPECT_EQ(LabelText(form, "PCardJudge2"), QStringLiteral("引分"));
    EXPECT_EQ(form.SessionGame().F_USE_COUNT, 8);
    EXPECT_EQ(form.Counts().hiLo, 2); // 8, 6, 8, 10, 3, 2, 10, 5
}

// Split aces take one card each and nothing more is offered: the dealer plays at once.
TEST_F(TrainingWindowsTest, SplitAcesTakeOneCardEachAndTheDealerPlays)
{
    const std::string chart = WriteChart("plain", "Nomal", {{19, "P"}});
    TTrainingExecForm form(Parameters(1, chart, -1), table_);
    form.show();
    DialogScript script;
    // A, 6 up, A, hole 10; the new hand gets a 9, the first a 5; the dealer draws a 2 to 18.
    StackShoe(form.SessionGame(), {"H1", "D6", "S1", "C10", "H9", "D5", "S2", "C3"});
    Press(form, "StartButton");
    Press(form, "SplitButton");
    EXPECT_TRUE(script.Messages().empty());
    EXPECT_EQ(form.StrategyScore().tries, 1);
    EXPECT_EQ(form.StrategyScore().right, 1);
    EXPECT_EQ(form.SessionGame().F_P1CARDIDX, 2);
    EXPECT_EQ(form.SessionGame().F_P2CARDIDX, 2);
    for (const char* name :
         {"HitButton", "StandButton", "DoubleButton", "SplitButton", "SurrenderButton"})
        EXPECT_FALSE(Find<QPushButton>(form, name)->isEnabled()) << name;
    EXPECT_EQ(LabelText(form, "DCardTotal"), QStringLiteral("18"));
    EXPECT_EQ(LabelText(form, "PCardJudge1"), QStringLiteral("負け"));
    EXPECT_EQ(LabelText(form, "PCardJudge2"), QStringLiteral("勝ち"));
    EXPECT_TRUE(Find<QPushButton>(form, "NextButton")->isVisible());
    EXPECT_EQ(form.SessionGame().F_USE_COUNT, 7);
    EXPECT_EQ(form.Counts().hiLo, 0); // A, 6, A, 10, 9, 5, 2
}

// A hand that a split deals 21 stands without a check, and play moves on to the other hand.
TEST_F(TrainingWindowsTest, AHandASplitDeals21StandsUnchecked)
{
    const std::string chart = WriteChart("plain", "Nomal", {{28, "P"}});
    TTrainingExecForm form(Parameters(1, chart, -1), table_);
    form.show();
    DialogScript script;
    // 10, 9 up, 10, hole 8; the new hand gets an ace for 21, the first a 7 for 17.
    StackShoe(form.SessionGame(), {"H10", "D9", "S10", "C8", "H1", "D7", "S2"});
    Press(form, "StartButton");
    Press(form, "SplitButton");
    EXPECT_EQ(form.StrategyScore().tries, 1);
    EXPECT_EQ(form.SessionGame().F_PLAYERSHEETNO, 1);
    EXPECT_EQ(LabelText(form, "PCardTotal2"), QStringLiteral("21"));
    EXPECT_EQ(LabelText(form, "PCardTotal1"), QStringLiteral("17"));
    EXPECT_TRUE(Find<QPushButton>(form, "HitButton")->isEnabled());
    Press(form, "StandButton");
    EXPECT_TRUE(script.Messages().empty());
    EXPECT_EQ(form.StrategyScore().tries, 2);
    EXPECT_EQ(form.StrategyScore().right, 2);
    EXPECT_EQ(LabelText(form, "PCardJudge1"), QStringLiteral("引分"));
    EXPECT_EQ(LabelText(form, "PCardJudge2"), QStringLiteral("勝ち"));
}

TEST_F(TrainingWindowsTest, CountQuizScoresTheAnswer)
{
    TTrainingExecForm form(Parameters(2, "", 2), table_);
    form.show();
    DialogScript script;
    // Rounds until four have been played: the fourth always asks the quiz at its end.
    for (int round = 0; round < 4; ++round) {
        StackShoe(form.SessionGame(), {"H10", "D10", "S7", "C9", "H2", "D3"});
        Press(form, round == 0 ? "StartButton" : "NextButton");
        QApplication::processEvents();
        Press(form, "StandButton");
    }
    EXPECT_GE(form.CountScore().tries, 1);
    EXPECT_EQ(form.CountScore().tries, quizzes_);
    EXPECT_EQ(LabelText(form, "Label7"), ToQt(form.CountScore().Text()));
}

// A round's end leaves its result on the hand until Enter or "次のハンドへ"; the active hand's
// total never blinks out; a count quiz never covers the scores.
TEST_F(TrainingWindowsTest, TheNextHandWaitsForThePlayerAndTheScoresStayInSight)
{
    TTrainingExecForm::SetInstantWaits(false);
    const std::string chart = WriteChart("plain", "Nomal", {});
    TTrainingExecForm form(Parameters(3, chart, 0), table_);
    form.move(40, 40);
    form.show();
    DialogScript script;
    auto* total = Find<QLabel>(form, "PCardTotal1");
    auto* next = Find<QPushButton>(form, "NextButton");
    for (int round = 1; round <= 4; ++round) {
        // 10, 10 up, 7; hole 9: the chart stands, the dealer has 19 and wins.
        StackShoe(form.SessionGame(), {"H10", "D10", "S7", "C9", "H2", "D3"});
        if (round == 1)
            Press(form, "StartButton");
        else
            QTest::keyClick(&form, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return Find<QPushButton>(form, "StandButton")->isEnabled(); }, 3000));
        if (round == 1) {
            // While the total blinks (every 500 ms) it is always there to read.
            for (int tick = 0; tick < 7; ++tick) {
                QTest::qWait(100);
                EXPECT_TRUE(total->isVisible());
                EXPECT_EQ(total->text(), QStringLiteral("17"));
            }
        }
        Press(form, "StandButton");
        ASSERT_TRUE(QTest::qWaitFor([&] { return next->isVisible(); }, 3000));
        EXPECT_EQ(LabelText(form, "PCardJudge1"), QStringLiteral("負け"));
        if (round == 1) {
            // Nothing moves on by itself.
            QTest::qWait(1200);
            EXPECT_EQ(form.Round(), 1);
            EXPECT_TRUE(Find<QLabel>(form, "PCardJudge1")->isVisible());
            TTrainingExecForm::SetInstantWaits(true);
        }
        EXPECT_EQ(form.Round(), round);
    }
    Press(form, "NextButton");
    EXPECT_EQ(form.Round(), 5);
    EXPECT_FALSE(next->isVisible());
    // The fourth round's end always asks the counts.
    ASSERT_FALSE(quizPlaces_.empty());
    auto* scores = Find<QWidget>(form, "GroupBox1");
    const QRect scoresOnScreen(scores->mapToGlobal(QPoint(0, 0)), scores->size());
    for (const QRect& quiz : quizPlaces_)
        EXPECT_FALSE(quiz.intersects(scoresOnScreen));
}

TEST_F(TrainingWindowsTest, QuizPlaceKeepsClearOfTheScores)
{
    const QRect owner(0, 0, 1000, 560);
    const QSize quiz(300, 200);
    // Without a panel to keep clear, centred and 250 pixels to the right.
    EXPECT_EQ(TCountingAnswerForm::QuizPlace(owner, quiz, {}), QRect(600, 180, 300, 200));
    const QRect scores(820, 64, 170, 140);
    const QRect placed = TCountingAnswerForm::QuizPlace(owner, quiz, scores);
    EXPECT_FALSE(placed.intersects(scores));
    EXPECT_EQ(placed.right(), scores.left() - 12);
    EXPECT_EQ(placed.top(), 180);
}

TEST_F(TrainingWindowsTest, ClosingDuringAWaitStopsTheRoundAndAClickDuringItIsIgnored)
{
    TTrainingExecForm::SetInstantWaits(false);
    const std::string chart = WriteChart("plain", "Nomal", {{1, "H"}, {2, "H"}});
    TTrainingExecForm form(Parameters(1, chart, -1), table_);
    form.show();
    DialogScript script;
    StackShoe(form.SessionGame(), {"H2", "D10", "S3", "C9", "H4", "D3", "S6", "C5", "H2", "D3"});
    Press(form, "StartButton");
    QTest::qWait(200); // the deal's waits
    ASSERT_TRUE(Find<QPushButton>(form, "HitButton")->isEnabled());
    // A second hit during the first one's check wait, then the close box during the same wait:
    // the second hit is ignored and the first stops before its card is drawn.
    QTimer::singleShot(50, &form, [&form] { form.HitButtonClick(); });
    QTimer::singleShot(100, &form, [&form] { form.close(); });
    form.HitButtonClick();
    EXPECT_EQ(form.StrategyScore().tries, 1);
    EXPECT_EQ(form.SessionGame().F_P1CARDIDX, 2);
    // No round timer plays on afterwards.
    QTest::qWait(1500);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.Round(), 1);
    EXPECT_EQ(form.SessionGame().F_P1CARDIDX, 2);
}

// With CORVELLA_SCREENSHOT_DIR set (a run under a real display), a session is played with the
// staged installation's pictures and real message boxes, and the screen is saved mid-round
// and with the end-of-session summary, for a look at the windows.
TEST_F(TrainingWindowsTest, Screenshots)
{
    const QString target = QString::fromLocal8Bit(qgetenv("CORVELLA_SCREENSHOT_DIR"));
    if (target.isEmpty())
        GTEST_SKIP() << "CORVELLA_SCREENSHOT_DIR not set";
    TTrainingExecForm::SetInstantWaits(false);
    QDir().mkpath(ToQt(BasePath()) + QStringLiteral("image"));
    const QDir pictures(QStringLiteral(CORVELLA_DIST_DIR "/image"));
    for (const QString& name : pictures.entryList(QDir::Files))
        QFile::copy(pictures.filePath(name), ToQt(BasePath()) + QStringLiteral("image/") + name);
    const auto save = [&target](const char* name) {
        QGuiApplication::primaryScreen()->grabWindow(0).save(target + QLatin1Char('/') +
                                                             QLatin1String(name));
    };
    {
        TCountingAnswerForm quiz;
        quiz.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&quiz));
        quiz.grab().save(target + QStringLiteral("/trainer-quiz.png"));
    }
    // Message boxes: the summary is saved, then every box is answered.
    QTimer boxes;
    QObject::connect(&boxes, &QTimer::timeout, [&save] {
        auto* box = dynamic_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        QTest::qWait(400);
        if (box->text().contains(QStringLiteral("トレーニングを終了します")))
            save("trainer-summary.png");
        box->accept();
    });
    boxes.start(50);

    const std::string chart = WriteChart("hilo", "Hilo", {{9, "H,1,S"}, {4, "D/H"}});
    TTrainingExecForm form(Parameters(3, chart, 0), table_);
    form.move(10, 10);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    StackShoe(form.SessionGame(), {"H10", "D10", "S6", "C9", "H5", "D3", "S6", "C5", "H10", "D7",
                                   "S8", "C4", "H9", "D2", "S5", "C6"});
    Press(form, "StartButton");
    QTest::qWait(400);
    Press(form, "HitButton"); // 16 + 5: 21, stood for the player
    QTest::qWait(2500);
    save("trainer-result.png");
    // Second round, on Enter: 3, 5 against 6; the chart stands on 8, so a hit is a miss.
    QTest::keyClick(&form, Qt::Key_Return);
    QTest::qWait(1500);
    if (Find<QPushButton>(form, "HitButton")->isEnabled())
        Press(form, "HitButton");
    QTest::qWait(1600);
    save("trainer-miss.png");
    if (Find<QPushButton>(form, "StandButton")->isEnabled())
        Press(form, "StandButton");
    QTest::qWait(2500);
    Find<QPushButton>(form, "EndButton")->click();
    QTest::qWait(500);
    EXPECT_FALSE(form.isVisible());
}

} // namespace

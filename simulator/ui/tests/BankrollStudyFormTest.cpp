// The bankroll study window on a temporary installation folder with the shipped charts and
// bet systems. With CORVELLA_SCREENSHOT_DIR set, its pictures mid-study and finished are
// saved there.

#include "UiFixture.h"

#include "engine/rules.h"
#include "simulator/bankroll_study.h"
#include "simulator/exact_return.h"
#include "simulator/ui/TBankrollStudyForm.h"

#include "common/eucsjis.h"

#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QLabel>
#include <QLineSeries>
#include <QProgressBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

namespace {

class BankrollStudyFormTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        for (const char* folder : {"strategy", "betpattern"}) {
            const std::filesystem::path from = std::filesystem::path(SHIPPED_DATA) / folder;
            std::filesystem::copy(from,
                                  std::filesystem::path(ShiftJisToUtf8Reversible(Base())) / folder);
        }
        ForceFolders(Base() + "System");
        WriteRulesFile(DefaultRules());
    }

    // The window with the basic multi-deck chart and the given system chosen.
    void Choose(TBankrollStudyForm& form, const char* system, int trials, int rounds)
    {
        form.Prepare(SJIS("基本戦略マルチデッキ"), Utf8ToShiftJis(system), "1000");
        Control<QSpinBox>(form, "TrialsEdit")->setValue(trials);
        Control<QSpinBox>(form, "RoundsEdit")->setValue(rounds);
    }

    static void Screenshot(QWidget& form, const char* name)
    {
        const QString folder = qEnvironmentVariable("CORVELLA_SCREENSHOT_DIR");
        QTest::qWait(300); // the charts lay out their axes on the next events
        if (!folder.isEmpty())
            form.grab().save(folder + QLatin1Char('/') + QLatin1String(name));
    }
};

int PointsOf(QChartView* view)
{
    int points = 0;
    for (QAbstractSeries* series : view->chart()->series())
        if (auto* area = qobject_cast<QAreaSeries*>(series))
            points += static_cast<int>(area->upperSeries()->count());
    return points;
}

} // namespace

TEST_F(BankrollStudyFormTest, AStudyShowsTheFiguresOfTheCommandLineAndTheSpread)
{
    TBankrollStudyForm form(game);
    Choose(form, "ココモ法", 200, 500);
    EXPECT_EQ(Control<QComboBox>(form, "StudyBetSysCombo")->currentText(),
              QStringLiteral("ココモ法"));
    ShowAndPaint(form);
    QSignalSpy finished(&form, &TBankrollStudyForm::StudyFinished);
    Click(form, "BtnStudyStart");
    EXPECT_TRUE(form.IsRunning());
    EXPECT_FALSE(Control<QWidget>(form, "BtnStudyStart")->isEnabled());
    ASSERT_TRUE(finished.wait(60000));
    EXPECT_FALSE(form.IsRunning());
    // The chart's exact return below the figures; a Cocomo progression is not a flat stake.
    EXPECT_EQ(form.ExactLines(),
              ExactReturnLines(ExactReturnOfRun(SJIS("基本戦略マルチデッキ"), SJIS("ココモ法"),
                                                CurrentRules(game)),
                               {}));
    ASSERT_EQ(form.ExactLines().size(), 1u);
    EXPECT_TRUE(Control<QLabel>(form, "FigureValues")
                    ->text()
                    .contains(QStringLiteral("賭け金が一定でないため実測とは比べません")));
    Screenshot(form, "bankroll-study-finished.png");

    // The same request straight to the study gives the figures the window shows.
    StudyRequest request;
    request.strategyName = SJIS("基本戦略マルチデッキ");
    request.systemName = Utf8ToShiftJis("ココモ法");
    request.trials = 200;
    request.rounds = 500;
    request.startingBalance = "1000";
    request.seed = 1;
    StudyObserver quiet;
    const StudyOutcome direct = RunBankrollStudy(request, quiet);
    ASSERT_EQ(form.LastOutcome().result, StudyResult::Completed);
    QString values;
    for (const auto& row : StudyFigureRows(direct.summary.Figures(), 1000, 500, true))
        values += (values.isEmpty() ? QString() : QStringLiteral("\n")) + ToQt(row.second);
    // ... followed by the exact return's line.
    const QString exact = ToQt(form.ExactLines().front());
    values += QStringLiteral("\n") + exact.mid(exact.indexOf(QLatin1Char(' ')) + 1).trimmed();
    EXPECT_EQ(Control<QLabel>(form, "FigureValues")->text(), values);
    EXPECT_TRUE(Control<QLabel>(form, "FigureLabels")->text().contains(QStringLiteral("破産率")));
    EXPECT_EQ(Control<QProgressBar>(form, "StudyProgress")->value(), 200);
    EXPECT_TRUE(Control<QLabel>(form, "ProgressText")->text().startsWith(QStringLiteral("完了")));
    EXPECT_GT(PointsOf(Control<QChartView>(form, "HistogramView")), 2);
    EXPECT_EQ(PointsOf(Control<QChartView>(form, "BandView")), BandSamplePoints + 1);
    EXPECT_TRUE(Control<QWidget>(form, "BtnStudyStart")->isEnabled());
}

TEST_F(BankrollStudyFormTest, ALongStudyKeepsTheWindowAliveAndCancels)
{
    TBankrollStudyForm form(game);
    Choose(form, "フラットベット", 100000, 1000000);
    form.Prepare(SJIS("基本戦略マルチデッキ"), SJIS("フラットベット"), "1000000");
    ShowAndPaint(form);
    QSignalSpy finished(&form, &TBankrollStudyForm::StudyFinished);
    Click(form, "BtnStudyStart");
    // The event loop runs while the trials play: progress arrives and is shown.
    auto* text = Control<QLabel>(form, "ProgressText");
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return text->text().contains(QStringLiteral("試行")); }, 10000));
    Screenshot(form, "bankroll-study-running.png");
    EXPECT_TRUE(form.IsRunning());
    Click(form, "BtnStudyCancel");
    ASSERT_TRUE(finished.wait(30000));
    EXPECT_EQ(form.LastOutcome().result, StudyResult::Cancelled);
    EXPECT_TRUE(text->text().startsWith(QStringLiteral("中断しました")));
    EXPECT_TRUE(Control<QWidget>(form, "BtnStudyStart")->isEnabled());
    EXPECT_FALSE(Control<QWidget>(form, "BtnStudyCancel")->isEnabled());
}

// A Martingale from a small balance busts often: the histogram shows the others' spread and a
// note counts the busted trials; the figures carry thousands separators.
TEST_F(BankrollStudyFormTest, BustedTrialsAreCountedApartFromTheHistogram)
{
    TBankrollStudyForm form(game);
    Choose(form, "マーチンゲール", 300, 2000);
    Control<QLineEdit>(form, "BalanceEdit")->setText(QStringLiteral("2000"));
    ShowAndPaint(form);
    QSignalSpy finished(&form, &TBankrollStudyForm::StudyFinished);
    Click(form, "BtnStudyStart");
    ASSERT_TRUE(finished.wait(60000));
    const StudyFigures figures = form.LastOutcome().summary.Figures();
    ASSERT_GT(figures.busted, 0);
    ASSERT_LT(figures.busted, figures.trials);
    EXPECT_EQ(Control<QLabel>(form, "BustNote")->text(),
              QStringLiteral("破産した %1 試行（%2 %）は分布から除いています")
                  .arg(figures.busted)
                  .arg(100.0 * figures.busted / figures.trials, 0, 'f', 1));
    // The bars start at the lowest balance of a trial that did not go bust.
    const std::vector<HistogramBin> others = form.LastOutcome().summary.HistogramWithoutBusts(30);
    ASSERT_FALSE(others.empty());
    double lowestDrawn = 0;
    for (QAbstractSeries* series : Control<QChartView>(form, "HistogramView")->chart()->series())
        if (auto* area = qobject_cast<QAreaSeries*>(series))
            lowestDrawn = area->upperSeries()->at(0).x();
    EXPECT_DOUBLE_EQ(lowestDrawn, others.front().from);
    EXPECT_GT(lowestDrawn, form.LastOutcome().summary.Histogram(30).front().from);
    EXPECT_TRUE(Control<QLabel>(form, "FigureValues")
                    ->text()
                    .startsWith(QStringLiteral("300 回（1試行 2,000 回まで、開始残高 2,000）")))
        << Control<QLabel>(form, "FigureValues")->text().toStdString();
    Screenshot(form, "bankroll-study-busts.png");

    StudyFigures none;
    none.trials = 1200;
    EXPECT_EQ(TBankrollStudyForm::BustNoteText(none), QString());
    none.busted = 1200;
    EXPECT_EQ(TBankrollStudyForm::BustNoteText(none),
              QStringLiteral("全 1,200 試行が破産しました（分布はありません）"));
}

// The window opens on the group's chart and system; when the group has none chosen it keeps
// its own choice, or shows nothing chosen and refuses to start. Escape closes it.
TEST_F(BankrollStudyFormTest, ItTakesTheGroupsChoiceOrAsksForOneAndEscapeClosesIt)
{
    DialogScript script;
    TBankrollStudyForm form(game);
    form.Prepare("", "", "1000");
    auto* strategy = Control<QComboBox>(form, "StudyStrategyCombo");
    auto* system = Control<QComboBox>(form, "StudyBetSysCombo");
    EXPECT_EQ(strategy->currentIndex(), -1);
    EXPECT_EQ(system->currentIndex(), -1);
    ShowAndPaint(form);
    Click(form, "BtnStudyStart");
    EXPECT_FALSE(form.IsRunning());
    EXPECT_EQ(Shown(script),
              std::vector<QString>{QStringLiteral("システムとストラテジを選択してください")});

    form.Prepare(SJIS("HiLoカウント戦略"), SJIS("ココモ法"), "1000");
    EXPECT_EQ(strategy->currentText(), QStringLiteral("HiLoカウント戦略"));
    EXPECT_EQ(system->currentText(), QStringLiteral("ココモ法"));
    // Opened again with nothing chosen in the group: the window's own choice stays.
    form.Prepare("", "", "1000");
    EXPECT_EQ(strategy->currentText(), QStringLiteral("HiLoカウント戦略"));
    EXPECT_EQ(system->currentText(), QStringLiteral("ココモ法"));

    form.activateWindow();
    QTest::keyClick(Control<QLineEdit>(form, "BalanceEdit"), Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(BankrollStudyFormTest, AStudyThatCannotRunSaysWhy)
{
    DialogScript script;
    TBankrollStudyForm form(game);
    Choose(form, "フラットベット", 10, 10);
    ShowAndPaint(form);
    Control<QLineEdit>(form, "BalanceEdit")->setText(QStringLiteral("0"));
    Click(form, "BtnStudyStart");
    EXPECT_FALSE(form.IsRunning());

    Control<QLineEdit>(form, "BalanceEdit")->setText(QStringLiteral("500"));
    DeleteFileRetry(RulesFilePath());
    QSignalSpy finished(&form, &TBankrollStudyForm::StudyFinished);
    Click(form, "BtnStudyStart");
    ASSERT_TRUE(finished.wait(30000));
    const std::vector<QString> shown = Shown(script);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("開始残高")));
    EXPECT_EQ(shown[1],
              ToQt(RulesMissingMessage()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    EXPECT_EQ(form.LastOutcome().result, StudyResult::Failed);
}

// The expected-value window on a temporary installation folder with the shipped charts. With
// CORVELLA_SCREENSHOT_DIR set, a picture of it comparing the shipped single-deck chart is
// saved there.

#include "UiFixture.h"

#include "analysis/table_analysis.h"
#include "analysis/ui/TExpectedValueForm.h"
#include "engine/rules.h"
#include "engine/shoe.h"
#include "strategy/strategy_chart.h"
#include "strategy/strategy_file.h"

#include "common/eucsjis.h"

#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTableWidget>

namespace {

class ExpectedValueFormTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        const std::filesystem::path from = std::filesystem::path(SHIPPED_DATA) / "strategy";
        std::filesystem::copy(from,
                              std::filesystem::path(ShiftJisToUtf8Reversible(Base())) / "strategy");
        ForceFolders(Base() + "System");
    }

    // The table's rules: one deck, re-splits to four hands, doubling after a split, no
    // surrender (a game with a published exact return), or another dealing mode.
    RuleSettings Rules(int decks = 1, RandomMode mode = RandomMode::Fair)
    {
        RuleSettings rules = DefaultRules();
        rules.decks = decks;
        rules.splitMax = 4;
        rules.splitDas = true;
        rules.splitAceResplit = false;
        rules.surrender = 0;
        rules.randomMode = RandomModeLabel(mode);
        WriteRulesFile(rules);
        EXPECT_EQ(LoadRules(game), RulesLoad::Loaded);
        return rules;
    }

    // Until no job runs (a chart chosen during the analysis is compared right after it).
    static void WaitForAnalysis(TExpectedValueForm& form)
    {
        for (int job = 0; job < 3 && form.IsRunning(); ++job) {
            QSignalSpy finished(&form, &TExpectedValueForm::AnalysisFinished);
            ASSERT_TRUE(finished.wait(120000));
        }
        ASSERT_FALSE(form.IsRunning());
    }

    static QString Label(const QWidget& form, const char* name)
    {
        const auto* label = Control<QLabel>(form, name);
        return label ? label->text() : QString();
    }

    static QString Percent(double stakes)
    {
        return QStringLiteral("%1 %").arg(stakes * 100, 0, 'f', 6);
    }

    static void Screenshot(QWidget& form, const char* name)
    {
        const QString folder = qEnvironmentVariable("CORVELLA_SCREENSHOT_DIR");
        QTest::qWait(200); // the labels' new texts are laid out on the next events
        if (!folder.isEmpty())
            form.grab().save(folder + QLatin1Char('/') + QLatin1String(name));
    }
};

} // namespace

// The figures and the grid are those of the analysis, and the optimum is the published exact
// return of this game (one deck, re-splits to four hands, DAS, S17: +0.1839 %).
TEST_F(ExpectedValueFormTest, ShowsTheAnalysisAndTheChosenChartsLoss)
{
    Rules(1);
    TExpectedValueForm form(game);
    form.Prepare(SJIS("基本戦略マルチデッキ"));
    ShowAndPaint(form);
    EXPECT_TRUE(form.IsRunning());
    WaitForAnalysis(form);
    ASSERT_NE(form.Analysis(), nullptr);
    ASSERT_TRUE(form.HasChartFigures());

    const TableShoes shoes = ShoesOfTable(CurrentRules(game));
    const TableAnalysis expected = AnalyseTable(shoes);
    EXPECT_NEAR(expected.optimalReturn * 100, 0.1839, 0.01);
    EXPECT_EQ(Label(form, "OptimalValue"), Percent(expected.optimalReturn));
    EXPECT_EQ(Label(form, "TotalDependentValue"), Percent(expected.totalDependentReturn));
    EXPECT_EQ(Label(form, "BestChartValue"), Percent(expected.chartReturn));
    const auto chart =
        StrategyChart::Load(ChartFilePath(Base() + "strategy/", SJIS("基本戦略マルチデッキ")));
    const TableChartReturn chartReturn = ChartReturnOnTable(*chart, shoes);
    EXPECT_EQ(Label(form, "ChartValue"), Percent(chartReturn.figures.expectedReturn));
    EXPECT_TRUE(Label(form, "RulesLabel").contains(QStringLiteral("1デッキ")));
    EXPECT_TRUE(Label(form, "SplitNoteLabel").contains(QStringLiteral("スプリット")));
    EXPECT_TRUE(Label(form, "ChartNote").contains(QStringLiteral("最適チャートとの差")))
        << Label(form, "ChartNote").toStdString();
    EXPECT_TRUE(Control<QWidget>(form, "ChartNote")->isVisible());

    // Every cell shows the best chart's code; the multi-deck chart loses somewhere in a
    // single-deck game, and each cell's loss is the analysis's.
    const std::array<double, 280> losses = CellLosses(*chart, expected.shown, shoes.rules);
    auto* grid = Control<QTableWidget>(form, "EVGrid");
    ASSERT_NE(grid, nullptr);
    int losing = 0;
    for (int column = 1; column <= kChartColumns; ++column)
        for (int row = 1; row <= kChartRows; ++row) {
            const QTableWidgetItem* item = grid->item(row - 1, column - 1);
            const size_t index = size_t((column - 1) * 28 + row - 1);
            EXPECT_EQ(FromQt(item->text()), expected.shown.chart.At(column, row));
            EXPECT_DOUBLE_EQ(form.CellLosses()[index], losses[index]);
            losing += losses[index] > 0;
        }
    EXPECT_GT(losing, 0);
    // Hard 16 against a ten: the tooltip lists the hands of the cell with their values.
    const QString tip = grid->item(8, 8)->toolTip();
    const HandValue* sixteen = expected.shown.values.Find(6, 10, 10);
    ASSERT_NE(sixteen, nullptr);
    EXPECT_TRUE(tip.contains(QStringLiteral("6,10"))) << tip.toStdString();
    EXPECT_TRUE(tip.contains(QString::number(sixteen->stand, 'f', 4))) << tip.toStdString();
    Screenshot(form, "expected_value_form.png");

    // Another chart: compared at once, the analysis kept.
    const TableAnalysis* before = form.Analysis();
    auto* combo = Control<QComboBox>(form, "ChartCombo");
    combo->setCurrentIndex(combo->findText(QStringLiteral("基本戦略シングルデッキ")));
    WaitForAnalysis(form);
    EXPECT_EQ(form.Analysis(), before);
    const auto single =
        StrategyChart::Load(ChartFilePath(Base() + "strategy/", SJIS("基本戦略シングルデッキ")));
    EXPECT_EQ(Label(form, "ChartValue"),
              Percent(ChartReturnOnTable(*single, shoes).figures.expectedReturn));
}

// The best chart saved under a name is read back by the chart lookup cell for cell; an
// existing name is asked about and kept on No; names the chart editor refuses are refused.
TEST_F(ExpectedValueFormTest, SavesTheBestChart)
{
    Rules(1);
    TExpectedValueForm form(game);
    int changed = 0;
    form.SetChartsChangedHandler([&changed] { ++changed; });
    form.Prepare("");
    ShowAndPaint(form);
    WaitForAnalysis(form);
    ASSERT_NE(form.Analysis(), nullptr);
    const ChartCells& best = form.Analysis()->shown.chart;

    {
        DialogScript script;
        for (const char* name : {"", "  ", "a.b", "x:y", "q?"}) {
            SetText(form, "OptimalNameEdit", QString::fromUtf8(name));
            Click(form, "BtnSaveOptimal");
        }
        EXPECT_EQ(Shown(script),
                  (std::vector<QString>{QStringLiteral("ストラテジ名を入力してください"),
                                        QStringLiteral("ストラテジ名を入力してください"),
                                        QStringLiteral("\\/:*?\"<'>|.は禁止文字です"),
                                        QStringLiteral("\\/:*?\"<'>|.は禁止文字です"),
                                        QStringLiteral("\\/:*?\"<'>|.は禁止文字です")}));
        EXPECT_EQ(changed, 0);
    }

    const std::string path = ChartFilePath(Base() + "strategy/", SJIS("最適1デッキ"));
    {
        DialogScript script;
        SetText(form, "OptimalNameEdit", QStringLiteral(" 最適1デッキ "));
        Click(form, "BtnSaveOptimal");
        EXPECT_EQ(Shown(script), std::vector<QString>{QStringLiteral("保存しました")});
    }
    EXPECT_EQ(changed, 1);
    const auto saved = StrategyChart::Load(path);
    EXPECT_EQ(saved->Category(), "Nomal");
    const CountView none{"Nomal"};
    for (int column = 1; column <= kChartColumns; ++column)
        for (int row = 1; row <= kChartRows; ++row)
            EXPECT_EQ(saved->ActionAt(row, column, none), best.At(column, row))
                << column << "," << row;
    EXPECT_GE(Control<QComboBox>(form, "ChartCombo")->findText(QStringLiteral("最適1デッキ")), 0);

    // The same name again: asked; No keeps the file as it is, Yes replaces it.
    WriteWholeFile(path, "Category=Nomal\r\n1,1,H\r\n");
    {
        DialogScript script;
        script.QueueMessageBoxAnswer(QMessageBox::No);
        Click(form, "BtnSaveOptimal");
        EXPECT_EQ(Shown(script), std::vector<QString>{QStringLiteral(
                                     "同じストラテジ名が存在します\n上書きしますか？")});
        EXPECT_EQ(ReadWholeFile(path), "Category=Nomal\r\n1,1,H\r\n");
        EXPECT_EQ(changed, 1);
    }
    {
        DialogScript script;
        script.QueueMessageBoxAnswer(QMessageBox::Yes);
        Click(form, "BtnSaveOptimal");
        EXPECT_EQ(Shown(script).back(), QStringLiteral("保存しました"));
        EXPECT_EQ(ReadWholeFile(path), SavedChartText(best, "Nomal"));
        EXPECT_EQ(changed, 2);
    }
}

// Cancel stops the analysis and leaves nothing half shown; 再計算 starts it again; Escape
// closes the window, also during an analysis.
TEST_F(ExpectedValueFormTest, CancelRestartAndEscape)
{
    Rules(8);
    TExpectedValueForm form(game);
    form.Prepare("");
    ShowAndPaint(form);
    ASSERT_TRUE(form.IsRunning());
    EXPECT_TRUE(Control<QWidget>(form, "BtnCancel")->isEnabled());
    EXPECT_FALSE(Control<QWidget>(form, "BtnSaveOptimal")->isEnabled());
    Click(form, "BtnCancel");
    WaitForAnalysis(form);
    EXPECT_EQ(form.Analysis(), nullptr);
    EXPECT_TRUE(Label(form, "ProgressText").contains(QStringLiteral("中断しました")));
    EXPECT_EQ(Label(form, "OptimalValue"), QStringLiteral("－"));
    EXPECT_FALSE(Control<QWidget>(form, "BtnSaveOptimal")->isEnabled());
    EXPECT_EQ(Control<QProgressBar>(form, "AnalysisProgress")->value(), 0);

    Click(form, "BtnAnalyze");
    ASSERT_TRUE(form.IsRunning());
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.IsRunning());

    // Opened again, it starts afresh and finishes.
    form.Prepare("");
    ShowAndPaint(form);
    EXPECT_TRUE(form.IsRunning());
    WaitForAnalysis(form);
    ASSERT_NE(form.Analysis(), nullptr);
    EXPECT_TRUE(Control<QWidget>(form, "BtnSaveOptimal")->isEnabled());
    EXPECT_EQ(Control<QProgressBar>(form, "AnalysisProgress")->value(), 1000);
}

// The Playtech mode is said to be beyond the analysis; a mixed mode is analysed as the
// weighted mix of its shoes.
TEST_F(ExpectedValueFormTest, DealingModes)
{
    Rules(1, RandomMode::Playtech);
    {
        TExpectedValueForm form(game);
        form.Prepare("");
        ShowAndPaint(form);
        EXPECT_FALSE(form.IsRunning());
        EXPECT_TRUE(Label(form, "ModeLabel").contains(QStringLiteral("プレイテックモード")));
        EXPECT_TRUE(Label(form, "ModeLabel").contains(QStringLiteral("計算できません")));
        EXPECT_EQ(Label(form, "OptimalValue"), QStringLiteral("計算できません"));
        EXPECT_FALSE(Control<QWidget>(form, "BtnSaveOptimal")->isEnabled());
    }
    Rules(1, RandomMode::Cryptologic);
    const TableShoes shoes = ShoesOfTable(CurrentRules(game));
    ASSERT_GT(shoes.shoes.size(), 1u);
    TExpectedValueForm form(game);
    form.Prepare("");
    ShowAndPaint(form);
    WaitForAnalysis(form);
    EXPECT_EQ(Label(form, "OptimalValue"), Percent(AnalyseTable(shoes).optimalReturn));
    EXPECT_TRUE(Label(form, "ModeLabel").contains(QStringLiteral("混合")));
}

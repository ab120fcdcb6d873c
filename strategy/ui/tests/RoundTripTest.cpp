// A count chart made from scratch in the editor, saved, played by the automatic simulator
// and opened again unchanged.

#include "StrategyUiFixture.h"

#include "strategy/ui/TBasicStrategyForm.h"
#include "strategy/ui/TMLStringGrid.h"

#include "simulator/run_simulation.h"

#include "engine/random.h"
#include "engine/rules.h"

#include "common/eucsjis.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {

using RoundTrip = StrategyUiTest;

void TypeInto(QWidget& form, int left, int top, int right, int bottom, const QString& keys)
{
    auto* grid = form.findChild<TMLStringGrid*>(QStringLiteral("StrategyGrid"));
    grid->setCurrentCell(top, left, QItemSelectionModel::ClearAndSelect);
    grid->setRangeSelected(QTableWidgetSelectionRange(top, left, bottom, right), true);
    QTest::keyClicks(grid, keys);
}

} // namespace

TEST_F(RoundTrip, AChartMadeInTheEditorRunsInTheSimulatorAndReopensUnchanged)
{
    for (const char* folder : {"betpattern", "log", "Graph", "System"})
        ForceFolders(Base() + folder);
    WriteWholeFile(BetPatternFilePath("Flat"),
                   "[BETTYPE]\r\nMode=Nomal\r\n[BETPATTERN]\r\nCardNo1=10,1,1,1,1,1,1,1\r\n");
    WriteRulesFile(DefaultRules());

    DialogScript script;
    TBasicStrategyForm form;
    ShowAndPaint(form);
    TypeInto(form, 1, 1, 10, 28, QStringLiteral("s"));
    TypeInto(form, 1, 1, 10, 2, QStringLiteral("h"));
    TypeInto(form, 1, 3, 10, 4, QStringLiteral("dh"));
    TypeInto(form, 1, 19, 10, 19, QStringLiteral("ph"));
    TypeInto(form, 1, 26, 10, 26, QStringLiteral("ph"));
    // Dealer 7 against a hard 16: hit below a Hi-Lo count of +1, stand from it on.
    Click(form, "CountRadio");
    {
        const auto clickPanel = [](const char* name) {
            return [name](QWidget* dialog) {
                if (QString::fromLatin1(name) == QStringLiteral("OverPanel"))
                    Click(*dialog, "UpBtn");
                auto* panel = dialog->findChild<QLabel*>(QString::fromLatin1(name));
                QTest::mouseClick(panel, Qt::LeftButton, {}, panel->rect().center());
            };
        };
        ModalSteps steps({clickPanel("UnderPanel"), Press("HitBtn"), clickPanel("OverPanel"),
                          Press("StandBtn"), Press("SetBtn")});
        auto* grid = form.findChild<TMLStringGrid*>(QStringLiteral("StrategyGrid"));
        const QRect cell = grid->visualRect(grid->model()->index(9, 6));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }
    const QString name = QStringLiteral("往復テスト");
    form.findChild<QLineEdit*>(QStringLiteral("NameEdit"))->setText(name);
    {
        ModalSteps steps({Press("SetBtn")}); // Hi-Lo, preselected
        EXPECT_TRUE(form.SaveChart());
    }
    const ChartCells made = form.Cells();
    EXPECT_EQ(made.At(6, 9), "H,1,S");
    EXPECT_EQ(made.At(1, 19), "P/H");
    const std::string path = StrategyFilePath(FromQt(name));
    EXPECT_EQ(ReadWholeFile(path), SavedChartText(made, "Hilo"));

    ResetEngineState(game);
    LoadRules(game);
    SeedRandom(game, 7);
    SimulationRequest request;
    request.strategyName = FromQt(name);
    request.systemName = "Flat";
    request.roundsText = "200";
    request.graphPath = Base() + "Graph/run_TmpGraph.txt";
    request.logPath = Base() + "log/runAutoExec.txt";
    SimulationHost host;
    const SimulationOutcome outcome = RunSimulation(request, host, game);
    EXPECT_EQ(outcome.result, SimulationCompleted) << outcome.message;
    EXPECT_EQ(outcome.roundsPlayed, 200);

    TBasicStrategyForm reopened;
    ShowAndPaint(reopened);
    auto* list = reopened.findChild<QComboBox*>(QStringLiteral("StrategyCombo"));
    const int index = list->findText(name);
    ASSERT_GE(index, 0);
    list->setCurrentIndex(index);
    emit list->activated(index);
    EXPECT_EQ(reopened.Cells(), made);
    EXPECT_FALSE(reopened.IsModified());
}

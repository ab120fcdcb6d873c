// A card-type system made from scratch in the editor runs in the simulator, and the next run
// after a change saved in the editor uses the changed file.

#include "EditorFixture.h"

#include "betsystem/ui/TBetSysPatternForm.h"

#include "engine/random.h"
#include "engine/rules.h"
#include "simulator/run_simulation.h"

namespace {

// Stands on everything: the stakes alone decide what the run does.
std::string StandingChart()
{
    std::string text = "Category=Nomal\r\n";
    for (int column = 1; column <= 10; ++column)
        for (int row = 1; row <= 28; ++row)
            text += std::to_string(column) + "," + std::to_string(row) + ",S\r\n";
    return text;
}

SimulationOutcome RunFiftyRounds(Game& game, const std::string& system)
{
    SimulationHost host;
    SimulationRequest request;
    request.strategyName = "Stand";
    request.systemName = system;
    request.roundsText = "50";
    request.graphPath = BasePath() + "Graph/run_TmpGraph.txt";
    request.logPath = BasePath() + "log/runAutoExec.txt";
    return RunSimulation(request, host, game);
}

} // namespace

TEST_F(EditorTest, ASystemSavedInTheEditorIsRunAndAChangedOneIsReadAfresh)
{
    for (const char* folder : {"strategy", "log", "System"})
        ForceFolders(Base() + folder);
    WriteWholeFile(StrategyFilePath("Stand"), StandingChart());
    WriteRulesFile(DefaultRules());
    ResetEngineState(game);
    LoadRules(game);
    SeedRandom(game, 7);

    DialogScript script;
    TBetSysPatternForm form;
    form.show();
    AnswerCardDialog({"10", "1", "1", "1", "1", "2", "2", "2"});
    Click(form, "Card1Setting");
    AnswerCardDialog({"20", "1", "1", "1", "1", "1", "1", "1"});
    Click(form, "Card2Setting");
    SetText(form, "Edit1", QStringLiteral("倍賭け"));
    Click(form, "BtnSave");
    ASSERT_EQ(Shown(script), std::vector<std::string>{"保存しました"});
    EXPECT_EQ(ListBetSystems(), std::vector<std::string>{S("倍賭け")});

    const SimulationOutcome first = RunFiftyRounds(game, S("倍賭け"));
    ASSERT_EQ(first.result, SimulationCompleted) << ShiftJisToUtf8(first.message);
    EXPECT_EQ(first.roundsPlayed, 50);

    // Card 1 now stakes more than the table allows: the next run must see it and stop.
    AnswerCardDialog({"9999", "1", "1", "1", "1", "2", "2", "2"});
    Click(form, "Card1Setting");
    script.QueueMessageBoxAnswer(QMessageBox::Yes);
    Click(form, "BtnSave");
    EXPECT_EQ(Shown(script).back(), "保存しました");
    const SimulationOutcome second = RunFiftyRounds(game, S("倍賭け"));
    EXPECT_NE(second.result, SimulationCompleted);
    EXPECT_EQ(second.roundsPlayed, 0);
    EXPECT_NE(ShiftJisToUtf8(second.message).find("ベット額がレート幅に収まっていません"),
              std::string::npos)
        << ShiftJisToUtf8(second.message);
}

#pragma once

#include "analysis/table_analysis.h"

#include <QDialog>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QThread;
class StrategyChart;
struct Game;

// The window "期待値分析": the exact expected values of the game under the rules of the table's
// game it is given
// (analysis/table_analysis.h) with the best chart as a coloured grid, each cell's loss of a
// chosen chart against the best play as a red band, and every hand's action values in the
// cell's tooltip. The analysis runs on a thread of its own with a progress bar and a cancel
// button; the best chart can be saved into the strategy folder.
//
// Controls: RulesLabel, ModeLabel, OptimalValue, TotalDependentValue, BestChartValue,
// ChartValue, ChartNote, SplitNoteLabel, ChartCombo, AnalysisProgress, ProgressText,
// BtnCancel, BtnAnalyze, OptimalNameEdit, BtnSaveOptimal, EVGrid, LossLegend, BtnClose.
class TExpectedValueForm : public QDialog
{
    Q_OBJECT

public:
    explicit TExpectedValueForm(const Game& table, QWidget* parent = nullptr);
    ~TExpectedValueForm() override;
    TExpectedValueForm(const TExpectedValueForm&) = delete;
    TExpectedValueForm& operator=(const TExpectedValueForm&) = delete;

    // Reads the table's rules and the strategy folder again and chooses the chart named (the
    // prompt for none); analyses again when the rules changed since the last analysis.
    void Prepare(const std::string& chartName);
    // Called after the best chart was saved (the table refills its strategy lists).
    void SetChartsChangedHandler(std::function<void()> handler) { onChartsChanged_ = handler; }

    bool IsRunning() const { return worker_ != nullptr; }
    // What the window shows (for tests): the analysis, and the chosen chart's figures.
    const TableAnalysis* Analysis() const { return analysis_.get(); }
    const TableShoes& Shoes() const { return shoes_; }
    bool HasChartFigures() const { return hasChart_; }
    const TableChartReturn& ChartFigures() const { return chartReturn_; }
    const std::array<double, 280>& CellLosses() const { return losses_; }

    // Handlers, named after their controls.
    void BtnAnalyzeClick();
    void BtnCancelClick();
    void BtnSaveOptimalClick();
    void ChartComboChange();

signals:
    // Every analysis or chart comparison that ended (finished or cancelled).
    void AnalysisFinished();

protected:
    void reject() override;

private:
    struct Result;

    const Game& table_;

    void BuildWindow();
    void Start(bool analyse);
    void Finish(std::shared_ptr<Result> result);
    void StopWorker();
    void ShowFigures();
    void ShowGrid();
    void FillChartList(const std::string& chosen);
    // Reads the chart the list shows (none for the prompt).
    void LoadChosenChart();
    std::string StrategyFolder() const;

    TableShoes shoes_;
    std::shared_ptr<const TableAnalysis> analysis_;
    std::shared_ptr<const StrategyChart> chart_;
    std::string chartName_;
    bool hasChart_ = false;
    TableChartReturn chartReturn_;
    std::array<double, 280> losses_{};
    bool pendingChart_ = false; // the chart changed while a job ran
    bool cancelled_ = false;

    QThread* worker_ = nullptr;
    int job_ = 0; // the job whose result counts: one stopped hands in a result nobody wants
    std::shared_ptr<std::atomic<bool>> cancel_;
    std::function<void()> onChartsChanged_;

    QLabel* rulesLabel_ = nullptr;
    QLabel* modeLabel_ = nullptr;
    QLabel* optimalValue_ = nullptr;
    QLabel* totalDependentValue_ = nullptr;
    QLabel* bestChartValue_ = nullptr;
    QLabel* chartValue_ = nullptr;
    QLabel* chartNote_ = nullptr;
    QComboBox* chartCombo_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* progressText_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QPushButton* analyzeButton_ = nullptr;
    QLineEdit* nameEdit_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QTableWidget* grid_ = nullptr;
};

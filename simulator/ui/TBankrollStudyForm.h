#pragma once

// The bankroll study window: a chart, a bet system, the number of trials, the rounds of a
// trial and the starting balance; a progress bar with a cancel button; the study's figures
// and two charts of the spread (the final balances as a histogram, the 5/50/95 % balance
// bands over the rounds). The study runs on worker threads; progress comes back through
// queued calls, so the window never freezes.

#include "simulator/bankroll_study.h"

#include <QWidget>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

class QChartView;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QThread;
struct Game;

class TBankrollStudyForm : public QWidget
{
    Q_OBJECT

public:
    // The exact return beside the study's figures is worked out under the rules of the table's
    // game; the trials play games of their own.
    explicit TBankrollStudyForm(const Game& table, QWidget* parent = nullptr);
    ~TBankrollStudyForm() override;

    // Fills the lists from the strategy and betpattern folders and selects these names when
    // they are listed (code page 932); the balance field starts at balance.
    void Prepare(const std::string& strategy, const std::string& system,
                 const std::string& balance);

    bool IsRunning() const { return worker_ != nullptr; }
    // The outcome of the last study (empty trials before the first).
    const StudyOutcome& LastOutcome() const { return outcome_; }
    // The chart's exact return beside the measured one, as shown below the figures (code
    // page 932; empty before a study has ended).
    const std::vector<std::string>& ExactLines() const { return exactLines_; }
    // The note under the histogram, which leaves the busted trials out: how many there were
    // (empty without any).
    static QString BustNoteText(const StudyFigures& figures);

signals:
    // A study ended (completed, cancelled or failed) and its figures are shown.
    void StudyFinished();

public slots:
    void BtnStudyStartClick();
    void BtnStudyCancelClick();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    const Game& table_;

    void ShowProgress(int trialsDone, int trials, long long roundsPlayed);
    void Finish(std::shared_ptr<StudyOutcome> outcome);
    void ShowFigures();
    void SetRunning(bool running);

    QComboBox* StrategyCombo_ = nullptr;
    QComboBox* BetSysCombo_ = nullptr;
    QSpinBox* TrialsEdit_ = nullptr;
    QSpinBox* RoundsEdit_ = nullptr;
    QLineEdit* BalanceEdit_ = nullptr;
    QLineEdit* SeedEdit_ = nullptr;
    QCheckBox* UseStopConditions_ = nullptr;
    QPushButton* BtnStudyStart_ = nullptr;
    QPushButton* BtnStudyCancel_ = nullptr;
    QProgressBar* StudyProgress_ = nullptr;
    QLabel* ProgressText_ = nullptr;
    QLabel* FigureLabels_ = nullptr;
    QLabel* FigureValues_ = nullptr;
    QChartView* HistogramView_ = nullptr;
    QLabel* BustNote_ = nullptr;
    QChartView* BandView_ = nullptr;

    QThread* worker_ = nullptr;
    std::shared_ptr<std::atomic<bool>> cancel_;
    std::int64_t startedAt_ = 0;
    int roundsPerTrial_ = 0;
    StudyOutcome outcome_;
    std::vector<std::string> exactLines_;
};

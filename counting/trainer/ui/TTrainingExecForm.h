#pragma once

#include "counting/trainer/training.h"
#include "engine/engine_state.h"
#include "engine/round_driver.h"
#include "engine/round_events.h"

#include <QDialog>
#include <QTimer>

#include <atomic>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class DecisionValues;
class QLabel;
class QPushButton;
class QKeyEvent;
class QCloseEvent;

// The training window: endless one-seat rounds played by the engine's round driver, each
// decision checked against a strategy chart before it is played and the counts asked now and
// then. The window shows what the round reports (cards, totals, results) and keeps no rules
// of its own but one: a hand that a split deals 21 is stood for the player, as the driver
// closes a hand hit to 21 (AfterStep). Every handler disables the actions for its whole run and
// stops after each wait when the window is closing (the round's remaining reports are then left
// unshown); the window owns its timers and stops them when it closes.
class TTrainingExecForm : public QDialog, private RoundEvents
{
public:
    // `parameters` are the setup dialog's "key=value" lines; the session plays a game of its own
    // with the rules of the table's game.
    TTrainingExecForm(const std::vector<std::string>& parameters, const Game& table,
                      QWidget* parent = nullptr);
    ~TTrainingExecForm() override;

    // Tests make every wait return at once (events are still processed).
    static void SetInstantWaits(bool instant);

    // Handlers, named after their controls.
    void StartButtonClick();
    // "次のハンドへ" (or Enter) after a round's result: the next round.
    void NextButtonClick();
    void EndButtonClick();
    void HitButtonClick();
    void StandButtonClick();
    void DoubleButtonClick();
    void SplitButtonClick();
    void SurrenderButtonClick();

    const Score& StrategyScore() const { return strategyScore_; }
    const Score& CountScore() const { return countScore_; }
    const MissedCells& Missed() const { return missed_; }
    const RunningCounts& Counts() const { return counts_; }
    int Round() const { return round_; }
    // The summary shown when training ends (code page 932).
    std::string SummaryText() const;
    // What the wrong decisions of the session cost together (in stakes), and how many of
    // them had a value.
    double TotalLoss() const { return totalLoss_; }
    int LossCount() const { return lossCount_; }
    // The session's own game (tests stack its shoe).
    Game& SessionGame() { return game_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    // The session's own game: the table's is left alone.
    Game game_;

    void BuildWindow();
    // Returns false when the window is closing: the caller stops at once.
    bool Wait(int ms);
    void StartRound();
    void PlayAction(char letter);
    // After a player's step of the round: the round's end, or the next decision offered.
    void AfterStep(bool over, char letter);
    bool CheckDecision(char letter);
    // The cost of the active hand's wrong decision, from the session's exact values (worked
    // out on a thread of their own when the session starts; waited for here while the window
    // goes on). Empty when the values have none, or the window is closing.
    std::optional<double> WrongDecisionLoss(char rightLetter, char chosenLetter);
    bool AskQuiz();
    void EndRound();

    // What the round reports, shown as it comes (with the waits between).
    void OnRoundEvent(const RoundEvent& event) override;
    void ShowDealtCard(const RoundEvent& event);

    void Finish();

    void Count(Card card);
    void ShowScores();
    void ClearTable();
    void ShowCard(QLabel* slot, Card card, bool sideways = false);
    void ShowFaceDown(QLabel* slot);
    QLabel* PlayerSlot(int sheet, int index);
    QLabel* DoubleSlot(int sheet);
    QLabel* TotalLabel(int sheet);
    QLabel* JudgeLabel(int sheet);
    int Row(int sheet) const;
    void ShowTotal(int sheet);
    void ShowJudge(int sheet, int resultCode);
    void SetMark(bool right);
    void ClearMark();
    // A wrong decision on the table: the message in its band and the right action's button
    // marked, until the next decision or round.
    void ShowDecisionMiss(const std::string& message, char rightLetter);
    void ClearDecisionMiss();
    QPushButton* ActionButton(char letter) const;
    // The round's result stays on the table until the player moves on.
    void OfferNextHand();
    void ShowTotalBlink(bool on);
    void Narrate(const std::string& path);
    void SetActionsEnabled(bool enabled);
    void StopTimers();

    bool soundOn_ = false;
    TrainingKind kind_ = TrainingKind::None;
    CountKind countKind_ = CountKind::None;
    std::shared_ptr<const StrategyChart> chart_;
    int speedMs_ = 150;
    std::string speedText_;

    RunningCounts counts_;
    Score strategyScore_;
    Score countScore_;
    MissedCells missed_;
    std::shared_ptr<DecisionValues> decisionValues_;
    std::shared_ptr<std::atomic<bool>> valuesCancel_;
    std::future<bool> valuesReady_;
    double totalLoss_ = 0.0;
    int lossCount_ = 0;
    int round_ = 0;
    bool closing_ = false;
    bool busy_ = false;

    // The round being played, and where it is.
    enum class Phase { Dealing, Player, Splitting, Dealer };
    std::optional<RoundDriver> driver_;
    Phase phase_ = Phase::Dealing;
    bool surrendered_ = false; // the hand was given up: the dealer only turns the hole card

    bool blinkOn_ = false;
    bool totalBlinkOn_ = false;

    QTimer titleTimer_;
    QTimer totalTimer_;

    QLabel* panel1_ = nullptr;
    QLabel* table_ = nullptr;
    QLabel* mark_ = nullptr;
    QLabel* telop_ = nullptr;
    QLabel* missTelop_ = nullptr;
    QLabel* roundLabel_ = nullptr;
    QLabel* strategyLabel_ = nullptr;
    QLabel* countLabel_ = nullptr;
    QLabel* dealerTotal_ = nullptr;
    QLabel* playerTotal_[2] = {};
    QLabel* playerJudge_[2] = {};
    QLabel* dealerCards_[9] = {};
    QLabel* playerCards_[2][9] = {};
    QLabel* doubleCards_[2] = {};
    QWidget* scores_ = nullptr;
    QPushButton* hit_ = nullptr;
    QPushButton* stand_ = nullptr;
    QPushButton* split_ = nullptr;
    QPushButton* double_ = nullptr;
    QPushButton* surrender_ = nullptr;
    QPushButton* start_ = nullptr;
    QPushButton* next_ = nullptr;
    QPushButton* end_ = nullptr;
};

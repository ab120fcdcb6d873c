#pragma once

#include "engine/card.h"
#include "engine/error_report.h"
#include "engine/hand_total.h"
#include "engine/round_driver.h"
#include "engine/round_events.h"

#include <QMainWindow>

#include <array>
#include <exception>
#include <memory>
#include <optional>
#include <string>

class ActiveHandMark;
class ImageButton;
class ResultTags;
class QComboBox;
class QLineEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QMovie;
class QPushButton;
class QTimer;
class SoundPlayers;
class TBankrollStudyForm;
class TExpectedValueForm;

// The main window: the blackjack table with its cards, chips, actions and banner, the top
// bar, the two pop-up button panels, the status bar and the fold-out simulator group.
// Control names are those the handlers and tests use (objectName).
class TCorvellaMain : public QMainWindow, private RoundEvents
{
    Q_OBJECT

public:
    explicit TCorvellaMain(QWidget* parent = nullptr);
    ~TCorvellaMain() override;
    TCorvellaMain(const TCorvellaMain&) = delete;
    TCorvellaMain& operator=(const TCorvellaMain&) = delete;

    // Every wait of the table (animation pauses, narration gaps) is skipped when set; tests
    // play whole rounds without real time passing.
    static void SetInstantWaits(bool instant);
    static bool InstantWaits();

    // Where the table's error reports, and those of its runs, are sent.
    void SetErrorReportSender(ErrorReportSender send);

    // The game the table plays, which its tool windows are opened for.
    Game& TableGame();

    // The waiting primitive: returns after ms while the window keeps handling events.
    void Wait(int ms);

    // Handlers, named after their controls.
    void FormPaintOnce();
    void Timer1Timer();
    void Image1Click();
    void Image2Click();
    void Image3Click();
    void Image4Click();
    void Image5Click();
    void RuleSettingBtnClick();
    void BtnManualViewClick();
    void StrategyViewBtnClick();
    void CountingSetBtnClick();
    void DormioBtnClick();
    void TrainingIMGClick();
    void BtnRecordDayIMGClick();
    void PelloriaIMGClick();
    // Starts the companion game, hides the table until it ends and brings it back.
    void StartCompanionGame();
    // An unexpected error in a handler of the top bar: its detail kept, the message with the
    // handler's code (firstLine, code page 932) shown, and an error report made and sent.
    void ReportUnexpectedError(const std::exception& error, const std::string& firstLine);
    void BtnSeeThroughBtnClick();
    void KeijibanIMGClick();
    void BtnInfoClick();
    void BtnUpdateInfoClick();

    void ChipClick(int value);
    void BetsIMGClick();
    void ActionBetClearIMGClick();
    void ActionRebetIMGClick();
    void ActionDealIMGClick();
    void ActionHitIMGClick();
    void ActionStandIMGClick();
    void ActionDoubleIMGClick();
    void ActionSplitIMGClick();
    void ActionsurrenderIMGClick();

    // The simulator group.
    void BtnAutoExecGUIClick();
    void BtnAutoExecClick();
    void BtnAutoCancelClick();
    void BtnFileOpenClick();
    void BtnLogViewClick();
    void BtnGraphViewClick();
    void BtnAutoExecStopSetClick();
    void BtnStrategyClick();
    void BtnBetSysAddClick();
    // The bankroll study window, with the group's chart, system and the table's balance.
    void BtnBankrollStudyClick();
    // The expected-value window, with the group's chart to compare.
    void BtnExpectedValueClick();
    // Refills the strategy and bet-system lists from their folders.
    void ReloadSimulatorLists();
    // Keeps the simulator group's choice of a list (key "System" or "Strategy") in
    // System/Simulator.ini, and the lists' reload picks it again while it is in them.
    void RememberSimulatorChoice(const char* key, QComboBox* combo);

    // Whether the first display found every file it needs (false: the program must end).
    bool StartupSucceeded() const { return startupSucceeded_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Keyboard play: H hit, S stand, D double, P split, R surrender, Enter deal, each only
    // while its action is offered. The betting keys are shortcuts (CreateBettingKeys).
    void keyPressEvent(QKeyEvent* event) override;

private:
    TBankrollStudyForm* BankrollStudy_ = nullptr;
    TExpectedValueForm* ExpectedValue_ = nullptr;

    // One action: its picture and its two labels, shown and hidden together.
    struct Action
    {
        ImageButton* image = nullptr;
        QLabel* label1 = nullptr;
        QLabel* label2 = nullptr;
    };
    enum ActionIndex { Deal, Rebet, BetClear, Surrender, Hit, Stand, Double, Split, ActionCount };

    // Building the window.
    void CreateTopBar(QWidget* parent);
    void CreateTable(QWidget* parent);
    void CreateActions(QWidget* table);
    void CreatePanels(QWidget* table);
    void CreateStatusBar(QWidget* parent);
    void CreateAutoGroup(QWidget* parent);
    ImageButton* AddImageButton(QWidget* parent, const char* name, const char* picture,
                                QRect geometry, const char* hint = nullptr);
    QLabel* AddLabel(QWidget* parent, const char* name, QRect geometry, int pointSize,
                     bool bold = false);
    void ApplyStartupState();
    void ShowTableLimits();
    // Betting by keys: 1..8 choose the chips from 1 to 5000, Space places the chosen chip on
    // the spot, Backspace clears the stake. Shortcuts, so that a focused button or list of the
    // window does not take Space or a digit; an edit box keeps the keys typed into it.
    void CreateBettingKeys();

    // Actions offered and withdrawn.
    void ShowAction(ActionIndex action, bool shown);
    void SetDealLabels(bool rebetDeal);
    void HidePanels();
    // Folds the simulator group out or in, one pixel at a time.
    void FoldAutoGroup();

    // The table's money labels and display.
    float ShownBalance() const;
    float StakeLabelValue() const;
    void ShowMoney();
    void ClearTable();
    void EnterRoundMode();
    void LeaveRoundMode();
    void ShowStatistics();
    void ResetRecordDisplay();
    void ShowChipStack(QLabel* image, float amount);

    // Cards and totals.
    QLabel* CardImage(int sheet, int slot) const;
    void ShowCard(QLabel* image, Card card, bool faceUp);
    void DealCard(QLabel* image, Card card, bool faceUp);
    void TurnHoleCard(Card hole);
    void ShowTotal(int sheet);
    void ShowTotal(int sheet, const Total& total);
    void ShowDealerTotal();
    void ShowDealerTotal(const Total& total);
    void StartFlashing();
    void StopFlashing();

    // Narration.
    void Narrate(const std::string& name);
    void NarrateTotal(const Total& total, bool twentyOneIsBlackjack);
    void NarrateResult(const std::string& judge);
    int NarrationVoice() const;

    // The round, played by the engine's round driver: the table animates what it reports.
    void RebetStake();
    void MoveStakeIntoRound();
    void OnRoundEvent(const RoundEvent& event) override;
    void ShowDealtCard(const RoundEvent& event);
    void ShowClosedHand(const RoundEvent& event);
    void ShowSettledHand(const RoundEvent& event);
    // After a step of the round: the actions the active hand may take, or the table back to
    // betting when the round is over.
    void AfterRoundStep(bool over);
    // A double or a split takes the active hand's stake once more: false, with the message
    // said, when the balance does not hold it.
    bool BalanceCoversActiveStake();
    void ShowBanner(const std::string& text, const QColor& colour);
    // The result tag of one hand, and of every hand in play, when the round has ended.
    void ShowResultTag(int sheet);
    void ShowResultTags();
    // Outlines the active hand while it waits for a decision (with the flashing total).
    void MarkActiveHand();
    // Hit, stand, double, split and surrender withdrawn: nothing the player may do until
    // the next hand is offered (after a double, while hands stand by themselves, while the
    // dealer plays).
    void WithdrawPlayerActions();
    // The betting spot's ring, lit while chips can be placed.
    void ShowBetSpotMark(bool shown);
    // A total label sized to its text, on its line: a hand's from its left edge, the
    // dealer's up to the dealer's cards.
    void PlaceTotal(QLabel* total, int sheet);
    // A total's look: white, or red at the flash, on a solid plate that the table's
    // printing never shows through.
    static QString TotalStyleSheet(bool flashing);
    void OfferActions();

    void RestartTableAfterRules();
    // Closes the chart viewer, the counting, see-through and advisor windows before a run or
    // training: false when the viewer stays open (its unsaved chart could not be saved).
    bool CloseToolWindows();
    // A card has just become visible at the table and has been counted: the counting window
    // shows the counts and the see-through window the shoe's next cards.
    void CardShown();

    // Automatic runs.
    friend class MainWindowHost;
    void RunAutomatic(bool withTable);
    void EnterRunMode();
    void LeaveRunMode();
    void ShowAutoRound();
    // The pause after a round shown in a run with the table: the speed chosen in
    // AutoSpeedCombo, which may change while the run lasts; a cancel ends it early.
    void PaceAutoRound();
    // The rounds a run played, said when it was cancelled (by the button or by closing the
    // window).
    void ShowCancelledRun(int rounds);

    // Controls.
    QWidget* Panel2_ = nullptr;
    QWidget* Panel4_ = nullptr;
    QWidget* Panel3_ = nullptr;
    QFrame* SettingPanel_ = nullptr;
    QFrame* ViewPanel_ = nullptr;
    QGroupBox* AutoGroup_ = nullptr;
    QPushButton* BtnAutoCancel_ = nullptr;
    QComboBox* BetSysCombo_ = nullptr;
    QComboBox* StrategyCombo_ = nullptr;
    // The speed of a run with the table, shown on the table while such a run lasts.
    QComboBox* AutoSpeedCombo_ = nullptr;
    QLineEdit* OutFilePath_ = nullptr;
    QLineEdit* AutoCnt_ = nullptr;
    QLabel* Panel11_ = nullptr;
    QLabel* TableIMG_ = nullptr;
    std::array<std::array<QLabel*, 9>, 4> playerCards_{};
    std::array<QLabel*, 9> dealerCards_{};
    std::array<QLabel*, 4> doubledCards_{};
    ImageButton* BetsIMG_ = nullptr;
    std::array<QLabel*, 4> betChips_{};
    std::array<QLabel*, 4> winChips_{};
    std::array<QLabel*, 4> playerTotals_{};
    QLabel* DCardTotal_ = nullptr;
    QLabel* Telop_ = nullptr;
    QLabel* Label4_ = nullptr;
    QLabel* Label5_ = nullptr;
    QLabel* Label9_ = nullptr;
    QLabel* Label10_ = nullptr;
    QLabel* Label11_ = nullptr;
    QLabel* Label13_ = nullptr;
    QLabel* Label15_ = nullptr;
    std::array<ImageButton*, 8> chipImages_{};
    std::array<Action, ActionCount> actions_{};
    ImageButton* Image1_ = nullptr;
    ImageButton* Image2_ = nullptr;
    ImageButton* Image3_ = nullptr;
    ImageButton* Image4_ = nullptr;
    ImageButton* Image5_ = nullptr;
    ImageButton* PelloriaIMG_ = nullptr;
    QMovie* pelloria_ = nullptr;
    QTimer* Timer1_ = nullptr;
    QTimer* WaitTimer_ = nullptr;
    SoundPlayers* sound_ = nullptr;
    std::unique_ptr<ResultTags> resultTags_;
    std::unique_ptr<ActiveHandMark> handMark_;

    bool firstPaint_ = false;
    bool startupSucceeded_ = true;
    bool bannerShown_ = false;
    bool flashOn_ = false;
    bool autoGroupOpen_ = false;
    // The window was closed while a run lasted: the run was cancelled, and the window closes
    // when it has ended.
    bool closeAfterRun_ = false;
    // A step of a round is running (it may be waiting in an animation or a pause): every
    // handler that could change the round returns at once meanwhile, and the window stays open.
    bool busy_ = false;

    // The table's game: the shoe, hands, money and counts it plays, which its tool windows,
    // its runs and its error reports are given.
    Game game_;
    // The error reports of the table and its runs: the sender, and the program's state that
    // they dump beside the game.
    ErrorReporting errorReports_;
    // The round in play, and where it is: dealing, the player's turn or the dealer's.
    std::optional<RoundDriver> round_;
    enum class RoundPhase { Dealing, Player, Dealer } phase_ = RoundPhase::Dealing;
    RoundEventKind lastEvent_ = RoundEventKind::RoundStarted;
    bool dealerDrew_ = false;
};

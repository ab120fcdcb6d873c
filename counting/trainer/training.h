#pragma once

// The trainer's rules without a window: the running counts it quizzes, the quiz's expected
// answer and verdict, the decision check by hand class, the actions a round offers, the
// score texts and the record of missed chart cells. Texts are code page 932.

#include "engine/card.h"
#include "engine/hand_total.h"
#include "engine/round_driver.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class DecisionValues;
class StrategyChart;
struct AnalysisRules;
struct RuleSettings;

// 1 basic strategy, 2 counting, 3 both (a count-dependent chart).
enum class TrainingKind : int { None = -1, Strategy = 1, Counting = 2, Both = 3 };
// The counting system quizzed: the index of the setup dialog's count group.
enum class CountKind : int { None = -1, HiLo = 0, Ko = 1, HiOpt = 2 };

// The counting system a chart's category names ("Hilo", "Ko", "HiOpt"); None for "Nomal"
// and anything else.
CountKind CountKindFromCategory(std::string_view category);
// The engine's count mode text for a system ("Hilo", "Ko", "HiOpt"; "Nomal" for None).
std::string CountModeText(CountKind kind);

// The table settings of every training round: the fair dealing mode, shoe play to the cut
// card, a stake of 1.00 on one hand (other sheets 0.00), at most two hands, doubling after a
// split, no re-split of aces; a balance of 1000.00 that always covers a double or a split.
// Hands and bets are emptied first.
void ApplyTrainingSettings(Game& e);
// After DealRound: the two-card totals of sheet 1 and of the dealer.
void SetDealTotals(Game& e);

// The three running counts of the cards seen since the last new shoe.
struct RunningCounts
{
    int hiLo = 0;  // +1 for 2-6, -1 for aces and ten-value cards
    int ko = 0;    // the same tags as Hi-Lo
    int hiOpt = 0; // +1 for 3-6, -1 for ten-value cards

    void See(Card card);
};

// A card turned face up in the trainer, counted exactly once: into the running counts and,
// unless the engine's own draw (a hit, a split, the dealer's play) already counted it, into
// the engine's count fields.
void CountShownCard(Game& e, Card card, bool countedByEngine, RunningCounts& counts);
// A new shoe: the running counts and the engine's six count fields back to 0.
void ResetTrainingCounts(Game& e, RunningCounts& counts);

// The Hi-Opt I true count with its ace adjustment, unrounded, from the engine's counts.
float HiOptAdjusted(const Game& e);

// The quiz's right answer for a counting system from the running counts and the engine's
// true counts.
struct QuizAnswer
{
    int running = 0;
    int trueCount = 0;   // rounded half away from zero
    float unrounded = 0; // for Hi-Opt I the adjusted value
};
QuizAnswer ExpectedQuizAnswer(const Game& e, CountKind kind, const RunningCounts& counts);
bool IsQuizAnswerRight(const QuizAnswer& expected, int running, int trueCount);
// "カウント値が違います。正解はランニングカウント %d トゥルーカウントが %d(%.4f) です"
std::string QuizWrongMessage(const QuizAnswer& expected);
// The quiz's chance: a random number 0..100 asks when it is a multiple of 4 (26 in 101).
constexpr bool QuizChanceHits(int random0To100)
{
    return random0To100 % 4 == 0;
}

// Tries and right answers, shown as "%d / %d(%.2f %%)" ("0 / 0(0 %)" before any try).
struct Score
{
    int tries = 0;
    int right = 0;
    std::string Text() const;
};

// The rules of a training session for the exact values of its decisions: the table's
// surrender rule and the session's decks with the training settings (two hands at most,
// doubling after a split, no re-split of aces).
AnalysisRules TrainingAnalysisRules(const RuleSettings& table, int decks);

// What a wrong decision cost, from the session's exact values: the value of the right action
// less that of the chosen one, in stakes, for the hand as it is (a hand of two cards as
// dealt; a longer or a split hand with its own cards taken from the shoe). Empty when either
// action has no value there (a split hand's split, a double after three cards).
std::optional<double> DecisionLoss(DecisionValues& values, const std::vector<Card>& hand,
                                   Card dealerUp, char rightLetter, char chosenLetter,
                                   bool splitHand);
// "0.123" (three decimals), and "期待値の損失 0.123".
std::string LossFigure(double loss);
std::string DecisionLossText(double loss);

// A chart cell: the hand class row (1..28) and the dealer column (1..10).
struct ChartCell
{
    int row = 0;
    int column = 0;
    auto operator<=>(const ChartCell&) const = default;
};

// The card values of a hand, as the chart's lookup takes them (HandRow in
// strategy/chart_cell.h: two cards by their own values, a longer hand by its class).
std::vector<int> HandValues(const std::vector<Card>& cards);
// The chart cell of a hand against a dealer up card (row 0 when the hand has no class).
ChartCell CellOfHand(const std::vector<Card>& cards, Card dealerUp);
// "ハード16", "ソフト18", "ペア8", "ペアA" for a row; "ディーラーA" or "ディーラー10" for a
// column.
std::string RowText(int row);
std::string ColumnText(int column);

// The expected action of the engine's active hand: the chart's answer for its class against
// the dealer's up card under the engine's count mode and counts, reduced by FilterAction to
// what the rules and the hands allow. Empty when the chart has no answer.
std::string ExpectedDecision(Game& e, const StrategyChart& chart);

enum class Verdict { Right, Wrong, NotScored };
// Compares the expected code's first letter with the action's letter. An empty expected
// code is no answer and is never scored.
Verdict JudgeDecision(const std::string& expected, char actionLetter);
// "アクションが違います。正解ストラテジーは %s です"
std::string DecisionWrongMessage(const std::string& expected);

// The actions a round driver offers the engine's active hand; split aces aside, which only the
// round that split them knows (the window asks its own round's driver).
using AllowedActions = ActionOffer;
AllowedActions OfferedActions(Game& e);
// Whether the active hand has a slot for another card (a hand stands at nine cards).
bool ActiveHandHasRoom(Game& e);

// The cards of a sheet (1..4) of the engine state, or of the dealer (0).
std::vector<Card> CardsOf(Game& e, int sheet);

// The user's wrong decisions of a session by chart cell, each with the right play.
class MissedCells
{
public:
    void Record(const ChartCell& cell, const std::string& rightPlay);

    struct Entry
    {
        ChartCell cell;
        int misses = 0;
        std::string rightPlay; // the last right play given for the cell
    };
    // The most-missed cells, most misses first (ties by row, then column), at most `limit`.
    std::vector<Entry> MostMissed(size_t limit) const;
    // One line per entry: "ハード16 × ディーラー10：2回（正解 H）".
    std::vector<std::string> SummaryLines(size_t limit) const;
    bool Empty() const { return entries_.empty(); }

private:
    std::map<ChartCell, Entry> entries_;
};

/*
 * Works out a drill's right answers and judges the user's against them. A round is set up on the
 * engine's Game, and each card shown goes through CountShownCard, which keeps the RunningCounts
 * and the engine's count fields in step. The quiz answer is then read from both, while the
 * decision check needs only the Game and a chart. A decision passes from chart lookup through
 * FilterAction to a first-letter comparison. DecisionLoss prices a wrong one and MissedCells
 * tallies it by chart cell.
 */
#include "counting/trainer/training.h"

#include "analysis/analysis_rules.h"
#include "analysis/decision_values.h"
#include "counting/count_figures.h"
#include "engine/action_filter.h"
#include "engine/engine_state.h"
#include "engine/hand_slots.h"
#include "engine/round.h"
#include "engine/rules.h"
#include "engine/shoe.h"
#include "strategy/strategy_chart.h"

#include "common/eucsjis.h"
#include "common/textvalues.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// printf into a string; the formats here are short and fixed.
template <typename... Args>
std::string Format(const char* format, Args... args)
{
    char buffer[256];
    const int n = std::snprintf(buffer, sizeof buffer, format, args...);
    // snprintf returns the length it wanted, or a negative number on failure. Clamping to 0..255
    // makes a failure an empty string and cuts an overlong text to what the buffer holds.
    return std::string(buffer, static_cast<size_t>(std::clamp(n, 0, int(sizeof buffer) - 1)));
}

char FirstLetter(const std::string& code)
{
    return code.empty() ? '\0' : code.front();
}

} // namespace

CountKind CountKindFromCategory(std::string_view category)
{
    if (category == "Hilo")
        return CountKind::HiLo;
    if (category == "Ko")
        return CountKind::Ko;
    if (category == "HiOpt")
        return CountKind::HiOpt;
    return CountKind::None;
}

std::string CountModeText(CountKind kind)
{
    switch (kind) {
    case CountKind::HiLo:
        return "Hilo";
    case CountKind::Ko:
        return "Ko";
    case CountKind::HiOpt:
        return "HiOpt";
    case CountKind::None:
        break;
    }
    // The spelling is data: plain charts carry "Nomal" as their category too.
    return "Nomal";
}

void ApplyTrainingSettings(Game& e)
{
    // The resets must come first, since ResetBets would empty the stake set below. F_DECK and
    // F_SURRENDER are not set here, so the caller chooses them.
    ResetHands(e);
    ResetBets(e);
    e.F_RANDOMMODE = RandomModeLabel(RandomMode::Fair);
    e.F_SHUFFLE = 1;
    // Training moves no money the user sees; the balance only has to cover a double or a
    // split of the stake, as FilterAction asks.
    e.F_BALANCE.Set(1000.0f);
    e.F_SHEET1BET.Set(1.0f);
    e.F_BETSTOTAL.Set(1.0f);
    for (int sheet = 2; sheet <= 4; ++sheet)
        e.SheetBet(sheet).Set(0.0f);
    e.F_HANDTOTAL = 1;
    e.F_PLAYERSHEETNO = 1;
    // These three split settings must match the overrides in TrainingAnalysisRules, or losses
    // would be priced for a different game from the one dealt.
    e.F_SPLIT_MAX = 2;
    e.F_SPLIT_DAS_FLG = true;
    e.F_SPLIT_ACE_RESPLIT = false;
}

void SetDealTotals(Game& e)
{
    // Reads two cards from each side, the dealer's hole card included, so both hands must already
    // be dealt.
    e.F_PTOTALNO =
        TwoCardTotal(CardValue(e.F_P1CARDTBL.CardAt(0)), CardValue(e.F_P1CARDTBL.CardAt(1)));
    e.F_DTOTALNO =
        TwoCardTotal(CardValue(e.F_DCARDTBL.CardAt(0)), CardValue(e.F_DCARDTBL.CardAt(1)));
}

void CountShownCard(Game& e, Card card, bool countedByEngine, RunningCounts& counts)
{
    counts.See(card);
    // A hit drawn by the engine must pass true. With false, one 5 would move the running count
    // once but the engine's counts twice.
    if (!countedByEngine)
        CountCard(e, card);
}

void ResetTrainingCounts(Game& e, RunningCounts& counts)
{
    counts = RunningCounts{};
    ResetCounts(e);
}

void RunningCounts::See(Card card)
{
    // 7, 8 and 9 move nothing, and Hi-Opt also ignores aces and 2s. A, 5, 9 gives Hi-Lo -1 + 1 + 0
    // = 0 but Hi-Opt 0 + 1 + 0 = 1.
    const int v = CardValue(card);
    if (v == AceValue || v == 10) {
        --hiLo;
        --ko;
    } else if (v >= 2 && v <= 6) {
        ++hiLo;
        ++ko;
    }
    if (v == 10)
        --hiOpt;
    else if (v >= 3 && v <= 6)
        ++hiOpt;
}

float HiOptAdjusted(const Game& e)
{
    // One ace is expected in 13 cards. After A, 5, 9 from one deck the count is 52/50 = 1.04 and
    // the adjustment 3/13 - 1, which gives 0.2708.
    return e.F_COUNT_HIOPT + HiOptAceAdjustment(e.F_USE_COUNT, e.F_COUNT_HIOPTACECNT);
}

QuizAnswer ExpectedQuizAnswer(const Game& e, CountKind kind, const RunningCounts& counts)
{
    QuizAnswer answer;
    switch (kind) {
    case CountKind::Ko:
        answer.running = counts.ko;
        answer.unrounded = e.F_COUNT_KO;
        answer.trueCount = static_cast<int>(RoundHalfAway(answer.unrounded));
        break;
    case CountKind::HiOpt:
        answer.running = counts.hiOpt;
        answer.unrounded = HiOptAdjusted(e);
        // The whole number comes from the engine's own field here, while the other systems round
        // the unrounded value.
        answer.trueCount = e.F_COUNT_HIOPTACEAFTER;
        break;
    case CountKind::HiLo:
    // With no counting system the quiz answers as Hi-Lo.
    case CountKind::None:
        answer.running = counts.hiLo;
        answer.unrounded = e.F_COUNT_HILO;
        answer.trueCount = static_cast<int>(RoundHalfAway(answer.unrounded));
        break;
    }
    return answer;
}

bool IsQuizAnswerRight(const QuizAnswer& expected, int running, int trueCount)
{
    return running == expected.running && trueCount == expected.trueCount;
}

std::string QuizWrongMessage(const QuizAnswer& expected)
{
    return SJIS("カウント値が違います。正解はランニングカウント ") +
           Format("%d", expected.running) + SJIS(" トゥルーカウントが ") +
           Format("%d(%.4f)", expected.trueCount, static_cast<double>(expected.unrounded)) +
           SJIS(" です");
}

std::string Score::Text() const
{
    // Avoids dividing by zero.
    if (tries == 0)
        return Format("%d / %d(0 %%)", right, tries);
    return Format("%d / %d(%.2f %%)", right, tries,
                  static_cast<double>(right) / static_cast<double>(tries) * 100.0);
}

std::vector<int> HandValues(const std::vector<Card>& cards)
{
    std::vector<int> values;
    values.reserve(cards.size());
    for (const Card card : cards)
        values.push_back(CardValue(card));
    return values;
}

AnalysisRules TrainingAnalysisRules(const RuleSettings& table, int decks)
{
    AnalysisRules rules = RulesFrom(table);
    rules.decks = std::clamp(decks, 1, 8);
    rules.maxHands = 2;
    rules.doubleAfterSplit = true;
    rules.resplitAces = false;
    return rules;
}

std::optional<double> DecisionLoss(DecisionValues& values, const std::vector<Card>& hand,
                                   Card dealerUp, char rightLetter, char chosenLetter,
                                   bool splitHand)
{
    std::vector<int> cards;
    cards.reserve(hand.size());
    // Jack, queen and king (11 to 13) are capped at 10. HandValues goes through CardValue instead,
    // so the two lists are not interchangeable.
    for (const Card card : hand)
        cards.push_back(std::min(card.Rank(), 10));
    const std::optional<DecisionActionValues> found =
        values.Values(cards, std::min(dealerUp.Rank(), 10), splitHand);
    if (!found)
        return std::nullopt;
    const double right = found->Of(rightLetter);
    const double chosen = found->Of(chosenLetter);
    // NaN marks an action without a value; unchecked, it would pass through the subtraction into
    // the text.
    if (std::isnan(right) || std::isnan(chosen))
        return std::nullopt;
    // Right -0.54 and chosen -0.58 give 0.04. Nothing clamps the result, so it is negative if the
    // chosen action has the higher value.
    return right - chosen;
}

std::string LossFigure(double loss)
{
    // No "-0.000" for a loss that rounds to nothing.
    return Format("%.3f", std::abs(loss) < 0.0005 ? 0.0 : loss);
}

std::string DecisionLossText(double loss)
{
    return SJIS("期待値の損失 ") + LossFigure(loss);
}

ChartCell CellOfHand(const std::vector<Card>& cards, Card dealerUp)
{
    return ChartCell{HandRow(HandValues(cards)), StrategyColumn(CardValue(dealerUp))};
}

// Each row group has its own offset: row 9 is hard 9 + 7 = 16, row 16 is soft 16 + 2 = 18, row 26
// is the pair of 26 - 18 = 8. A row outside 1..28, such as the 0 of a hand without a class, gives
// an empty text.
std::string RowText(int row)
{
    if (row == 1)
        return SJIS("ハード8以下");
    if (row >= 2 && row <= 9)
        return SJIS("ハード") + Format("%d", row + 7);
    if (row == 10)
        return SJIS("ハード17以上");
    if (row >= 11 && row <= 18)
        return SJIS("ソフト") + Format("%d", row + 2);
    if (row == 19)
        return SJIS("ペアA");
    if (row >= 20 && row <= 28)
        return SJIS("ペア") + Format("%d", row - 18);
    return {};
}

std::string ColumnText(int column)
{
    if (column == 10)
        return SJIS("ディーラーA");
    if (column >= 1 && column <= 9)
        return SJIS("ディーラー") + Format("%d", column + 1);
    return {};
}

std::vector<Card> CardsOf(Game& e, int sheet)
{
    const HandSlots& slots = sheet == 0 ? e.F_DCARDTBL : e.SheetCards(sheet);
    // The index field decides how many slots are read. Lowering SheetIndex to 3 on a five-card
    // hand therefore asks about its first three cards.
    const int count = sheet == 0 ? e.F_DCARDIDX : e.SheetIndex(sheet);
    std::vector<Card> cards;
    for (int i = 0; i < count; ++i)
        cards.push_back(slots.CardAt(i));
    return cards;
}

std::string ExpectedDecision(Game& e, const StrategyChart& chart)
{
    const std::vector<int> hand = HandValues(CardsOf(e, e.F_PLAYERSHEETNO));
    const CountView counts{e.F_COUNT_MODE, e.F_COUNT_HILO, e.F_COUNT_KO, e.F_COUNT_HIOPT};
    const std::string code = chart.Lookup(hand, CardValue(e.F_DCARDTBL.CardAt(0)), counts);
    // Returned before filtering so that JudgeDecision can recognise a missing answer.
    if (code.empty())
        return {};
    // On a three-card hard 19 a chart's "D/S" comes back as "S", because doubling is no longer
    // possible.
    return FilterAction(e, code);
}

Verdict JudgeDecision(const std::string& expected, char actionLetter)
{
    if (expected.empty())
        return Verdict::NotScored;
    // Only the first letter counts: against "D/H" a hit is wrong. FilterAction has already removed
    // a first choice the hand cannot take.
    return FirstLetter(expected) == actionLetter ? Verdict::Right : Verdict::Wrong;
}

std::string DecisionWrongMessage(const std::string& expected)
{
    return SJIS("アクションが違います。正解ストラテジーは ") + expected + SJIS(" です");
}

bool ActiveHandHasRoom(Game& e)
{
    // The last slot is never filled by a hit: eight cards leave room, nine do not.
    return e.SheetIndex(e.F_PLAYERSHEETNO) < HandSlots::SlotCount - 1;
}

AllowedActions OfferedActions(Game& e)
{
    return RoundDriver(e, RoundRecording::Table).Offered();
}

void MissedCells::Record(const ChartCell& cell, const std::string& rightPlay)
{
    // The first miss of a cell creates its entry with 0 misses. The right play is overwritten each
    // time, as a count chart can give the same cell different answers.
    Entry& entry = entries_[cell];
    entry.cell = cell;
    ++entry.misses;
    entry.rightPlay = rightPlay;
}

std::vector<MissedCells::Entry> MissedCells::MostMissed(size_t limit) const
{
    std::vector<Entry> all;
    for (const auto& [cell, entry] : entries_)
        all.push_back(entry);
    // The map yields cells by row, then column, and the stable sort keeps that order for ties.
    // With one miss each, {16, 10} stays ahead of {26, 5}.
    std::stable_sort(all.begin(), all.end(),
                     [](const Entry& a, const Entry& b) { return a.misses > b.misses; });
    // Cut only after sorting, otherwise the limit would keep the first cells of the chart instead
    // of the most missed.
    if (all.size() > limit)
        all.resize(limit);
    return all;
}

std::vector<std::string> MissedCells::SummaryLines(size_t limit) const
{
    std::vector<std::string> lines;
    for (const Entry& entry : MostMissed(limit))
        lines.push_back(RowText(entry.cell.row) + SJIS(" × ") + ColumnText(entry.cell.column) +
                        SJIS("：") + Format("%d", entry.misses) + SJIS("回（正解 ") +
                        entry.rightPlay + SJIS("）"));
    return lines;
}

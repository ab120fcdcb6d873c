// Seeded stretches of automatic rounds under the default rules with the shipped plain charts;
// every decision on a hand of three or more cards is asked of the trainer afterwards. The
// trainer must expect what the round played, and no soft 18 to 20 that the chart stands on
// may have been hit (softness worked out here from the cards, apart from the program).

#include "counting/trainer/training.h"

#include "engine/engine_state.h"
#include "engine/random.h"
#include "engine/round.h"
#include "engine/rules.h"
#include "engine/shoe.h"
#include "simulator/auto_round.h"
#include "strategy/strategy_chart.h"

#include "common/eucsjis.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string StrategyDir = CORVELLA_SHIPPED_STRATEGY_DIR;

std::string ChartPath(const char* nameUtf8)
{
    return StrategyDir + "/" + Utf8ToShiftJis(nameUtf8) + "_strategy.txt";
}

struct Tally
{
    int multiCardDecisions = 0;
    int softStands = 0;    // multi-card soft 18..20 that the chart stands on
    int softStandsHit = 0; // ... and that the round hit
};

// A hand's first cards with every ace counted as 1, and whether an ace is among them.
struct LowTotal
{
    int low = 0;
    bool ace = false;
};
LowTotal LowTotalOf(Game& played, int sheet, int cards)
{
    LowTotal total;
    for (int i = 0; i < cards; ++i) {
        const int value = CardValue(played.SheetCards(sheet).CardAt(i));
        total.ace = total.ace || value == AceValue;
        total.low += value == AceValue ? 1 : value;
    }
    return total;
}

// The decision the round took at a hand's first `cards` cards: a hit when another card
// followed, else a stand; 0 when the hand was not decided there (it was doubled, reached 21,
// bust or ran out of slots).
char PlayedAt(Game& played, int sheet, int cards, float openingStake)
{
    const int dealt = played.SheetIndex(sheet);
    if (cards < dealt)
        return 'H';
    const auto [low, ace] = LowTotalOf(played, sheet, cards);
    const int total = ace && low <= 11 ? low + 10 : low;
    const bool doubled = played.SheetBet(sheet).Value() > openingStake;
    if (doubled || total >= 21 || dealt >= HandSlots::SlotCount - 1)
        return 0;
    return 'S';
}

void CheckRound(const StrategyChart& chart, Game& played, float stake, Tally& tally)
{
    const Card up = played.F_DCARDTBL.CardAt(0);
    for (int sheet = 1; sheet <= played.F_HANDTOTAL; ++sheet) {
        for (int cards = 3; cards <= played.SheetIndex(sheet); ++cards) {
            const char action = PlayedAt(played, sheet, cards, stake);
            if (action == 0)
                continue;
            ++tally.multiCardDecisions;

            Game asked = played;
            asked.F_PLAYERSHEETNO = sheet;
            asked.SheetIndex(sheet) = cards;
            const std::string expected = ExpectedDecision(asked, chart);
            ASSERT_FALSE(expected.empty());
            EXPECT_EQ(expected[0], action) << "hand " << played.SheetCards(sheet).Text() << " at "
                                           << cards << " cards against " << CardCode(up);

            const auto [low, ace] = LowTotalOf(played, sheet, cards);
            if (!ace || low < 8 || low > 10)
                continue;
            // The chart's two-card soft cell A,(low - 1); a longer hand cannot double, so a
            // "D/S" there stands too.
            const CountView plain{"Nomal"};
            const std::string cell = chart.Lookup(AceValue, low - 1, CardValue(up), plain);
            if (cell.empty() || cell.back() != 'S')
                continue;
            ++tally.softStands;
            if (action == 'H')
                ++tally.softStandsHit;
        }
    }
}

} // namespace

TEST(MultiCardHands, TheTrainerExpectsWhatTheAutomaticRoundPlays)
{
    for (const char* name : {"基本戦略マルチデッキ", "基本戦略シングルデッキ"}) {
        SCOPED_TRACE(name);
        const std::string path = ChartPath(name);
        const auto chart = StrategyChart::Load(path);
        Game game;
        ResetEngineState(game);
        RuleSettings rules = DefaultRules();
        rules.balance = "100000000";
        ApplyRules(game, rules);
        game.F_COUNT_MODE = "Nomal";
        SeedRandom(game, 20270104);

        constexpr float Stake = 10.0f;
        Tally tally;
        std::vector<std::string> notices;
        for (int round = 0; round < 30000 && !HasFatalFailure(); ++round) {
            ResetHands(game);
            notices.clear();
            if (NeedsReshuffle(game, notices))
                BuildShoe(game);
            ResetBets(game);
            game.F_SHEET1BET.Set(Stake);
            game.F_BETSTOTAL.Set(Stake);
            game.F_BALANCE.Set(game.F_BALANCE.Value() - Stake);
            std::string message;
            ASSERT_EQ(PlayAutoRound(game, *chart, message, false), 0) << message;
            Game played = game;
            CheckRound(*chart, played, Stake, tally);
            game = played;
        }
        EXPECT_GT(tally.multiCardDecisions, 3000);
        EXPECT_GT(tally.softStands, 100);
        EXPECT_EQ(tally.softStandsHit, 0);
    }
}

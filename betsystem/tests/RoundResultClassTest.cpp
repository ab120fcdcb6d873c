// Classifying a settled round, and the next card of a card-type system.

#include "BetSystemFixture.h"

#include "betsystem/card_pattern_stake.h"
#include "betsystem/round_result_class.h"
#include "engine/engine_state.h"

namespace {

void SettledRound(Game& game, const char* judge, float staked, float paidBack)
{
    game.F_WINJUDGE = judge;
    game.F_BETSTOTAL.Set(staked);
    game.F_REPAYMENT.Set(paidBack);
}

using R = RoundResultClass;

} // namespace

TEST_F(BetSystemTest, ClassifyRoundResultByOutcomeAndTruncatedRatio)
{
    const struct
    {
        const char* judge;
        float stake, staked, paidBack;
        RoundResultClass expected;
        const char* what;
    } cases[] = {
        {"P,20", 10, 10, 20, R::WinEven, "even-money win"},
        {"P,BJ", 10, 10, 25, R::WinBlackjack, "blackjack paid 3:2: 250 %"},
        {"P,21", 10, 20, 40, R::WinDouble, "double-down win: 400 %"},
        {"P", 10, 20, 40, R::WinDouble, "split, both hands win"},
        {"P", 10, 20, 30, R::WinBlackjack, "split, one win and one push: 300 %"},
        {"P", 10, 30, 50, R::WinOther, "three hands: 500 %"},
        {"P", 10, 20, 15, R::WinOther, "below 200 %"},
        {"P,20", 3, 3, 6.02f, R::WinEven, "200.67 % truncates to 200"},
        {"D,20", 10, 10, 0, R::LoseEven, "plain loss"},
        {"D,BJ", 10, 10, 0, R::LoseEven, "dealer blackjack"},
        {"D,20", 10, 20, 0, R::LoseDouble, "double-down loss: 200 %"},
        {"D", 10, 30, 10, R::LoseOther, "three hands lost: 300 %"},
        {"SURRENDER", 10, 10, 5, R::LoseEven, "surrender counts as a loss"},
        {"T,20", 10, 10, 10, R::None, "push"},
        {"T,BJ", 10, 10, 10, R::None, "blackjack push"},
        {"", 10, 10, 0, R::None, "no result"},
        {"P,20", 0, 10, 20, R::WinOther, "no initial stake"},
        {"D,20", 0, 0, 0, R::LoseOther, "nothing staked at all"},
    };
    for (const auto& c : cases) {
        SettledRound(game, c.judge, c.staked, c.paidBack);
        EXPECT_EQ(ClassifyRoundResult(game, c.stake), c.expected) << c.what;
    }
}

TEST_F(BetSystemTest, NextCardIsTheCardLineFieldOfTheResultClass)
{
    game.F_AUTOSYSPARA = "10,12,13,14,15,16,x,";
    const struct
    {
        const char* judge;
        float staked, paidBack;
        int next;
    } cases[] = {
        {"P,20", 10, 20, 12}, {"P,BJ", 10, 25, 13}, {"P,21", 20, 40, 14},
        {"P", 30, 50, 15},    {"D,20", 10, 0, 16},  {"D,20", 20, 0, -1}, // "x" is no number
        {"D", 30, 0, -1},                                                // empty field
        {"T,20", 10, 10, -1},                                            // a push has no field
    };
    for (const auto& c : cases) {
        SettledRound(game, c.judge, c.staked, c.paidBack);
        EXPECT_EQ(NextCardNumber(game, 10), c.next) << c.judge << " " << c.staked;
    }
}

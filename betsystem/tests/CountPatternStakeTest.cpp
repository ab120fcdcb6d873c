// Stakes of count bet systems.

#include "BetSystemFixture.h"

#include "betsystem/count_pattern_stake.h"
#include "engine/engine_state.h"

#include <string>
#include <vector>

namespace {

struct Counts
{
    int used = 10; // cards counted since the last shuffle
    float hilo = 0.0f;
    float ko = 0.0f;
    int hiOpt = 0;
};

void SetCounts(Game& game, const Counts& counts)
{
    game.F_USE_COUNT = counts.used;
    game.F_COUNT_HILO = counts.hilo;
    game.F_COUNT_KO = counts.ko;
    game.F_COUNT_HIOPTACEAFTER = counts.hiOpt;
}

} // namespace

TEST_F(BetSystemTest, CountStakeIsTheBaseTimesTheFactorOfTheFirstConditionMet)
{
    game.F_MINIMUM = 5;
    const struct
    {
        const char* what;
        std::vector<std::string_view> pattern;
        const char* type;
        Counts counts;
        const char* stake;
    } cases[] = {
        {"0 is not 0.04: the count is compared unrounded",
         {"DefBet=10", "Jyoken1=0,0,2.0"},
         "HILO",
         {10, 0.04f},
         "10.00"},
        {"0 equals 0", {"DefBet=10", "Jyoken1=0,0,2.0"}, "HILO", {10, 0.0f}, "20.00"},
        {"no card counted: no condition is tried",
         {"DefBet=10", "Jyoken1=0,0,2.0"},
         "HILO",
         {0, 0.0f},
         "10.00"},
        {"MIN is the table minimum", {"DefBet=MIN"}, "HILO", {}, "5.00"},
        {"the first condition met wins",
         {"DefBet=10", "Jyoken1=2,3,3.0", "Jyoken2=1,1,2.0"},
         "HILO",
         {10, 2.5f},
         "30.00"},
        {"later conditions are tried in order",
         {"DefBet=10", "Jyoken1=2,3,3.0", "Jyoken2=1,1,2.0"},
         "HILO",
         {10, 1.5f},
         "20.00"},
        {"the first empty condition ends the list",
         {"DefBet=10", "Jyoken1=5,0,2.0", "Jyoken2=", "Jyoken3=0,3,3.0"},
         "HILO",
         {},
         "10.00"},
        {"below", {"DefBet=10", "Jyoken1=-1,2,0.5"}, "HILO", {10, -1.2f}, "5.00"},
        {"at most", {"DefBet=10", "Jyoken1=-1,4,0.5"}, "HILO", {10, -1.0f}, "5.00"},
        {"comparison 5 never matches", {"DefBet=10", "Jyoken1=0,5,2.0"}, "HILO", {}, "10.00"},
        {"KO reads the KO count",
         {"DefBet=10", "Jyoken1=1,1,1.5"},
         "KO",
         {10, 0.0f, 1.5f},
         "15.00"},
        {"HIOPT reads the ace-adjusted count; a value may carry a sign",
         {"DefBet=10", "Jyoken1=+2,0,2.0"},
         "HIOPT",
         {10, 5.0f, 5.0f, 2},
         "20.00"},
        {"another type compares 0", {"DefBet=10", "Jyoken1=0,0,4.0"}, "Hilo", {10, 3.0f}, "40.00"},
        {"a factor that is no number is 1", {"DefBet=10", "Jyoken1=0,0,abc"}, "HILO", {}, "10.00"},
        {"half rounds away from zero", {"DefBet=5", "Jyoken1=0,0,1.5"}, "HILO", {}, "8.00"},
        {"missing fields read as value 0, equal, factor 1",
         {"DefBet=7", "Jyoken1=0"},
         "HILO",
         {},
         "7.00"},
    };
    int index = 0;
    for (const auto& c : cases) {
        std::vector<std::string_view> lines{"[BETTYPE]", "Mode=Count", "[COUNTPATTERN]"};
        lines.insert(lines.end(), c.pattern.begin(), c.pattern.end());
        const std::string file = WritePattern("Count" + std::to_string(index++), lines);
        SetCounts(game, c.counts);
        game.F_BALANCE.Set(1000.0f);
        const StakeResult result = CountPatternStake(game, c.type, file);
        EXPECT_EQ(result.message, "") << c.what;
        EXPECT_EQ(result.stake, c.stake) << c.what;
    }
}

TEST_F(BetSystemTest, ACountBaseThatIsNoNumberStakesZero)
{
    const std::string file =
        WritePattern("NoBase", {"[COUNTPATTERN]", "DefBet=ten", "Jyoken1=0,0,2.0"});
    EXPECT_EQ(ShiftJisToUtf8(CountPatternStake(game, "HILO", file).message),
              "ベット額がレート幅に収まっていません ベット額:0 MIN:1 MAX:500");
}

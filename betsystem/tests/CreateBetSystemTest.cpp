// Creating the current automatic system from a pattern file, and a "Special" run's rounds.

#include "BetSystemFixture.h"

#include "betsystem/current_bet_system.h"
#include "betsystem/progression_stake.h"
#include "common/eucsjis.h"
#include "engine/engine_state.h"

#include <string>
#include <vector>

TEST_F(BetSystemTest, CreateBetSystemReportsTheCodeOfTheFirstFaultFound)
{
    const struct
    {
        const char* what;
        std::vector<std::string_view> lines;
        int code;
        const char* units; // of the system installed
        int stake;
    } cases[] = {
        {"Cocomo", {"SubMode=Cocomo", "DefBet=5", "MaxBet=100"}, 0, "", 5},
        {"Unit", {"SubMode=Unit", "BaseUnit=1,2,3", "MaxBet=100"}, 0, "1,2,3", 4},
        {"UnitCocomo", {"SubMode=UnitCocomo", "BaseUnit=1,2,3", "MaxBet=100"}, 0, "1,2,3", 5},
        {"no units", {"SubMode=Unit", "BaseUnit=", "MaxBet=100"}, -2, "", 0},
        {"a unit 0 stops the list",
         {"SubMode=Unit", "BaseUnit=1,2,0,3", "MaxBet=100"},
         -1,
         "1,2",
         3},
        {"a unit that is no number",
         {"SubMode=UnitCocomo", "BaseUnit=4,x", "MaxBet=100"},
         -1,
         "4",
         4},
        {"an empty unit", {"SubMode=Unit", "BaseUnit=4,", "MaxBet=100"}, -1, "4", 4},
        {"no MaxBet", {"SubMode=Unit", "BaseUnit=1,1"}, -5, "1,1", 2},
        {"MaxBet 0 overrides a bad unit", {"SubMode=Unit", "BaseUnit=1,x", "MaxBet=0"}, -5, "1", 1},
        {"Cocomo without a starting stake",
         {"SubMode=Cocomo", "DefBet=0", "MaxBet=100"},
         -10,
         "",
         0},
        {"Cocomo starting stake checked first", {"SubMode=Cocomo", "DefBet=abc"}, -10, "", -500},
        {"Cocomo without MaxBet", {"SubMode=Cocomo", "DefBet=5", "MaxBet=-3"}, -11, "", 5},
    };
    int index = 0;
    for (const auto& c : cases) {
        std::vector<std::string_view> lines{"[BETTYPE]", "Mode=Special", c.lines[0],
                                            "[BETPATTERN]"};
        lines.insert(lines.end(), c.lines.begin() + 1, c.lines.end());
        const BetSystemResult result =
            CreateBetSystem(WritePattern("System" + std::to_string(index++), lines), system_);
        EXPECT_EQ(result.code, c.code) << c.what;
        EXPECT_EQ(ShiftJisToUtf8(result.message), c.code == 0 ? "" : "ファイル形式が不正です")
            << c.what;
        ASSERT_NE(system_, nullptr) << c.what;
        EXPECT_EQ(system_->GetUnitText(), c.units) << c.what;
        EXPECT_EQ(system_->GetBet(), c.stake) << c.what;
    }
}

TEST_F(BetSystemTest, AnUnknownSubModeKeepsTheCurrentSystem)
{
    ASSERT_EQ(CreateBetSystem(WritePattern("Good", {"[BETTYPE]", "SubMode=Unit", "[BETPATTERN]",
                                                    "BaseUnit=2,2", "MaxBet=50"}),
                              system_)
                  .code,
              0);
    const std::shared_ptr<IBetSystem> current = system_;
    for (const char* subMode : {"SubMode=cocomo", "SubMode=", "SubMode=Martingale"}) {
        const BetSystemResult result = CreateBetSystem(
            WritePattern("Bad", {"[BETTYPE]", subMode, "[BETPATTERN]", "DefBet=5", "MaxBet=50"}),
            system_);
        EXPECT_EQ(result.code, -1) << subMode;
        EXPECT_EQ(ShiftJisToUtf8(result.message), "ファイル形式が不正です") << subMode;
        EXPECT_EQ(system_, current) << subMode;
    }
    EXPECT_EQ(CreateBetSystem(WritePattern("Missing", {}), system_).code, -1);
}

TEST_F(BetSystemTest, TruncationFlagIsTrueInAnyCase)
{
    for (const char* flag : {"IsTruncMaxBet=True", "IsTruncMaxBet=TRUE", "IsTruncMaxBet=true"}) {
        ASSERT_EQ(
            CreateBetSystem(WritePattern("Trunc", {"[BETTYPE]", "SubMode=Cocomo", "[BETPATTERN]",
                                                   "DefBet=3", "MaxBet=5", flag}),
                            system_)
                .code,
            0);
        ApplyRoundResultTo(*system_, RoundResultClass::LoseEven);
        ApplyRoundResultTo(*system_, RoundResultClass::LoseEven); // 3,3 would stake 6
        EXPECT_EQ(system_->GetUnitText(), "") << flag;
    }
    ASSERT_EQ(CreateBetSystem(WritePattern("Cap", {"[BETTYPE]", "SubMode=Cocomo", "[BETPATTERN]",
                                                   "DefBet=3", "MaxBet=5", "IsTruncMaxBet="}),
                              system_)
                  .code,
              0);
    ApplyRoundResultTo(*system_, RoundResultClass::LoseEven);
    ApplyRoundResultTo(*system_, RoundResultClass::LoseEven);
    EXPECT_EQ(system_->GetUnitText(), "3,2");
}

TEST_F(BetSystemTest, SpecialRoundsStakeFromTheCurrentSystemAndFeedItTheirResults)
{
    ASSERT_EQ(CreateBetSystem(
                  WritePattern("Run", {"[BETTYPE]", "Mode=Special", "SubMode=Unit", "[BETPATTERN]",
                                       "BaseUnit=1,1,1,1", "MaxBet=100", "IsTruncMaxBet=True"}),
                  system_)
                  .code,
              0);
    EXPECT_EQ(SpecialStake(game, *system_).stake, "2.00");
    ApplyRoundResultTo(*system_, RoundResultClass::LoseEven);
    EXPECT_EQ(SpecialStake(game, *system_).stake, "3.00");
    ApplyRoundResultTo(*system_, RoundResultClass::LoseDouble);
    EXPECT_EQ(system_->GetUnitText(), "1,1,1,1,2,3,3");
    for (const int ignored : {0, 1, 9})
        ApplyRoundResultTo(*system_, static_cast<RoundResultClass>(ignored));
    EXPECT_EQ(system_->GetUnitText(), "1,1,1,1,2,3,3");
    ApplyRoundResultTo(*system_, RoundResultClass::WinEven);
    EXPECT_EQ(SpecialStake(game, *system_).stake, "4.00");
    EXPECT_EQ(game.F_BALANCE.Text(), "991.00");

    game.F_MAXIMUM = 3;
    EXPECT_EQ(ShiftJisToUtf8(SpecialStake(game, *system_).message),
              "ベット額がレート幅に収まっていません ベット額:4 MIN:1 MAX:3");
}

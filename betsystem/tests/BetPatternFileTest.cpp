// Pattern files are read once by the run that owns their reading and give what the
// settings-file reader gives.

#include "BetSystemFixture.h"

#include "betsystem/bet_pattern_file.h"
#include "betsystem/card_pattern_stake.h"
#include "common/inifile.h"

#include <string>

TEST_F(BetSystemTest, AnEditedPatternFileIsSeenByTheNextRunOnly)
{
    const std::string file = WritePattern("Edited", {"[BETPATTERN]", "CardNo1=10,1,1,1,1,1,1,1"});
    BetPatternFile run(file);
    EXPECT_EQ(CardPatternStake(game, run, 1).stake, "10.00");
    WritePattern("Edited", {"[BETPATTERN]", "CardNo1=20,1,1,1,1,1,1,1"});
    EXPECT_EQ(CardPatternStake(game, run, 1).stake, "10.00");
    BetPatternFile next(file);
    EXPECT_EQ(CardPatternStake(game, next, 1).stake, "20.00");
    EXPECT_EQ(CardPatternStake(game, 1, file).stake,
              "20.00"); // a stake by file name reads it afresh
}

TEST_F(BetSystemTest, KeptValuesEqualWhatTheSettingsReaderGives)
{
    const std::string file = WritePattern(
        "Reader", {"; a comment", "[betpattern]", "  cardno1 =  \"15,2,2,2,2,3,3,3\"  ",
                   "CardNo2=ERROR", "CardNo1=99,1,1,1,1,1,1,1", "[COUNTPATTERN]", "DefBet='MIN'",
                   "Jyoken1=1,3,2.0", "[COUNTPATTERN]", "Jyoken2=9,9,9"});
    BetPatternFile pattern(file);
    for (const int card : {1, 2, 3})
        EXPECT_EQ(pattern.Card(card).line,
                  IniReadText("BETPATTERN", "CardNo" + std::to_string(card), file))
            << card;
    EXPECT_EQ(pattern.Card(1).stakeField, "15");
    EXPECT_EQ(pattern.Value("COUNTPATTERN", "DefBet"), IniReadText("COUNTPATTERN", "DefBet", file));
    ASSERT_EQ(pattern.CountConditions().size(), 1u);
    EXPECT_EQ(pattern.CountConditions()[0].value, 1);
    EXPECT_EQ(pattern.CountConditions()[0].comparison, 3);
}

// The bet system editor's model of a pattern file: what it writes, what the simulator reads
// from that, how it reads files back, and its checks.

#include "BetSystemFixture.h"

#include "betsystem/card_pattern_stake.h"
#include "betsystem/count_pattern_stake.h"
#include "betsystem/current_bet_system.h"
#include "betsystem/pattern_editor_file.h"

#include "engine/engine_state.h"

#include "common/datetime.h"
#include "common/eucsjis.h"
#include "common/fileio.h"
#include "common/inifile.h"

#include <string>
#include <vector>

namespace {

std::string S(const char* utf8)
{
    return Utf8ToShiftJis(utf8);
}

EditorCard UsedCard(const char* stake, const char* win, const char* lose)
{
    return EditorCard{true, stake, win, lose};
}

// Writes the model's file for the mode as a saved system and returns its path.
std::string Save(const PatternModel& model, PatternMode mode, const std::string& name)
{
    const std::string path = SavedPatternPath(name);
    const FileOutcome written =
        WritePatternFile(path, PatternFileText(model, mode, false), PatternBackupPath());
    EXPECT_TRUE(written.ok) << ShiftJisToUtf8(written.message);
    return path;
}

} // namespace

class PatternEditorFileTest : public BetSystemTest
{
protected:
    void SetUp() override
    {
        BetSystemTest::SetUp();
        SetClock(DateTime{2024, 5, 6, 7, 8, 9, 0});
    }
    void TearDown() override
    {
        ResetClock();
        BetSystemTest::TearDown();
    }
};

TEST_F(PatternEditorFileTest, CardSystemMadeFromScratchIsStakedByTheSimulatorAndReadsBackTheSame)
{
    PatternModel model;
    model.cards[0] = UsedCard("10", "1,1,1,1", "2,2,2");
    model.cards[1] = UsedCard("20", "1,1,1,1", "3,3,3");
    model.cards[2] = UsedCard("5%", "1,1,1,1", "1,1,1");
    const std::string path = Save(model, PatternMode::Nomal, S("マーチン"));

    // Cards 1-20 are written, the unused ones as ",,", and nothing else.
    EXPECT_EQ(IniReadText("BETTYPE", "Mode", path), "Nomal");
    EXPECT_EQ(IniReadText("BETPATTERN", "CardNo2", path), "20,1,1,1,1,3,3,3");
    EXPECT_EQ(IniReadText("BETPATTERN", "CardNo4", path), ",,");
    EXPECT_EQ(IniReadText("BETPATTERN", "CardNo20", path), ",,");
    EXPECT_EQ(IniReadText("BETPATTERN", "CardNo21", path), "");
    EXPECT_EQ(IniReadText("INFO", "Name", path), "");

    game.F_BALANCE.Set(1000.0f);
    const StakeResult first = CardPatternStake(game, 1, path);
    EXPECT_EQ(first.message, "");
    EXPECT_EQ(first.stake, "10.00");
    const StakeResult second = CardPatternStake(game, 2, path);
    EXPECT_EQ(second.stake, "20.00");
    EXPECT_EQ(game.F_AUTOSYSPARA, "20,1,1,1,1,3,3,3");
    game.F_BALANCE.Set(1000.0f);
    EXPECT_EQ(CardPatternStake(game, 3, path).stake, "50.00");

    PatternModel reread;
    reread.name = S("マーチン");
    EXPECT_EQ(LoadPatternFile(path, reread).code, 0);
    model.name = S("マーチン");
    EXPECT_EQ(reread, model);
}

TEST_F(PatternEditorFileTest, CountSystemKeepsTickedRowsRenumberedAndIsStakedByTheSimulator)
{
    PatternModel model;
    model.count.countType = "KO";
    model.count.useTableMinimum = false;
    model.count.defBet = "10";
    model.count.rows[1] = ConditionRow{true, "+2", 3, "2.0"};
    model.count.rows[4] = ConditionRow{true, "-1", 2, "0.5"};
    model.count.rows[6] = ConditionRow{false, "+5", 0, "9.0"}; // not ticked: not written
    ASSERT_EQ(CheckCountSettings(model.count), "");
    const std::string path = Save(model, PatternMode::Count, "Ramp");

    EXPECT_EQ(IniReadText("COUNTPATTERN", "Jyoken1", path), "+2,3,2.0");
    EXPECT_EQ(IniReadText("COUNTPATTERN", "Jyoken2", path), "-1,2,0.5");
    EXPECT_EQ(IniReadText("COUNTPATTERN", "Jyoken3", path), "");

    game.F_MINIMUM = 1;
    game.F_BALANCE.Set(1000.0f);
    game.F_USE_COUNT = 10;
    game.F_COUNT_KO = 2.5f;
    EXPECT_EQ(CountPatternStake(game, IniReadText("COUNTPATTERN", "CountType", path), path).stake,
              "20.00");
    game.F_COUNT_KO = -3.0f;
    EXPECT_EQ(CountPatternStake(game, "KO", path).stake, "5.00");

    PatternModel reread;
    ASSERT_EQ(LoadPatternFile(path, reread).code, 0);
    EXPECT_EQ(reread.mode, PatternMode::Count);
    EXPECT_EQ(reread.count.countType, "KO");
    EXPECT_FALSE(reread.count.useTableMinimum);
    EXPECT_EQ(reread.count.rows[0], (ConditionRow{true, "+2", 3, "2.0"}));
    EXPECT_EQ(reread.count.rows[1], (ConditionRow{true, "-1", 2, "0.5"}));
    EXPECT_FALSE(reread.count.rows[2].ticked);
}

TEST_F(PatternEditorFileTest, AutomaticSystemsStartInTheSimulatorAsSet)
{
    const struct
    {
        SpecialKind kind;
        int firstBet;
        const char* units; // after one even loss
    } cases[] = {
        {SpecialKind::Cocomo, 7, "7"},
        {SpecialKind::Unit, 2, "1,1,1,2"},
        {SpecialKind::UnitCocomo, 3, "1,2,3"},
    };
    for (const auto& c : cases) {
        PatternModel model;
        model.special.kind = c.kind;
        model.special.cocomoDefBet = "7";
        model.special.cocomoMax = "100";
        model.special.unitCells = {"1", "1", "1"};
        model.special.unitMax = "100";
        model.special.unitCocomoCells = {"1", "2"};
        model.special.unitCocomoMax = "100";
        model.special.unitCocomoRestart = false;
        ASSERT_EQ(CheckSpecialSettings(model.special), "");
        const std::string path = Save(model, PatternMode::Special, "Auto");
        ASSERT_EQ(CreateBetSystem(path, system_).code, 0);
        EXPECT_EQ(system_->GetBet(), c.firstBet);
        ApplyRoundResultTo(*system_, RoundResultClass::LoseEven);
        EXPECT_EQ(system_->GetUnitText(), c.units);

        PatternModel reread;
        ASSERT_EQ(LoadPatternFile(path, reread).code, 0);
        PatternModel expected;
        expected.mode = PatternMode::Special;
        expected.special = model.special;
        // Only the chosen sub-page is in the file.
        if (c.kind != SpecialKind::Cocomo)
            expected.special.cocomoDefBet = expected.special.cocomoMax = "";
        if (c.kind != SpecialKind::Unit)
            expected.special.unitCells = {}, expected.special.unitMax = "";
        if (c.kind != SpecialKind::UnitCocomo)
            expected.special.unitCocomoCells = {}, expected.special.unitCocomoMax = "",
            expected.special.unitCocomoRestart = true;
        EXPECT_EQ(reread, expected) << static_cast<int>(c.kind);
    }
}

TEST_F(PatternEditorFileTest, LoadingShowsFileNumbersAsListItemsAndRefusesWhatTheListsCannotShow)
{
    const std::string good = WritePattern(
        "Good", {"[INFO]", "Name=", "[BETTYPE]", "Mode=Count", "[COUNTPATTERN]", "CountType=HIOPT",
                 "DefBet=MIN", "Jyoken1=2,1,1.50", "Jyoken2=0,0,1", "Jyoken3=-15,4,20"});
    PatternModel model;
    model.name = "Good";
    ASSERT_EQ(LoadPatternFile(good, model).code, 0);
    EXPECT_EQ(model.name, "Good"); // an empty INFO/Name leaves the name alone
    EXPECT_EQ(model.count.countType, "HIOPT");
    EXPECT_TRUE(model.count.useTableMinimum);
    EXPECT_EQ(model.count.rows[0], (ConditionRow{true, "+2", 1, "1.5"}));
    EXPECT_EQ(model.count.rows[1], (ConditionRow{true, "0", 0, "1.0"}));
    EXPECT_EQ(model.count.rows[2], (ConditionRow{true, "-15", 4, "20.0"}));

    const struct
    {
        const char* what;
        std::vector<std::string_view> lines;
        int code;
        const char* message;
    } cases[] = {
        {"comparison 5",
         {"[BETTYPE]", "Mode=Count", "[COUNTPATTERN]", "Jyoken1=+1,5,1.5"},
         -2,
         "正しい設定ファイル形式になっていません"},
        {"comparison no number",
         {"[BETTYPE]", "Mode=Count", "[COUNTPATTERN]", "Jyoken1=+1,x,1.5"},
         -2,
         "正しい設定ファイル形式になっていません"},
        {"count value 16",
         {"[BETTYPE]", "Mode=Count", "[COUNTPATTERN]", "Jyoken1=16,0,1.5"},
         -2,
         "正しい設定ファイル形式になっていません"},
        {"factor off the list",
         {"[BETTYPE]", "Mode=Count", "[COUNTPATTERN]", "Jyoken1=1,0,1.6"},
         -2,
         "正しい設定ファイル形式になっていません"},
        {"two fields",
         {"[BETTYPE]", "Mode=Count", "[COUNTPATTERN]", "Jyoken1=1,0"},
         -2,
         "正しい設定ファイル形式になっていません"},
        {"card of 7 fields",
         {"[BETTYPE]", "Mode=Nomal", "[BETPATTERN]", "CardNo1=10,1,1,1,1,1,1"},
         -2,
         "正しい設定ファイル形式になっていません"},
        {"eleven units",
         {"[BETTYPE]", "Mode=Special", "SubMode=Unit", "[BETPATTERN]",
          "BaseUnit=1,1,1,1,1,1,1,1,1,1,1"},
         -5,
         ""},
        {"six units",
         {"[BETTYPE]", "Mode=Special", "SubMode=UnitCocomo", "[BETPATTERN]",
          "BaseUnit=1,1,1,1,1,1"},
         -5,
         ""},
        {"no units", {"[BETTYPE]", "Mode=Special", "SubMode=Unit", "[BETPATTERN]"}, -5, ""},
        {"other mode", {"[BETTYPE]", "Mode=Flat"}, -1, "設定ファイルの内容がただしくありません"},
    };
    for (const auto& c : cases) {
        PatternModel loaded;
        loaded.name = "Kept";
        loaded.cards[0] = UsedCard("1", "1,1,1,1", "1,1,1");
        const PatternLoad result = LoadPatternFile(WritePattern("Bad", c.lines), loaded);
        EXPECT_EQ(result.code, c.code) << c.what;
        EXPECT_EQ(ShiftJisToUtf8(result.message), c.message) << c.what;
        // A failed load leaves a cleared editor.
        EXPECT_FALSE(loaded.cards[0].used) << c.what;
        EXPECT_FALSE(loaded.count.rows[0].ticked) << c.what;
        EXPECT_EQ(loaded.name, "Kept") << c.what;
    }

    PatternModel missing;
    EXPECT_EQ(ShiftJisToUtf8(LoadPatternFile(SavedPatternPath("None"), missing).message),
              "システムファイルが存在しません");
}

TEST_F(PatternEditorFileTest, CardsGrowByPagesAndTrailingEmptyCardsBeyondTheFirstPageAreDropped)
{
    const std::string path =
        WritePattern("Long", {"[INFO]",      "Name=Other",   "[BETTYPE]",
                              "Mode=Nomal",  "[BETPATTERN]", "CardNo1=10,1,1,1,1,2,2,2",
                              "CardNo2=,,",  "CardNo21=,,",  "CardNo20=,,",
                              "CardNo3=,,",  "CardNo4=,,",   "CardNo5=,,",
                              "CardNo6=,,",  "CardNo7=,,",   "CardNo8=,,",
                              "CardNo9=,,",  "CardNo10=,,",  "CardNo11=,,",
                              "CardNo12=,,", "CardNo13=,,",  "CardNo14=,,",
                              "CardNo15=,,", "CardNo16=,,",  "CardNo17=,,",
                              "CardNo18=,,", "CardNo19=,,",  "CardNo22=5,1,1,1,1,1,1,1"});
    PatternModel model;
    model.name = "Long";
    ASSERT_EQ(LoadPatternFile(path, model).code, 0);
    EXPECT_EQ(model.name, "Other");
    // Read in steps of 20, then the empty cards after the last used one are dropped.
    ASSERT_EQ(model.cards.size(), 22u);
    EXPECT_EQ(model.cards[21], UsedCard("5", "1,1,1,1", "1,1,1"));
    EXPECT_EQ(PageCount(model.cards), 2);

    model.cards[21] = EditorCard{};
    TrimTrailingCards(model.cards);
    EXPECT_EQ(model.cards.size(), 20u);
    EXPECT_EQ(PageCount(model.cards), 2);
    model.cards.resize(40);
    model.cards[39] = UsedCard("1", "1,1,1,1", "1,1,1");
    TrimTrailingCards(model.cards);
    EXPECT_EQ(PageCount(model.cards), 3);
    model.cards.resize(41);
    model.cards[40] = UsedCard("1", "1,1,1,1", "1,1,1");
    EXPECT_EQ(PageCount(model.cards), 3);
}

TEST_F(PatternEditorFileTest, AFreshFileLeavesNoKeysOfAnEarlierExport)
{
    PatternModel big;
    big.name = "Big";
    big.cards.resize(40, UsedCard("10", "1,1,1,1", "1,1,1"));
    for (int i = 0; i < 5; ++i)
        big.count.rows[i] = ConditionRow{true, "+1", 0, "1.0"};
    const std::string path = BasePath() + "mine_betpattern.txt";
    ASSERT_TRUE(WritePatternFile(path, PatternFileText(big, PatternMode::Nomal, true), "").ok);
    ASSERT_EQ(IniReadText("BETPATTERN", "CardNo40", path), "10,1,1,1,1,1,1,1");

    PatternModel small;
    small.name = S("小さい");
    small.cards[0] = UsedCard("10", "1,1,1,1", "1,1,1");
    small.count.rows[0] = ConditionRow{true, "+1", 0, "1.0"};
    ASSERT_TRUE(WritePatternFile(path, PatternFileText(small, PatternMode::Nomal, true),
                                 PatternBackupPath())
                    .ok);
    EXPECT_EQ(IniReadText("INFO", "Name", path), S("小さい"));
    EXPECT_EQ(IniReadText("BETPATTERN", "CardNo20", path), ",,");
    EXPECT_EQ(IniReadText("BETPATTERN", "CardNo21", path), "");
    EXPECT_EQ(IniReadText("BETPATTERN", "CardNo40", path), "");

    ASSERT_TRUE(WritePatternFile(path, PatternFileText(small, PatternMode::Count, true), "").ok);
    EXPECT_EQ(IniReadText("BETPATTERN", "CardNo1", path), "");
    EXPECT_EQ(IniReadText("COUNTPATTERN", "Jyoken2", path), "");
}

TEST_F(PatternEditorFileTest, ReplacingKeepsABackupUntilTheWriteSucceeds)
{
    const std::string path = SavedPatternPath("Sys");
    ForceFolders(BasePath() + "Graph/");
    ASSERT_TRUE(WritePatternFile(path, "old", PatternBackupPath()).ok);
    // A free backup name: the run's temporary graph of the same minute stays untouched.
    WriteWholeFile(BasePath() + "Graph/202405060708_TmpGraph.txt", "graph");
    const std::string backup = PatternBackupPath();
    EXPECT_EQ(backup, BasePath() + "Graph/202405060708_2_TmpGraph.txt");

    ASSERT_TRUE(WritePatternFile(path, "new", backup).ok);
    EXPECT_EQ(ReadWholeFile(path), "new");
    EXPECT_FALSE(FileExists(backup));
    EXPECT_EQ(ReadWholeFile(BasePath() + "Graph/202405060708_TmpGraph.txt"), "graph");

    // A read-only file is refused: the old content and the backup stay, the reason is given.
    ASSERT_TRUE(SetReadOnly(path, true));
    const FileOutcome refused = WritePatternFile(path, "newer", backup);
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.message, "");
    EXPECT_EQ(ReadWholeFile(path), "new");
    EXPECT_EQ(ReadWholeFile(backup), "new");

    // A name too long for the file system writes nothing and says why.
    std::string longName;
    for (int i = 0; i < 90; ++i)
        longName += S("漢");
    const FileOutcome tooLong = WritePatternFile(SavedPatternPath(longName), "x", backup);
    EXPECT_FALSE(tooLong.ok);
    EXPECT_NE(ShiftJisToUtf8(tooLong.message).find("ファイルを読み書きできませんでした"),
              std::string::npos);
}

TEST_F(PatternEditorFileTest, DeletingSaysWhenTheFileIsMissing)
{
    const std::string path = SavedPatternPath("Gone");
    EXPECT_EQ(ShiftJisToUtf8(DeletePatternFile(path).message), "設定ファイルが存在しません");
    WriteWholeFile(path, "x");
    EXPECT_TRUE(DeletePatternFile(path).ok);
    EXPECT_FALSE(FileExists(path));
}

TEST_F(PatternEditorFileTest, SavedNamesAreTheFilesTheSimulatorCanOpen)
{
    for (const char* file : {"A_syspattern.txt", "B_syspattern.txt.bak", "C_SYSPATTERN.TXT",
                             "D_betpattern.txt", "_syspattern.txt"})
        WriteWholeFile(PatternFolder() + file, "x");
    WriteWholeFile(PatternFolder() + S("ココモ_syspattern.txt"), "x");
    EXPECT_EQ(SavedPatternNames(), (std::vector<std::string>{"A", S("ココモ")}));
}

TEST(PatternEditorNames, ExportPathsGetTheSuffixOnTheNamePartOnly)
{
    const struct
    {
        const char* chosen;
        const char* path;
    } cases[] = {
        {"/d/a", "/d/a_betpattern.txt"},
        {"/d/a.txt", "/d/a_betpattern.txt"},
        {"/d/mine_betpattern", "/d/mine_betpattern.txt"},
        {"/d/mine_betpattern.txt", "/d/mine_betpattern.txt"},
        {"/d/Mine_BetPattern.TXT", "/d/Mine_BetPattern.TXT"},
        {"/d.x/a", "/d.x/a_betpattern.txt"},
        {"/d/.hidden", "/d/.hidden_betpattern.txt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExportPatternPath(c.chosen), c.path) << c.chosen;
}

TEST(PatternEditorNames, ForbiddenCharactersAreFoundOnCharacterBoundaries)
{
    EXPECT_EQ(ShiftJisToUtf8(CheckSystemName("")), "システム名を入力してください");
    for (const char* bad : {"a.b", "a\\b", "a/b", "a:b", "a*b", "a?b", "a\"b", "a<b", "a>b", "a|b"})
        EXPECT_EQ(ShiftJisToUtf8(CheckSystemName(bad)), "\\/:*?\"<'>|.は禁止文字です") << bad;
    // "ソ" and "表" end in the byte of "\"; "ー" ends in that of "|".
    EXPECT_EQ(CheckSystemName(S("ソ表ー法")), "");
}

TEST(PatternEditorChecks, CardDialogFields)
{
    const struct
    {
        CardFields fields;
        CardDialogCheck::Result result;
        const char* message;
        const char* stake;
    } cases[] = {
        {{"10", "1", "2", "3", "4", "5", "6", "7"}, CardDialogCheck::Accepted, "", "10"},
        {{"50%", "1", "1", "1", "1", "1", "1", "1"}, CardDialogCheck::Accepted, "", "50%"},
        {{"50％", "1", "1", "1", "1", "1", "1", "1"}, CardDialogCheck::Accepted, "", "50%"},
        {{"150%", "1", "1", "1", "1", "1", "1", "1"},
         CardDialogCheck::Refused,
         "%表記の場合は1から100までの設定です",
         ""},
        {{"0", "1", "1", "1", "1", "1", "1", "1"},
         CardDialogCheck::Refused,
         "半角数字で入力してください",
         ""},
        {{"10001", "1", "1", "1", "1", "1", "1", "1"},
         CardDialogCheck::Refused,
         "半角数字で入力してください",
         ""},
        {{"10", "1", "1", "1", "1", "1", "1", "1000001"},
         CardDialogCheck::Refused,
         "半角数字で入力してください",
         ""},
        {{"１０", "1", "1", "1", "1", "1", "1", "1"},
         CardDialogCheck::Refused,
         "半角数字で入力してください",
         ""},
        {{"10", "1", "", "1", "1", "1", "1", "1"},
         CardDialogCheck::Refused,
         "空白があります。",
         ""},
        {{"", "", "", "", "", "", "", " "}, CardDialogCheck::Cleared, "", ""},
    };
    for (const auto& c : cases) {
        CardFields fields;
        for (std::size_t i = 0; i < fields.size(); ++i)
            fields[i] = Utf8ToShiftJis(c.fields[i]);
        const CardDialogCheck check = CheckCardFields(fields);
        EXPECT_EQ(check.result, c.result) << c.fields[0];
        EXPECT_EQ(ShiftJisToUtf8(check.message), c.message) << c.fields[0];
        EXPECT_EQ(check.card.stake, c.stake) << c.fields[0];
    }
    const CardDialogCheck check = CheckCardFields({"10", "1", "2", "3", "4", "5", "6", "7"});
    EXPECT_EQ(check.card, UsedCard("10", "1,2,3,4", "5,6,7"));
    EXPECT_EQ(FieldsOfCard(check.card), (CardFields{"10", "1", "2", "3", "4", "5", "6", "7"}));
}

TEST(PatternEditorChecks, CountSettingsInOrder)
{
    CountSettings count;
    count.rows[2] = ConditionRow{true, "+1", 0, "1.5"};
    EXPECT_EQ(CheckCountSettings(count), "");
    const struct
    {
        const char* what;
        void (*change)(CountSettings&);
        const char* message;
    } cases[] = {
        {"base 0", [](CountSettings& c) { c.useTableMinimum = false, c.defBet = "0"; },
         "基準ベットは半角数字の1から10000の整数で入力してください"},
        {"base empty", [](CountSettings& c) { c.useTableMinimum = false; },
         "基準ベットは半角数字の1から10000の整数で入力してください"},
        {"nothing ticked", [](CountSettings& c) { c.rows[2].ticked = false; },
         "条件のチェックが１つもありません"},
        {"no value", [](CountSettings& c) { c.rows[2].value.clear(); },
         "条件3の【カウント値】が設定されていません"},
        {"no comparison", [](CountSettings& c) { c.rows[2].comparison = -1; },
         "条件3の【条件】が設定されていません"},
        {"no factor", [](CountSettings& c) { c.rows[2].factor.clear(); },
         "条件3の【変動倍率】が設定されていません"},
    };
    for (const auto& c : cases) {
        CountSettings changed = count;
        c.change(changed);
        EXPECT_EQ(ShiftJisToUtf8(CheckCountSettings(changed)), c.message) << c.what;
    }
}

TEST(PatternEditorChecks, AutomaticSettingsOfTheChosenSubPage)
{
    const std::string notSet = "初期ベットユニットが正しく設定されていません。左詰めで2つ以上の整数"
                               "を入力してください。";
    const std::string blank =
        "初期ベットユニットに空白があります。左詰めで2つ以上の整数を入力してください。";
    const struct
    {
        SpecialKind kind;
        std::array<std::string, UnitCells> cells;
        const char* defBet;
        const char* max;
        std::string message;
    } cases[] = {
        {SpecialKind::Unit, {"1", "1", "", "1"}, "", "10", blank},
        {SpecialKind::Unit, {"1", ""}, "", "10", notSet},
        {SpecialKind::Unit, {"", "1", "1"}, "", "10", notSet},
        {SpecialKind::Unit,
         {"1", "x"},
         "",
         "10",
         "初期ベットユニットに不正な値が設定されています。[x]\r\n0以上の整数を入力してください"},
        {SpecialKind::Unit,
         {"1", "1"},
         "",
         "3000000000",
         "最大ベット額が不正です。[3000000000]\r\n0以上の整数を入力してください"},
        {SpecialKind::Unit, {"1", "1"}, "", "2147483647", ""},
        {SpecialKind::Cocomo,
         {},
         "3000000000",
         "10",
         "初期ベット額に不正な値が設定されています。[3000000000]\r\n0以上の整数を入力してください"},
        {SpecialKind::Cocomo,
         {},
         "5",
         "",
         "最大ベット額が不正です。[]\r\n0以上の整数を入力してください"},
        {SpecialKind::Cocomo, {}, "5", "50", ""},
        {SpecialKind::UnitCocomo,
         {"2", "2", "2", "2", "2"},
         "",
         "0",
         "最大ベット額が不正です。[0]\r\n0以上の整数を入力してください"},
    };
    for (const auto& c : cases) {
        SpecialSettings special;
        special.kind = c.kind;
        special.cocomoDefBet = c.defBet;
        special.cocomoMax = special.unitMax = special.unitCocomoMax = c.max;
        special.unitCells = c.cells;
        std::copy_n(c.cells.begin(), UnitCocomoCells, special.unitCocomoCells.begin());
        EXPECT_EQ(ShiftJisToUtf8(CheckSpecialSettings(special)), c.message) << c.cells[0];
    }
}

TEST(PatternEditorChecks, CardSystemWarningNamesUnusedCards)
{
    std::vector<EditorCard> cards(20);
    cards[0] = UsedCard("10", "1,1,1,1", "2,2,2");
    cards[1] = UsedCard("20", "1,1,1,1", "1,1,1");
    EXPECT_EQ(CardSystemWarning(cards), "");

    cards[1].loseList = "3,3,25";
    EXPECT_EQ(ShiftJisToUtf8(CardSystemWarning(cards)),
              "カード2の移動先のカード3が設定されていません。\r\n"
              "カード2の移動先のカード25が設定されていません。\r\n"
              "このまま保存しますか？");
    cards[0] = EditorCard{};
    EXPECT_EQ(ShiftJisToUtf8(CardSystemWarning(cards)).rfind("カード1が設定されていません。", 0),
              0u);
}

#include "EngineFixture.h"

#include "engine/rules.h"

#include "common/eucsjis.h"
#include "common/fileio.h"
#include "common/hexcode.h"

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace {

const std::string ValidText = "blance=5000&minimum=1&maximum=1000&blancememory=False&"
                              "sleeptime=150&randommode=" +
                              Utf8ToShiftJis("地獄モード") +
                              "&deck=6&shuffle=0&splitmax=2&"
                              "splitdas=True&splitace=False&surrender=0";

std::string With(const std::string& key, const std::string& value)
{
    // The valid text with one field's value replaced.
    std::string text = ValidText;
    const size_t start = text.find(key + "=") + key.size() + 1;
    const size_t end = text.find('&', start);
    text.replace(start, (end == std::string::npos ? text.size() : end) - start, value);
    return text;
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

} // namespace

TEST(RulesText, DefaultsWriteTheDocumentedText)
{
    const RuleSettings defaults = DefaultRules();
    EXPECT_EQ(RulesText(defaults),
              "blance=5000&minimum=1&maximum=1000&blancememory=False&sleeptime=150&randommode=" +
                  Utf8ToShiftJis("完全確率モード") +
                  "&deck=6&shuffle=0&splitmax=2&splitdas=True&splitace=False&surrender=0");
    RuleSettings read;
    ASSERT_TRUE(ParseRulesText(RulesText(defaults), read));
    EXPECT_EQ(RulesText(read), RulesText(defaults));
}

TEST(RulesText, ValidationOfEveryField)
{
    const struct
    {
        std::string text;
        bool valid;
    } cases[] = {
        {ValidText, true},
        {With("blance", "100.5"), true},
        {With("blance", "1000000"), true},
        {With("blance", "1234.50"), true},
        {With("blance", "0"), false},
        {With("blance", "1000001"), false},
        {With("blance", "1.2.3"), false},
        {With("blance", "-5"), false},
        {With("minimum", "999"), true},
        {With("minimum", "1000"), false}, // the maximum must be greater than the minimum
        {With("maximum", "10000"), true},
        {With("maximum", "10001"), false},
        {With("blancememory", "true"), false},
        {With("sleeptime", "200"), false},
        {With("sleeptime", "25"), true},
        {With("randommode", ""), false},
        {With("randommode", "X"), false},
        {With("randommode", std::string(200000, 'A')), false}, // only the seven labels
        {With("randommode", Utf8ToShiftJis("スーパー天国モード")), true},
        {With("deck", "9"), false},
        {With("deck", "8"), true},
        {With("shuffle", "2"), false},
        {With("splitmax", "5"), false},
        {With("surrender", "3"), false},
        {std::string(ValidText).substr(0, std::string(ValidText).rfind('&')), false},
        {std::string(ValidText) + "&extra=1", false},
    };
    RuleSettings rules;
    for (const auto& c : cases) {
        EXPECT_EQ(ParseRulesText(c.text, rules), c.valid) << c.text;
    }
}

TEST_F(EngineTest, LoadingRulesFromTheFile)
{
    EXPECT_EQ(LoadRules(game), RulesLoad::Missing);
    EXPECT_TRUE(FolderExists(BasePath() + "System"));

    RuleSettings rules = DefaultRules();
    rules.balance = "1234.50";
    rules.decks = 2;
    rules.surrender = 2;
    WriteRulesFile(rules);
    EXPECT_EQ(ReadWholeFile(RulesFilePath()), HexEncode(RulesText(rules)));
    ResetEngineState(game);
    RuleSettings loaded;
    ASSERT_EQ(LoadRules(game, &loaded), RulesLoad::Loaded);
    EXPECT_EQ(game.F_BALANCE.Text(), "1234.50");
    EXPECT_EQ(game.F_BALANCE_DEF.Text(), "1234.50");
    EXPECT_EQ(game.F_DECK, 2);
    EXPECT_EQ(game.F_SURRENDER, 2);
    EXPECT_EQ(loaded.gameSpeed, 150);
}

TEST_F(EngineTest, AnInvalidRulesFileIsDeleted)
{
    ForceFolders(BasePath() + "System");
    for (const std::string& bytes : {HexEncode(With("sleeptime", "200")), std::string("ZZ12"),
                                     HexEncode(std::string(ValidText).substr(0, 40))}) {
        WriteFile(Folder().string() + "/System/Rules.dat", bytes);
        EXPECT_EQ(LoadRules(game), RulesLoad::Invalid) << bytes;
        EXPECT_FALSE(FileExists(RulesFilePath()));
    }
    EXPECT_EQ(
        RulesMissingMessage(),
        Utf8ToShiftJis("ルール設定ファイルが見つかりません\r\nゲームの初期設定を行ってください"));
}

// A hand edit that leaves a line end or blanks around the text is still the same rules.
TEST_F(EngineTest, BlanksAndLineEndsAroundTheRulesAreIgnored)
{
    ForceFolders(BasePath() + "System");
    for (const std::string& bytes :
         {HexEncode(With("blance", "1200")) + "\r\n", HexEncode(With("blance", "1200")) + " \n\n",
          HexEncode(With("blance", "1200") + "\r\n")}) {
        WriteFile(Folder().string() + "/System/Rules.dat", bytes);
        ResetEngineState(game);
        ASSERT_EQ(LoadRules(game), RulesLoad::Loaded) << bytes;
        EXPECT_EQ(game.F_BALANCE.Text(), "1200");
        EXPECT_TRUE(FileExists(RulesFilePath()));
    }
}

// A rules file that cannot be read at all is handled like an invalid one, and what is in its
// place stays for the next save to replace or report.
TEST_F(EngineTest, AnUnreadableRulesFileCountsAsInvalid)
{
    ForceFolders(RulesFilePath());
    EXPECT_EQ(LoadRules(game), RulesLoad::Invalid);
    EXPECT_TRUE(FolderExists(RulesFilePath()));
    std::filesystem::remove(ShiftJisToUtf8(RulesFilePath()));

    if (::geteuid() != 0) { // root reads any file
        WriteRulesFile(DefaultRules());
        std::filesystem::permissions(ShiftJisToUtf8(RulesFilePath()), std::filesystem::perms::none);
        EXPECT_EQ(LoadRules(game), RulesLoad::Invalid);
        EXPECT_TRUE(std::filesystem::exists(ShiftJisToUtf8(RulesFilePath())));
    }
}

TEST_F(EngineTest, SavingOnCloseKeepsTheRightBalance)
{
    RuleSettings rules = DefaultRules();
    rules.balance = "3000";
    WriteRulesFile(rules);
    ASSERT_EQ(LoadRules(game), RulesLoad::Loaded);

    // Without balance memory the configured balance is written, whatever was played.
    game.F_BALANCE.Set(0.0f);
    SaveRulesOnClose(game, DefaultRules().gameSpeed);
    RuleSettings read;
    ASSERT_TRUE(ParseRulesText(HexDecode(ReadWholeFile(RulesFilePath())), read));
    EXPECT_EQ(read.balance, "3000");

    // With it, the balance is kept; a balance of 0.00 becomes 5000.
    game.F_BALANCE_MEMORY = true;
    game.F_BALANCE.Set(2750.5f);
    SaveRulesOnClose(game, DefaultRules().gameSpeed);
    ASSERT_TRUE(ParseRulesText(HexDecode(ReadWholeFile(RulesFilePath())), read));
    EXPECT_EQ(read.balance, "2750.50");
    game.F_BALANCE.Set(0.0f);
    SaveRulesOnClose(game, DefaultRules().gameSpeed);
    ASSERT_TRUE(ParseRulesText(HexDecode(ReadWholeFile(RulesFilePath())), read));
    EXPECT_EQ(read.balance, "5000");

    // No file, no save.
    DeleteFileRetry(RulesFilePath());
    SaveRulesOnClose(game, DefaultRules().gameSpeed);
    EXPECT_FALSE(FileExists(RulesFilePath()));
}

#include "LedgerFixture.h"

#include "ledger/ledger_files.h"
#include "ledger/ledger_settings.h"

#include "common/eucsjis.h"
#include "common/fileio.h"
#include "common/hexcode.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using LedgerSettings = LedgerTest;

TEST_F(LedgerSettings, DisplayItemsDefaultToAll29AndReadBackFromHex)
{
    EXPECT_EQ(ReadDisplayItems(), StandardDisplayItems());
    ASSERT_EQ(StandardDisplayItems().size(), 29u);
    EXPECT_EQ(StandardDisplayItems()[21], SJIS("ゲーム詳細情報"));

    // The file holding the hex of 日付&収支& selects exactly those two.
    ASSERT_EQ(ForceFolders(BasePath() + "System"), 0);
    WriteWholeFile(DisplayItemPath(), HexEncode(SJIS("日付&収支&")));
    EXPECT_EQ(ReadDisplayItems(), (std::vector<std::string>{SJIS("日付"), SJIS("収支")}));

    WriteDisplayItems({SJIS("備考"), SJIS("日付")});
    EXPECT_EQ(ReadWholeFile(DisplayItemPath()), HexEncode(SJIS("備考&日付&")));
    EXPECT_EQ(ReadDisplayItems(), (std::vector<std::string>{SJIS("備考"), SJIS("日付")}));

    // Empty entries are skipped; a name with "&" is refused and the file stays.
    WriteWholeFile(DisplayItemPath(), HexEncode(SJIS("&日付&&")));
    EXPECT_EQ(ReadDisplayItems(), (std::vector<std::string>{SJIS("日付")}));
    EXPECT_THROW(WriteDisplayItems({"a&b"}), std::invalid_argument);
    EXPECT_EQ(ReadWholeFile(DisplayItemPath()), HexEncode(SJIS("&日付&&")));

    WriteWholeFile(DisplayItemPath(), "E693XZ");
    EXPECT_THROW(ReadDisplayItems(), LedgerFileError);
}

TEST_F(LedgerSettings, DisplayItemFileIsWrittenWhereNoSystemFolderExistsYet)
{
    WriteDisplayItems(StandardDisplayItems());
    EXPECT_EQ(ReadDisplayItems(), StandardDisplayItems());
}

TEST_F(LedgerSettings, SearchPatternIs24HexLines)
{
    SearchPattern pattern;
    pattern.texts[0] = SJIS("プレー場所");
    pattern.texts[18] = "AND";
    pattern.texts[19] = SJIS("文字");
    WriteSearchPattern(SJIS("本店だけ"), pattern);

    std::string expected;
    for (int index = 0; index < kPatternControlCount; ++index)
        expected += PatternControlName(index) + "=" +
                    HexEncode(pattern.texts[static_cast<std::size_t>(index)]) + "\r\n";
    const std::string text = ReadWholeFile(SearchPatternFolder() + SJIS("本店だけ") + ".dat");
    EXPECT_EQ(text, expected);
    EXPECT_EQ(text.substr(0, 12), "ComboBox1=83");
    EXPECT_NE(text.find("\r\nComboBox2=\r\n"), std::string::npos); // an empty control: empty value
    EXPECT_NE(text.find("\r\nEdit5=\r\n"), std::string::npos);
    EXPECT_EQ(ReadSearchPattern(SJIS("本店だけ")).texts, pattern.texts);

    // A pattern saved without a name by an older version is ".dat": still listed with an empty
    // name and read, so that it can be loaded and deleted.
    WriteWholeFile(PatternFilePath(""), FormatSearchPattern(SearchPattern{}));
    EXPECT_EQ(ListSearchPatterns(), (std::vector<std::string>{"", SJIS("本店だけ")}));
    EXPECT_EQ(ReadSearchPattern("").texts, SearchPattern{}.texts);
}

TEST_F(LedgerSettings, BadPatternNamesAndDamagedPatternsAreRefused)
{
    for (const char* bad : {"", "a,b", "a.b", "a/b", "a\"b", "a:b"})
        EXPECT_THROW(WriteSearchPattern(bad, SearchPattern{}), LedgerFileError) << bad;
    EXPECT_EQ(ListSearchPatterns(), std::vector<std::string>{});

    SearchPattern pattern;
    pattern.texts[3] = "x";
    WriteSearchPattern("p", pattern);
    const std::string good = ReadWholeFile(PatternFilePath("p"));
    std::string badHex = good;
    badHex.replace(badHex.find("ComboBox4=78"), 12, "ComboBox4=7G");
    for (const std::string& damaged :
         {good.substr(0, good.size() / 2), badHex, std::string("ComboBox1=7")}) {
        WriteWholeFile(PatternFilePath("p"), damaged);
        EXPECT_THROW(ReadSearchPattern("p"), LedgerFileError);
        EXPECT_EQ(ReadWholeFile(PatternFilePath("p")), damaged);
    }
    EXPECT_THROW(ReadSearchPattern("missing"), LedgerFileError);
}

} // namespace

// Settings files in the INI form, on real files in a temporary folder.

#include "common/inifile.h"
#include "common/eucsjis.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

class IniFileTest : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "corvella-ini-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { fs::remove_all(folder_); }

    // The code page 932 path of name inside the folder (the folder itself is ASCII).
    std::string PathOf(const std::string& name) const { return (folder_ / "").string() + name; }

    void Write(const std::string& name, const std::string& content) const
    {
        std::ofstream(ShiftJisToUtf8(PathOf(name)), std::ios::binary) << content;
    }

    std::string Read(const std::string& name) const
    {
        std::ifstream in(ShiftJisToUtf8(PathOf(name)), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    int FileCount() const
    {
        return static_cast<int>(std::distance(fs::directory_iterator(folder_), {}));
    }

    fs::path folder_;
};

TEST_F(IniFileTest, ReadsAsTheProfileFunctionsDo)
{
    Write("p.txt", "; comment\r\n"
                   "top=outside\r\n"
                   "[BETTYPE]\r\n"
                   "Mode=Nomal\r\n"
                   "  SubMode  =  Cocomo  \r\n"
                   "Quoted=\"a b\"\r\n"
                   "Single='c'\r\n"
                   "Half=\"d\r\n"
                   "Stored=ERROR\r\n"
                   "Empty=\r\n"
                   ";Hidden=x\r\n"
                   "Mode=second\r\n"
                   "[ BetPattern ]\n"
                   "CardNo1=1,2,3,4,5,6,7,8\n"
                   "Name=" +
                       SJIS("表示") +
                       "\n"
                       "[bettype]\r\n"
                       "Later=x\r\n");
    const std::string file = PathOf("p.txt");
    const struct
    {
        const char* section;
        const char* key;
        std::string expected;
    } cases[] = {
        {"BETTYPE", "Mode", "Nomal"},     // the first key of a name
        {"bettype", "MODE", "Nomal"},     // names in either case
        {"BETTYPE", "SubMode", "Cocomo"}, // blanks around do not count
        {"BETTYPE", "Quoted", "a b"},     // a pair of quotes is taken off
        {"BETTYPE", "Single", "c"},
        {"BETTYPE", "Half", "\"d"},
        {"BETTYPE", "Stored", ""}, // "ERROR" reads as empty
        {"BETTYPE", "Empty", ""},
        {"BETTYPE", "Hidden", ""}, // a comment is no key
        {"BETTYPE", ";Hidden", ""},
        {"BETTYPE", "Later", ""}, // only the first section of a name
        {"BETTYPE", "Missing", ""},
        {"BETPATTERN", "CardNo1", "1,2,3,4,5,6,7,8"},
        {"BETPATTERN", "name", SJIS("表示")},
        {"Missing", "Mode", ""},
        {"", "Mode", ""},
        {"BETTYPE", "", ""},
        {"BETTYPE", "top", ""}, // keys before any section belong to none
    };
    for (const auto& c : cases)
        EXPECT_EQ(IniReadText(c.section, c.key, file), c.expected) << c.section << '/' << c.key;
    EXPECT_EQ(IniReadText("BETTYPE", "Mode", ""), "");
    EXPECT_EQ(IniReadText("BETTYPE", "Mode", PathOf("none.txt")), "");
}

TEST_F(IniFileTest, WriteCreatesTheFileAndReadsBack)
{
    const std::string file = PathOf(SJIS("設定_syspattern.txt"));
    EXPECT_TRUE(IniWriteText("BETTYPE", "Mode", file, "Count"));
    EXPECT_TRUE(fs::exists(folder_ / "設定_syspattern.txt")); // UTF-8 name on disk
    EXPECT_EQ(Read(SJIS("設定_syspattern.txt")), "[BETTYPE]\r\nMode=Count\r\n");
    EXPECT_EQ(IniReadText("BETTYPE", "Mode", file), "Count");
    EXPECT_EQ(FileCount(), 1); // no temporary file left
}

TEST_F(IniFileTest, WriteKeepsEveryOtherLine)
{
    Write("p.txt", "; keep me\r\n"
                   "[A]\r\n"
                   "x=1\r\n"
                   "mode = old \r\n"
                   "\r\n"
                   "[B]\n"
                   "y=2\n"
                   "\n");
    const std::string file = PathOf("p.txt");
    ASSERT_TRUE(IniWriteText("a", "MODE", file, "new"));
    EXPECT_EQ(Read("p.txt"), "; keep me\r\n[A]\r\nx=1\r\nmode=new\r\n\r\n[B]\ny=2\n\n");
    ASSERT_TRUE(IniWriteText("A", "z", file, "3"));
    EXPECT_EQ(Read("p.txt"), "; keep me\r\n[A]\r\nx=1\r\nmode=new\r\nz=3\r\n\r\n[B]\ny=2\n\n");
    ASSERT_TRUE(IniWriteText("B", "w", file, ""));
    EXPECT_EQ(Read("p.txt"),
              "; keep me\r\n[A]\r\nx=1\r\nmode=new\r\nz=3\r\n\r\n[B]\ny=2\nw=\r\n\n");
    ASSERT_TRUE(IniWriteText("C", "k", file, SJIS("値")));
    EXPECT_EQ(Read("p.txt"), "; keep me\r\n[A]\r\nx=1\r\nmode=new\r\nz=3\r\n\r\n[B]\ny=2\nw=\r\n\n"
                             "[C]\r\nk=" +
                                 SJIS("値") + "\r\n");
    EXPECT_EQ(IniReadText("c", "K", file), SJIS("値"));
    EXPECT_EQ(FileCount(), 1);
}

TEST_F(IniFileTest, WriteToAFileWithoutAFinalLineEnd)
{
    Write("p.txt", "[S]\r\na=1");
    ASSERT_TRUE(IniWriteText("S", "b", PathOf("p.txt"), "2"));
    EXPECT_EQ(Read("p.txt"), "[S]\r\na=1\r\nb=2\r\n");
    Write("q.txt", "[S]\r\na=1");
    ASSERT_TRUE(IniWriteText("T", "b", PathOf("q.txt"), "2"));
    EXPECT_EQ(Read("q.txt"), "[S]\r\na=1\r\n[T]\r\nb=2\r\n");
}

TEST_F(IniFileTest, WriteKeepsThePermissionsOfTheFile)
{
    Write("p.txt", "[S]\r\na=1\r\n");
    fs::permissions(folder_ / "p.txt", fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(IniWriteText("S", "a", PathOf("p.txt"), "2"));
    EXPECT_EQ(fs::status(folder_ / "p.txt").permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(IniFileTest, EmptyNamesDoNothingAndAMissingFolderFails)
{
    EXPECT_TRUE(IniWriteText("", "k", PathOf("p.txt"), "v"));
    EXPECT_TRUE(IniWriteText("S", "", PathOf("p.txt"), "v"));
    EXPECT_TRUE(IniWriteText("S", "k", "", "v"));
    EXPECT_EQ(FileCount(), 0);
    EXPECT_FALSE(IniWriteText("S", "k", PathOf("missing/p.txt"), "v"));
    EXPECT_EQ(FileCount(), 0);
}

} // namespace

// Packing against real folders, checked with Info-ZIP's unzip and by unpacking again.

#include "common/archive/zipctrl.h"

#include "common/archive/tests/ArchiveTestSupport.h"

#include <climits>

#include <gtest/gtest.h>

namespace {

using namespace archivetest;

const std::string kPassword = "58364937";

class CreateArchiveTest : public ::testing::Test
{
protected:
    // A report folder with a hidden file, nested and hidden sub-folders and a name whose
    // code page 932 form ends a character with 0x5C ("ソ").
    fs::path MakeReport(const fs::path& folder)
    {
        fs::create_directories(folder / "sub" / ".deep");
        WriteBytes(folder / "dump.txt", "dump");
        WriteBytes(folder / ".hidden", "hidden");
        WriteBytes(folder / "sub" / "b.bin", std::string("\0\x01\x02\xff", 4));
        WriteBytes(folder / "sub" / ".deep" / "c.txt", "deep");
        WriteBytes(folder / "ソ.txt", "so");
        return folder;
    }

    static std::set<std::string> AsSet(const std::vector<std::string>& names)
    {
        return {names.begin(), names.end()};
    }

    static std::string CurrentFolder()
    {
        char buffer[PATH_MAX];
        return ::getcwd(buffer, sizeof buffer) ? buffer : "";
    }

    TemporaryFolder tmp;
};

TEST_F(CreateArchiveTest, UnzipOpensItWithThePasswordOnly)
{
    MakeReport(tmp / "report");
    ASSERT_EQ(CreateArchive(Cp(tmp / "report"), Cp(tmp / "report.zip"), kPassword), kArchiveOk);

    // Stored names begin with the folder's own name, in code page 932 bytes, hidden files and
    // sub-folders included.
    const auto listed = RunProgram({UNZIP_PROGRAM, "-Z1", "report.zip"}, tmp.path());
    ASSERT_EQ(listed.exitCode, 0);
    EXPECT_EQ(AsSet(Lines(listed.output)),
              (std::set<std::string>{"report/.hidden", "report/dump.txt", "report/sub/",
                                     "report/sub/.deep/", "report/sub/.deep/c.txt",
                                     "report/sub/b.bin", "report/" + Sj("ソ.txt")}));

    EXPECT_NE(
        RunProgram({UNZIP_PROGRAM, "-q", "-P", "wrong", "-d", "refused", "report.zip"}, tmp.path())
            .exitCode,
        0);
    ASSERT_EQ(
        RunProgram({UNZIP_PROGRAM, "-q", "-P", kPassword, "-d", "out", "report.zip"}, tmp.path())
            .exitCode,
        0);
    EXPECT_EQ(ReadBytes(tmp / "out" / "report" / "dump.txt"), "dump");
    EXPECT_EQ(ReadBytes(tmp / "out" / "report" / ".hidden"), "hidden");
    EXPECT_EQ(ReadBytes(tmp / "out" / "report" / "sub" / "b.bin"),
              std::string("\0\x01\x02\xff", 4));
    EXPECT_EQ(ReadBytes(tmp / "out" / "report" / "sub" / ".deep" / "c.txt"), "deep");
    EXPECT_EQ(ReadBytes(tmp / "out" / "report" / Sj("ソ.txt")), "so");
}

TEST_F(CreateArchiveTest, UnpacksHereToTheSameFilesAndNames)
{
    MakeReport(tmp / "report");
    // Names that code page 932 lacks travel escaped and come back as they were; a code page
    // 932 name whose bytes are valid UTF-8 as well (E3 82 A2, "ア" in UTF-8) is not taken for
    // UTF-8.
    WriteBytes(tmp / "report" / "é〜.txt", "no code");
    const std::string lookalike = ShiftJisToUtf8("\xE3\x82\xA2.txt");
    WriteBytes(tmp / "report" / lookalike, "lookalike");
    ASSERT_EQ(CreateArchive(Cp(tmp / "report"), Cp(tmp / "report.zip"), kPassword), kArchiveOk);

    ASSERT_EQ(ExtractArchive(Cp(tmp / "report.zip"), Cp(tmp / "out"), kPassword), kArchiveOk);

    EXPECT_EQ(FilesBelow(tmp / "out"),
              (std::set<std::string>{"dump.txt", ".hidden", "b.bin", "c.txt", "ソ.txt", "é〜.txt",
                                     lookalike}));
    EXPECT_EQ(ReadBytes(tmp / "out" / lookalike), "lookalike");
    EXPECT_EQ(ReadBytes(tmp / "out" / "é〜.txt"), "no code");
    EXPECT_EQ(ReadBytes(tmp / "out" / "ソ.txt"), "so");
}

TEST_F(CreateArchiveTest, StoredNamesStartWithTheFolderNameHoweverItIsWritten)
{
    fs::create_directories(tmp / "box" / "report");
    WriteBytes(tmp / "box" / "report" / "f.txt", "f");
    const std::string before = CurrentFolder();
    ASSERT_EQ(::chdir(tmp.path().c_str()), 0);
    const std::vector<std::string> spellings = {
        Cp(tmp / "box" / "report"),
        Cp(tmp / "box" / "report") + "/",
        "box/report",
        "./box/report/",
        "box/report/.",
        "box/report/../report",
    };
    for (std::size_t i = 0; i < spellings.size(); ++i) {
        SCOPED_TRACE(spellings[i]);
        const std::string archive = "out" + std::to_string(i) + ".zip";

        ASSERT_EQ(CreateArchive(spellings[i], archive, kPassword), kArchiveOk);

        EXPECT_EQ(CurrentFolder(), tmp.path().string());
        EXPECT_EQ(StoredNames(tmp / archive), std::vector<std::string>{"report/f.txt"});
    }
    ASSERT_EQ(::chdir(before.c_str()), 0);
}

TEST_F(CreateArchiveTest, ArchiveIsMadeAnewNeverAddedTo)
{
    fs::create_directories(tmp / "report");
    WriteBytes(tmp / "report" / "first.txt", "1");
    ASSERT_EQ(CreateArchive(Cp(tmp / "report"), Cp(tmp / "report.zip"), kPassword), kArchiveOk);
    fs::remove(tmp / "report" / "first.txt");
    WriteBytes(tmp / "report" / "second.txt", "2");
    // Also an archive lying inside the folder it packs is not packed into itself.
    WriteBytes(tmp / "report" / "report.zip", "not yet an archive");

    ASSERT_EQ(CreateArchive(Cp(tmp / "report"), Cp(tmp / "report.zip"), kPassword), kArchiveOk);
    ASSERT_EQ(CreateArchive(Cp(tmp / "report"), Cp(tmp / "report" / "report.zip"), kPassword),
              kArchiveOk);

    EXPECT_EQ(AsSet(StoredNames(tmp / "report.zip")),
              (std::set<std::string>{"report/report.zip", "report/second.txt"}));
    EXPECT_EQ(AsSet(StoredNames(tmp / "report" / "report.zip")),
              (std::set<std::string>{"report/second.txt"}));
    EXPECT_EQ(FilesBelow(tmp.path()),
              (std::set<std::string>{"report.zip", "report/second.txt", "report/report.zip"}));
}

TEST_F(CreateArchiveTest, MissingOrEmptyFolderMakesNoArchive)
{
    fs::create_directories(tmp / "empty");

    EXPECT_EQ(CreateArchive(Cp(tmp / "missing"), Cp(tmp / "a.zip"), kPassword),
              kArchiveNoSourceFolder);
    EXPECT_EQ(CreateArchive(Cp(tmp / "empty"), Cp(tmp / "b.zip"), kPassword),
              kArchiveNothingToPack);

    EXPECT_TRUE(FilesBelow(tmp.path()).empty());
}

TEST_F(CreateArchiveTest, UnwritableArchivePathIsReported)
{
    MakeReport(tmp / "report");
    fs::create_directories(tmp / "taken.zip");

    EXPECT_EQ(CreateArchive(Cp(tmp / "report"), Cp(tmp / "no" / "such" / "a.zip"), kPassword),
              kArchiveNotWritten);
    EXPECT_EQ(CreateArchive(Cp(tmp / "report"), Cp(tmp / "taken.zip"), kPassword),
              kArchiveNotWritten);

    // No work file stays behind.
    EXPECT_EQ(FilesBelow(tmp.path()),
              (std::set<std::string>{"report/dump.txt", "report/.hidden", "report/sub/b.bin",
                                     "report/sub/.deep/c.txt", "report/ソ.txt"}));
}

} // namespace

// The file module against real folders: code page 932 path texts, read-only files, links,
// atomic replacement, tree listing and emptying.

#include "common/fileio.h"

#include "common/MessagePump.h"
#include "common/strctrl.h"
#include "common/tests/FileTestSupport.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <functional>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace filetest;

// Each test runs on its own fixture object, so it starts with a new, empty test folder. The disk
// is prepared and checked directly through the standard library and the byte helpers under UTF-8
// names, while the module under test gets the same paths as code page 932 text, so it does not
// vouch for its own results. Some tests also change state of the whole process, such as the
// message pump, the file size limit, the working folder or TMPDIR, and these must put it back
// before they end.
class FileIoTest : public ::testing::Test
{
protected:
    // The code page 932 path text of a name below the test folder.
    std::string P(std::string_view utf8Name) const { return Cp(tmp / utf8Name); }

    // The names are sorted because a directory iterator gives them in no fixed order. Hidden
    // names, folders and dangling links are included, so a temporary file left behind shows up in
    // a comparison. Subfolders are not entered.
    std::vector<std::string> Entries(const fs::path& folder) const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // True only when owner, group and others all lack the write bit; 0444 passes and 0464 does
    // not. The status call follows links, so a link is judged by its target.
    static bool IsReadOnly(const fs::path& path)
    {
        const auto perms = fs::status(path).permissions();
        return (perms & (fs::perms::owner_write | fs::perms::group_write |
                         fs::perms::others_write)) == fs::perms::none;
    }

    TemporaryFolder tmp;
};

TEST_F(FileIoTest, WholeFileRoundTripsUnderJapaneseNameWithoutLeavingTemporaries)
{
    // The length 5 is needed because the text holds a zero byte after the a; without it the string
    // would end there. The five bytes are a, zero, b, CR and LF.
    const std::string bytes = std::string("a\0b\r\n", 5) + Sj("日本語のテキスト");
    const std::string path = P("設定 ファイル.dat");

    // The longer text goes first, so that a second write which failed to cut the file would leave
    // a visible tail of the old one.
    WriteWholeFile(path, "old content that is longer");
    WriteWholeFile(path, bytes);

    EXPECT_EQ(Entries(tmp.path()), std::vector<std::string>{"設定 ファイル.dat"});
    EXPECT_EQ(ReadBytes(tmp / "設定 ファイル.dat"), bytes);
    EXPECT_EQ(ReadWholeFile(path), bytes);
    // A missing file reads as empty text without an exception, also when its folder is missing. A
    // folder given as the file raises an error instead, as ReadingAndWritingRaiseInputOutputErrors
    // checks.
    EXPECT_EQ(ReadWholeFile(P("missing.dat")), "");
    EXPECT_EQ(ReadWholeFile(P("no-folder/missing.dat")), "");
}

TEST_F(FileIoTest, ReplacingKeepsPermissionsAndWritesThroughLinks)
{
    WriteBytes(tmp / "target.txt", "old");
    fs::permissions(tmp / "target.txt", fs::perms(0640));
    fs::create_symlink(tmp / "target.txt", tmp / "link.txt");

    // The write names the link, not the target. Renaming a new file over that name would turn the
    // link into a plain file and leave the target old, which the checks below would show.
    WriteWholeFile(P("link.txt"), "new");

    EXPECT_TRUE(fs::is_symlink(tmp / "link.txt"));
    EXPECT_EQ(ReadBytes(tmp / "target.txt"), "new");
    EXPECT_EQ(fs::status(tmp / "target.txt").permissions(), fs::perms(0640));
}

// Each way of making a write fail leaves the old file whole and no temporary file behind.
TEST_F(FileIoTest, FailedWriteKeepsOldContent)
{
    // A provoke step sets up one cause of failure and its restore step undoes it. Restore also has
    // to make keep.txt writable again, because the next round starts by rewriting it.
    struct Case
    {
        const char* name;
        std::function<void()> provoke;
        std::function<void()> restore;
        int error;
    };
    // The case functions hold this limit and the old handler by reference, so both must be
    // declared before the table and live until the last restore.
    rlimit oldLimit{};
    ::getrlimit(RLIMIT_FSIZE, &oldLimit);
    void (*oldHandler)(int) = SIG_DFL;
    // Renaming over a file needs write access to its folder only, so the mode 0444 of the target
    // would not stop a replacement by itself. The first case requires that the write is refused
    // with EACCES all the same.
    const Case cases[] = {
        {"read-only target", [&] { fs::permissions(tmp / "keep.txt", fs::perms(0444)); },
         [&] { fs::permissions(tmp / "keep.txt", fs::perms(0644)); }, EACCES},
        // The file size limit stops the write half-way, whoever runs the test.
        {"write stops half-way",
         [&] {
             // By default this signal ends the process when a write passes the size limit. Once it
             // is ignored, the write call fails with EFBIG, which is the error the case expects.
             oldHandler = std::signal(SIGXFSZ, SIG_IGN);
             rlimit small = oldLimit;
             // Only the soft limit is lowered. The hard limit stays, so an ordinary user can raise
             // the soft limit again. The test writes 8192 bytes, so the limit of 1024 is reached
             // after an eighth of them.
             small.rlim_cur = 1024;
             ::setrlimit(RLIMIT_FSIZE, &small);
         },
         [&] {
             ::setrlimit(RLIMIT_FSIZE, &oldLimit);
             // The old handler comes back after the limit is lifted, so no write can meet the
             // small limit while the signal could end the process.
             std::signal(SIGXFSZ, oldHandler);
         },
         EFBIG},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(tmp / "keep.txt", "old content");
        c.provoke();
        // Stays 0 when no FileError arrives, so a write that wrongly succeeds fails the comparison
        // with the expected error.
        int error = 0;
        try {
            WriteWholeFile(P("keep.txt"), std::string(8192, 'x'));
        } catch (const FileError& e) {
            error = e.error;
        }
        // Undone before the checks, so that the report of a failed check is not itself cut by the
        // small file size limit.
        c.restore();
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(ReadBytes(tmp / "keep.txt"), "old content");
        EXPECT_EQ(Entries(tmp.path()), std::vector<std::string>{"keep.txt"});
    }
}

TEST_F(FileIoTest, ReadingAndWritingRaiseInputOutputErrors)
{
    WriteBytes(tmp / "plain", "x");
    fs::create_directory(tmp / "folder");

    // Turns the outcome into a number that can be compared: the error of a FileError, or 0 when
    // the action returns normally. Other exceptions pass through and fail the test.
    const auto errorOf = [](const std::function<void()>& action) {
        try {
            action();
        } catch (const FileError& e) {
            return e.error;
        }
        return 0;
    };
    // The regular file plain stands where a folder is needed, so the path cannot be resolved and
    // gives ENOTDIR, not the error for a missing file.
    EXPECT_EQ(errorOf([&] { WriteWholeFile(P("plain/child.txt"), "x"); }), ENOTDIR);
    EXPECT_EQ(errorOf([&] { WriteWholeFile(P("folder"), "x"); }), EISDIR);
    EXPECT_EQ(errorOf([&] { ReadWholeFile(P("folder")); }), EISDIR);
    EXPECT_EQ(errorOf([&] { AppendTextLine("x", P("plain/child.txt")); }), ENOTDIR);
    EXPECT_EQ(ReadBytes(tmp / "plain"), "x");
}

TEST_F(FileIoTest, AppendTextLineAddsCrLfLinesAndRefusesReadOnlyFiles)
{
    const std::string path = P("ログ.txt");
    AppendTextLine("first", path);
    AppendTextLine(Sj("二行目"), path);
    EXPECT_EQ(ReadBytes(tmp / "ログ.txt"), "first\r\n" + Sj("二行目") + "\r\n");

    // Asserted, because the refusal below proves nothing unless the file really became read-only.
    ASSERT_TRUE(SetReadOnly(path, true));
    EXPECT_THROW(AppendTextLine("third", path), FileError);
    // The refused call must not leave part of the third line or a lone line end.
    EXPECT_EQ(ReadBytes(tmp / "ログ.txt"), "first\r\n" + Sj("二行目") + "\r\n");
}

TEST_F(FileIoTest, ForceFoldersAndFolderExists)
{
    WriteBytes(tmp / "plain", "x");
    // Three missing levels are made in one call, and the slash at the end does not count as a
    // further level.
    EXPECT_EQ(ForceFolders(P("親/子/孫") + "/"), kFileOk);
    EXPECT_TRUE(fs::is_directory(tmp / "親/子/孫"));
    EXPECT_EQ(ForceFolders(P("親/子")), kFileOk);
    // An empty path means there is nothing to create and counts as success, although FolderExists
    // below denies that an empty path is a folder.
    EXPECT_EQ(ForceFolders(""), kFileOk);
    EXPECT_EQ(ForceFolders(P("plain/below")), kFolderNotCreated);

    EXPECT_TRUE(FolderExists(P("親/子")));
    EXPECT_TRUE(FolderExists(P("親/子/")));
    EXPECT_FALSE(FolderExists(P("plain")));
    EXPECT_FALSE(FolderExists(P("missing")));
    EXPECT_FALSE(FolderExists(""));
}

TEST_F(FileIoTest, EnsureParentFolderReplacesAFileOfTheFoldersName)
{
    fs::create_directory(tmp / "log");
    // This file has the name of the direct parent of run.txt. The first call removes it, content
    // included, and puts a folder in its place; the second call finds that folder and has nothing
    // to do.
    WriteBytes(tmp / "log/2024", "a file where the folder belongs");
    EXPECT_EQ(EnsureParentFolder(P("log/2024/run.txt")), kFileOk);
    EXPECT_TRUE(fs::is_directory(tmp / "log/2024"));
    EXPECT_EQ(EnsureParentFolder(P("log/2024/run.txt")), kFileOk);
    EXPECT_EQ(EnsureParentFolder(P("新規/フォルダ/run.txt")), kFileOk);
    EXPECT_TRUE(fs::is_directory(tmp / "新規/フォルダ"));
    // A bare file name has no folder part, so there is nothing to create.
    EXPECT_EQ(EnsureParentFolder("run.txt"), kFileOk);

    WriteBytes(tmp / "plain", "only the folder's own name is cleared");
    // Here plain is one level above the direct parent sub. Files at that level are not cleared, so
    // the call fails and plain stays a file.
    EXPECT_EQ(EnsureParentFolder(P("plain/sub/run.txt")), kFolderNotCreated);
    EXPECT_TRUE(fs::is_regular_file(tmp / "plain"));
}

TEST_F(FileIoTest, SetReadOnlyTogglesWriteBitsOnly)
{
    WriteBytes(tmp / "f", "x");
    // Setting read-only clears the three write bits: 0764 becomes 0544. Taking it off gives the
    // write bit back to the owner only, so the result is 0744 and the group does not regain its
    // bit. The execute bits stay throughout.
    fs::permissions(tmp / "f", fs::perms(0764));
    ASSERT_TRUE(SetReadOnly(P("f"), true));
    EXPECT_EQ(fs::status(tmp / "f").permissions(), fs::perms(0544));
    ASSERT_TRUE(SetReadOnly(P("f"), false));
    EXPECT_EQ(fs::status(tmp / "f").permissions(), fs::perms(0744));
    EXPECT_FALSE(SetReadOnly(P("missing"), true));
}

TEST_F(FileIoTest, DeleteFileRetry)
{
    // The prepare step runs inside the loop, just before the deletion, so the files of later cases
    // do not exist yet while an earlier case runs.
    struct Case
    {
        const char* name;
        std::function<std::string()> prepare; // returns the path to delete
        int result;
    };
    const Case cases[] = {
        {"empty path", [] { return std::string(); }, kFileOk},
        {"missing file", [&] { return P("missing"); }, kFileOk},
        {"folder stays",
         [&] {
             fs::create_directory(tmp / "folder");
             return P("folder");
         },
         kFileOk},
        {"read-only file",
         [&] {
             WriteBytes(tmp / "読み取り専用.txt", "x");
             fs::permissions(tmp / "読み取り専用.txt", fs::perms(0444));
             return P("読み取り専用.txt");
         },
         kFileOk},
        {"dangling link",
         [&] {
             fs::create_symlink(tmp / "nowhere", tmp / "dangling");
             return P("dangling");
         },
         kFileOk},
        // The kernel's process files cannot be deleted by anyone.
        {"undeletable", [] { return std::string("/proc/self/status"); }, kFileNotDeleted},
    };
    int pumped = 0;
    // The pump holds a reference to the local counter, so it must be taken out again before the
    // test ends.
    SetMessagePump([&] { ++pumped; });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = c.prepare();
        EXPECT_EQ(DeleteFileRetry(path), c.result);
    }
    SetMessagePump({});
    // The dangling link must be gone too. A deletion that first asked whether the target exists
    // would take it for a missing file and leave it listed here.
    EXPECT_EQ(Entries(tmp.path()), std::vector<std::string>{"folder"});
    // The counter covers the whole table, so this also limits the cases that succeed. With one
    // call between two attempts, four calls mean five attempts at the undeletable file.
    EXPECT_EQ(pumped, 4) << "messages are processed between the attempts";
}

TEST_F(FileIoTest, DeleteMatchingDeletesMatchesOfThePatternOnly)
{
    // B.LOG shows that case is ignored and .hidden.log that a leading dot does not protect a file.
    // The name keep.log.txt must survive, because the pattern has to cover the whole name.
    for (const char* name : {"a.log", "B.LOG", ".hidden.log", "keep.txt", "keep.log.txt"})
        WriteBytes(tmp / name, "x");
    // The folder's name matches the pattern, but only files are deleted.
    fs::create_directory(tmp / "folder.log");

    EXPECT_EQ(DeleteMatching(P("*.log")), kFileOk);
    EXPECT_EQ(Entries(tmp.path()),
              (std::vector<std::string>{"folder.log", "keep.log.txt", "keep.txt"}));

    // A pattern without matches is a success, and the next call shows that a plain name without
    // wildcards works as well.
    EXPECT_EQ(DeleteMatching(P("*.nothing")), kFileOk);
    EXPECT_EQ(DeleteMatching(P("keep.txt")), kFileOk);
    EXPECT_EQ(Entries(tmp.path()), (std::vector<std::string>{"folder.log", "keep.log.txt"}));
}

TEST_F(FileIoTest, CopyReplacesReadOnlyDestinationAndKeepsTimeAndAttributes)
{
    WriteBytes(tmp / "元.txt", "source bytes");
    fs::permissions(tmp / "元.txt", fs::perms(0444));
    const DateTime stamp{2021, 3, 4, 5, 6, 7, 0};
    // The time is set after the file became read-only. The owner of a file may set its times
    // without write permission.
    ASSERT_TRUE(SetFileDateTime(P("元.txt"), stamp));
    WriteBytes(tmp / "先.txt", "old destination, longer than the source");
    fs::permissions(tmp / "先.txt", fs::perms(0444));

    EXPECT_TRUE(CopyFileRetry(P("元.txt"), P("先.txt")));
    EXPECT_EQ(ReadBytes(tmp / "先.txt"), "source bytes");
    EXPECT_TRUE(IsReadOnly(tmp / "先.txt"));
    // A newly written copy would carry the present time, so equality shows that the source's time
    // was carried over.
    EXPECT_EQ(GetFileDateTime(P("先.txt")), stamp);

    // A failed copy leaves the destination as it was.
    EXPECT_FALSE(CopyFileRetry(P("missing.txt"), P("先.txt")));
    EXPECT_EQ(ReadBytes(tmp / "先.txt"), "source bytes");
    // Copying a file onto itself is refused. Opening it as the destination first would empty the
    // source, so its bytes are checked afterwards.
    EXPECT_FALSE(CopyFileRetry(P("元.txt"), P("元.txt")));
    EXPECT_EQ(ReadBytes(tmp / "元.txt"), "source bytes");
}

TEST_F(FileIoTest, CopyFileRetryKeepsTheDestinationUntilTheCopySucceedsAndDropsSetIdBits)
{
    WriteBytes(tmp / "先", "old destination");
    // A folder as the source makes the copy fail, while the destination is an ordinary file that
    // must survive the attempts.
    fs::create_directory(tmp / "a folder");
    SetMessagePump([] {});
    EXPECT_FALSE(CopyFileRetry(P("a folder"), P("先")));
    SetMessagePump({});
    EXPECT_EQ(ReadBytes(tmp / "先"), "old destination");

    WriteBytes(tmp / "program", "program bytes");
    // The leading 4 is the set-user-ID bit. The copy must take over 0755 without it, so that
    // copying does not create a program that runs with its owner's rights.
    ASSERT_EQ(::chmod((tmp / "program").c_str(), 04755), 0);
    ASSERT_TRUE(CopyFileRetry(P("program"), P("先")));
    EXPECT_EQ(ReadBytes(tmp / "先"), "program bytes");
    struct stat st;
    ASSERT_EQ(::stat((tmp / "先").c_str(), &st), 0);
    // The mask 07777 keeps the set-ID and sticky bits next to the permissions, so 04755 would show
    // here as a difference.
    EXPECT_EQ(st.st_mode & 07777, 0755u);
    // Nothing but the two files and the folder: no temporary copy stays behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(tmp.path()), fs::directory_iterator()), 3);
}

TEST_F(FileIoTest, CopyFileCheckedGivesMinus5AfterEveryAttemptFailed)
{
    WriteBytes(tmp / "source", "x");
    WriteBytes(tmp / "plain", "x");
    int pumped = 0;
    SetMessagePump([&] { ++pumped; });
    // The destination's parent is a regular file, so repeating the copy cannot help. The result is
    // the same code that a failed deletion gives.
    EXPECT_EQ(CopyFileChecked(P("source"), P("plain/copy")), kFileNotDeleted);
    SetMessagePump({});
    // With one pump call between two attempts, nine calls mean ten attempts, against five in
    // DeleteFileRetry.
    EXPECT_EQ(pumped, 9);
    EXPECT_EQ(CopyFileChecked(P("source"), P("copy")), kFileOk);
}

// The root folder is tried in a child process whose root is the test folder, so that a fault
// could only ever empty that.
TEST_F(FileIoTest, EmptyFolderTreeRefusesEmptyPathAndRoot)
{
    EXPECT_EQ(EmptyFolderTree(""), kFolderRefused);
    EXPECT_EQ(RemoveFolderTree(""), kFolderRefused);

    // Lies in the folder that becomes the child's root. The parent looks for it afterwards, so an
    // emptied root is noticed whatever the child reports.
    WriteBytes(tmp / "canary", "x");
    // Must differ from 0 and 1, which the child uses for its verdict, so the parent can tell a
    // missing right from a failed check.
    constexpr int kNoJail = 99;
    const pid_t child = ::fork();
    // The child reports through its exit code, because a failed expectation there would be
    // recorded only in its own copy of the test state. It leaves with _exit so that the parent's
    // exit handlers and buffered output do not run twice.
    if (child == 0) {
        // Changing the root does not move the working folder, so the second call is needed to
        // bring that inside the new root as well.
        if (::chroot(tmp.path().c_str()) != 0 || ::chdir("/") != 0)
            ::_exit(kNoJail);
        const bool refused = EmptyFolderTree("/") == kFolderRefused &&
                             EmptyFolderTree("//") == kFolderRefused &&
                             RemoveFolderTree("/") == kFolderRefused;
        ::_exit(refused ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child that was ended by a signal has no exit code to read, so this is checked before the
    // code is used.
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == kNoJail)
        GTEST_SKIP() << "changing the root folder needs the superuser";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(fs::exists(tmp / "canary"));
}

// The tree holds a read-only file, a nested empty folder, Japanese names, and links that
// point out of it; the working folder sits deep inside.
TEST_F(FileIoTest, EmptyFolderTreeEmptiesWithoutFollowingLinks)
{
    // The links in the tree point to this separate folder, so following one while deleting would
    // remove keep.txt.
    TemporaryFolder outside;
    WriteBytes(outside / "keep.txt", "outside");
    const fs::path root = tmp / "ツリー";
    fs::create_directories(root / "empty");
    fs::create_directories(root / "深い/a/b");
    WriteBytes(root / "readonly.txt", "x");
    fs::permissions(root / "readonly.txt", fs::perms(0444));
    WriteBytes(root / "深い/a/データ.txt", "x");
    WriteBytes(root / "深い/a/b/c.txt", "x");
    fs::create_directory_symlink(outside.path(), root / "深い/folder-link");
    fs::create_symlink(outside / "keep.txt", root / "file-link");
    fs::create_symlink(tmp / "nowhere", root / "dangling");

    // The working folder belongs to the whole process. It is put back before the checks and before
    // the test folders are cleaned up.
    const fs::path oldWorkingFolder = fs::current_path();
    fs::current_path(root / "深い/a/b");
    const int result = EmptyFolderTree(Cp(root));
    // Read straight after the call. Had the working folder been deleted underneath the process,
    // this would throw.
    const fs::path workingFolder = fs::current_path();
    fs::current_path(oldWorkingFolder);

    EXPECT_EQ(result, kFileOk);
    EXPECT_TRUE(fs::is_directory(root));
    EXPECT_TRUE(fs::is_empty(root));
    EXPECT_EQ(workingFolder, root) << "the working folder climbs out of removed folders";
    EXPECT_EQ(Entries(outside.path()), std::vector<std::string>{"keep.txt"});
    EXPECT_EQ(ReadBytes(outside / "keep.txt"), "outside");
}

TEST_F(FileIoTest, RemoveFolderTreeRemovesTheFolderItself)
{
    fs::create_directories(tmp / "gone/sub");
    WriteBytes(tmp / "gone/sub/f.txt", "x");
    EXPECT_EQ(RemoveFolderTree(P("gone") + "/"), kFileOk);
    EXPECT_FALSE(fs::exists(tmp / "gone"));
    // A missing folder gives the system's error number and not success, unlike DeleteFileRetry,
    // which accepts a missing file.
    EXPECT_EQ(RemoveFolderTree(P("gone")), ENOENT);
}

TEST_F(FileIoTest, ListFolderFilesListsVisibleFilesOnly)
{
    for (const char* name : {"b.txt", "画像.jpg", ".hidden"})
        WriteBytes(tmp / name, "x");
    fs::create_directory(tmp / "sub");
    WriteBytes(tmp / "sub/inner.txt", "x");

    // The old entry must disappear: the function replaces the list and does not append to it.
    std::vector<std::string> list{"stale entry"};
    // The slash at the end must not be doubled in the results, which are full paths equal to those
    // P gives.
    ListFolderFiles(Cp(tmp.path()) + "/", list);
    std::sort(list.begin(), list.end());
    std::vector<std::string> expected{P("b.txt"), P("画像.jpg")};
    // Both sides are sorted, so the test does not depend on the order in which the files are
    // found.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(list, expected);
}

TEST_F(FileIoTest, ListTreeLinesAreRelativeQuotedTimedAndSortedWithoutCase)
{
    TemporaryFolder outside;
    WriteBytes(outside / "escaped.txt", "x");
    const fs::path root = tmp / "root";
    fs::create_directories(root / "sub");
    fs::create_directories(root / ".cfg");
    WriteBytes(root / "b.txt", "abc");
    WriteBytes(root / "C.txt", "");
    WriteBytes(root / "A,comma.txt", "1");
    WriteBytes(root / ".hidden.txt", "x");
    WriteBytes(root / "sub/データ.csv", "1234");
    // A hidden folder is entered and its visible file listed, while the hidden file .hidden.txt is
    // left out. The link below is not followed, so escaped.txt must not appear.
    WriteBytes(root / ".cfg/in.txt", "12");
    fs::create_directory_symlink(outside.path(), root / "sub/link");
    const DateTime stamp{2023, 4, 5, 6, 7, 8, 0};
    for (const char* name : {"b.txt", "C.txt", "A,comma.txt", "sub/データ.csv", ".cfg/in.txt"})
        ASSERT_TRUE(SetFileDateTime(Cp(root / name), stamp));

    std::vector<std::string> list;
    ListTree(Cp(root), list);
    // A line holds path, time as year to second, and size. The comma in the first name forces
    // quotes, and that quote character sorts before the slash, which puts the line ahead of .cfg.
    // Ignoring case puts b.txt before C.txt; by plain bytes the capital would come first.
    EXPECT_EQ(list, (std::vector<std::string>{
                        "\"/A,comma.txt\",20230405060708,1",
                        "/.cfg/in.txt,20230405060708,2",
                        "/b.txt,20230405060708,3",
                        "/C.txt,20230405060708,0",
                        Sj("/sub/データ.csv,20230405060708,4"),
                    }));

    // Without a slash at the end of the root the relative paths begin with one; with it they do
    // not. The first entry also shows that the reused list was replaced.
    ListTree(Cp(root) + "/", list);
    EXPECT_EQ(list.front(), "\"A,comma.txt\",20230405060708,1");
    EXPECT_EQ(list.back(), Sj("sub/データ.csv,20230405060708,4"));
}

// Names with characters that code page 932 lacks, and bytes that are no UTF-8, are listed as
// text that names the same file again: it can be read, copied, matched and deleted.
TEST_F(FileIoTest, NamesOutsideCodePage932ListReadCopyAndDelete)
{
    const fs::path folder = tmp / "波〜線";
    // The byte FF never occurs in UTF-8, and C3 would need a continuation byte where the dot
    // follows, so the second name cannot be decoded.
    const std::string cafe = "café😀.txt", raw = "raw\xFF\xC3.txt", copy = "é〜 コピー😀.txt";
    fs::create_directory(folder);
    WriteBytes(folder / cafe, "data");
    WriteBytes(folder / raw, "raw");

    std::vector<std::string> list;
    ListFolderFiles(Cp(folder), list);
    std::sort(list.begin(), list.end());
    // Asserted, because the lines below index both entries. Within the same folder, c sorts before
    // r, which fixes which is which.
    ASSERT_EQ(list, (std::vector<std::string>{Cp(folder / cafe), Cp(folder / raw)}));
    EXPECT_EQ(ShiftJisToUtf8Reversible(list[0]), (folder / cafe).string());
    EXPECT_EQ(ExtractDirPart(list[0]), Cp(folder) + "/");
    EXPECT_EQ(ReadWholeFile(list[0]), "data");
    EXPECT_EQ(ReadWholeFile(list[1]), "raw");

    ASSERT_TRUE(CopyFileRetry(list[0], ExtractDirPart(list[0]) + Cp(copy)));
    // Appending must reach the copy just made. If the text named another file, the bytes read next
    // would lack the new line.
    AppendTextLine(Sj("行"), Cp(folder / copy));
    EXPECT_EQ(ReadBytes(folder / copy), "data" + Sj("行") + "\r\n");
    // Wildcard, ignored case and a character outside the code page work together here; the size 4
    // is that of the text data.
    EXPECT_EQ(FileSizeOf(Cp(folder / "caf*😀.TXT")), 4);

    ListTree(Cp(tmp.path()), list);
    std::vector<std::string> names;
    // None of the names contains a comma, so no line is quoted and the first comma ends the path.
    for (const std::string& line : list)
        names.push_back(ShiftJisToUtf8Reversible(line.substr(0, line.find(','))));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names,
              (std::vector<std::string>{"/波〜線/" + cafe, "/波〜線/" + raw, "/波〜線/" + copy}));

    // Matches the original and its copy but not the undecodable name, which is then deleted by its
    // own path.
    EXPECT_EQ(DeleteMatching(Cp(folder / "*😀.txt")), kFileOk);
    EXPECT_EQ(DeleteFileRetry(Cp(folder / raw)), kFileOk);
    EXPECT_TRUE(fs::is_empty(folder));
    EXPECT_EQ(RemoveFolderTree(Cp(folder)), kFileOk);
    EXPECT_FALSE(fs::exists(folder));
}

TEST_F(FileIoTest, FileTimesAreLocalTime)
{
    WriteBytes(tmp / "f", "x");
    // A leap day late in the evening, with milliseconds: a shifted time zone would change the
    // date, and lost fractions would break the equality below.
    const DateTime stamp{2024, 2, 29, 23, 59, 58, 250};
    ASSERT_TRUE(SetFileDateTime(P("f"), stamp));
    EXPECT_EQ(GetFileDateTime(P("f")), stamp);

    std::tm local{};
    local.tm_year = 2024 - 1900;
    // Months count from 0 here, so 1 is February, just as the year counts from 1900.
    local.tm_mon = 1;
    local.tm_mday = 29;
    local.tm_hour = 23;
    local.tm_min = 59;
    local.tm_sec = 58;
    // A negative value lets mktime decide whether daylight saving time applies on that date.
    local.tm_isdst = -1;
    struct stat st;
    ASSERT_EQ(::stat((tmp / "f").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtim.tv_sec, std::mktime(&local));

    // A missing file gives the default date and no exception, so callers must compare with that
    // value to notice it.
    EXPECT_EQ(GetFileDateTime(P("missing")), DateTime{});
    EXPECT_FALSE(SetFileDateTime(P("missing"), stamp));
}

TEST_F(FileIoTest, FileSizeOfFirstMatch)
{
    WriteBytes(tmp / "data.bin", "12345");
    WriteBytes(tmp / "グラフ_TmpGraph.txt", "123");
    fs::create_directory(tmp / "folder");
    const struct
    {
        std::string path;
        // The size is -1 when no file matches, which keeps that apart from an empty file with size
        // 0. A folder also counts as no match.
        std::int64_t size;
    } cases[] = {
        {P("data.bin"), 5},     {P("*.BIN"), 5},   {P("*_tmpgraph.txt"), 3}, {P("d?ta.*"), 5},
        {P("missing.bin"), -1}, {P("*.none"), -1}, {P("folder"), -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileSizeOf(c.path), c.size) << c.path;
}

// Only regular files are read, and never past the limit: a device that never ends, a pipe
// that would block and a folder are refused, a link to a file is followed.
TEST_F(FileIoTest, ReadRegularFileStopsAtTheLimitAndRefusesWhatIsNoFile)
{
    WriteBytes(tmp / "添付.bin", "123456");
    fs::create_directory(tmp / "folder");
    fs::create_symlink(tmp / "添付.bin", tmp / "link.bin");
    // Opening a pipe for reading normally waits for a writer, and there is none here, so a plain
    // open would hang the test.
    ASSERT_EQ(::mkfifo((tmp / "pipe").c_str(), 0600), 0);
    const struct
    {
        std::string path;
        std::size_t limit;
        bool read;
        std::string bytes;
    } cases[] = {
        {P("添付.bin"), 100, true, "123456"}, {P("添付.bin"), 6, true, "123456"},
        {P("添付.bin"), 4, true, "1234"},     {P("link.bin"), 100, true, "123456"},
        {P("missing.bin"), 100, false, ""},   {P("folder"), 100, false, ""},
        {P("pipe"), 100, false, ""},          {"/dev/zero", 100, false, ""},
    };
    for (const auto& c : cases) {
        // The old text must vanish even when the call returns false, so a refused file cannot pass
        // for one that was read.
        std::string bytes = "old";
        EXPECT_EQ(ReadRegularFile(c.path, c.limit, bytes), c.read) << c.path;
        EXPECT_EQ(bytes, c.bytes) << c.path;
    }
}

TEST_F(FileIoTest, TempFolderEndsWithSlash)
{
    {
        // The inner block ends this setting before the next one begins, so the two changes of the
        // same variable do not overlap.
        ScopedEnv env("TMPDIR", tmp.path().string());
        EXPECT_EQ(TempFolder(), Cp(tmp.path()) + "/");
    }
    ScopedEnv env("TMPDIR", std::nullopt);
    EXPECT_EQ(TempFolder(), "/tmp/");
}

} // namespace

// Error reports of the main program: packed into a fresh password-protected archive beside
// the report folder and uploaded to the project's test server, where the archive that arrives
// opens with Info-ZIP's unzip and the archive password; nothing leaves the machine without a
// server.

#include "contact/ErrorReportUpload.h"

#include "engine/engine_state.h"
#include "engine/error_report.h"

#include "common/datetime.h"
#include "common/fileio.h"
#include "tools/testserver/TestServer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using testserver::Reply;
using testserver::TestServer;

// The text that leads every report of 2024-05-06 07:08, after its length as six digits.
const std::string ReportHead =
    "000063command=excepterrorfileupload&filename=202405060708.zip&binary=";

class ErrorReportUploadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder_ = fs::temp_directory_path() /
                  ("corvella-error-upload-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "System");
        SetBasePath(folder_.string() + "/");
        ResetEngineState(game);
        SetClock(DateTime{2024, 5, 6, 7, 8, 9, 0});
    }

    void TearDown() override
    {
        ResetClock();
        fs::remove_all(folder_);
    }

    void WriteSettings(const std::string& lines)
    {
        std::ofstream(folder_ / "System" / "Settings.ini", std::ios::binary) << "[Server]\r\n"
                                                                             << lines;
    }

    std::string WriteFile(const std::string& name, const std::string& content)
    {
        std::ofstream(folder_ / name, std::ios::binary) << content;
        return (folder_ / name).string();
    }

    static std::string Read(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Unpacks the archive's bytes with "unzip -P <password>": every file below the stored
    // folder "202405060708/" by name with its content; empty when unzip failed.
    std::map<std::string, std::string> Unzip(const std::string& archiveBytes,
                                             const std::string& password)
    {
        const fs::path archive = folder_ / "arrived.zip";
        const fs::path out = folder_ / "unpacked";
        fs::remove_all(out);
        std::ofstream(archive, std::ios::binary) << archiveBytes;
        const std::string command = "unzip -qq -P " + password + " '" + archive.string() +
                                    "' -d '" + out.string() + "' > /dev/null 2>&1";
        std::map<std::string, std::string> files;
        if (std::system(command.c_str()) != 0)
            return files;
        for (const auto& entry : fs::directory_iterator(out / "202405060708"))
            files[entry.path().filename().string()] = Read(entry.path());
        return files;
    }

    fs::path folder_;
    Game game; // the game a report dumps
};

TEST_F(ErrorReportUploadTest, AReportArrivesPackedAndOpensWithTheArchivePassword)
{
    TestServer server;
    WriteSettings("MakerServer=" + server.Url() + "/\r\n");
    const auto uploader = MakeErrorReportUploader(BasePath());
    const ErrorReporting reporting{ErrorReportSenderOf(uploader.get()), {}};
    ASSERT_NE(uploader, nullptr);

    const std::string pattern = WriteFile("Cocomo_syspattern.txt", "pattern of the run");
    const std::string strategy = WriteFile("Basic_strategy.txt", "strategy of the run");
    EXPECT_EQ(SendErrorReport(game, reporting, pattern, strategy),
              BasePath() + "Errlog/202405060708");
    uploader->WaitUntilIdle();

    ASSERT_EQ(server.RequestCount(), 1u);
    const testserver::Request request = server.Requests()[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/scripts/casinoservercgi");
    ASSERT_EQ(request.body.substr(0, ReportHead.size()), ReportHead);
    const std::string archive = request.body.substr(ReportHead.size());
    // What arrived is the archive beside the report folder.
    EXPECT_EQ(archive, Read(folder_ / "Errlog" / "202405060708.zip"));

    EXPECT_TRUE(Unzip(archive, "12345678").empty()) << "a wrong password opened the report";
    const auto files = Unzip(archive, "58364937");
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files.at("BetSysPatternFile_Tmp.txt"), "pattern of the run");
    EXPECT_EQ(files.at("StrategyFile_Tmp.txt"), "strategy of the run");
    EXPECT_NE(files.at("202405060708.txt").find("F_BALANCE"), std::string::npos);
}

// The second report of a minute packs the same folder into the same archive name: both
// arrive, and the second carries its own files only, not the first one's leftovers.
TEST_F(ErrorReportUploadTest, TwoReportsOfOneMinuteArriveEachWithItsOwnFiles)
{
    TestServer server;
    WriteSettings("MakerServer=" + server.Url() + "\r\nArchivePassword=pw2024\r\n");
    const auto uploader = MakeErrorReportUploader(BasePath());
    const ErrorReporting reporting{ErrorReportSenderOf(uploader.get()), {}};
    ASSERT_NE(uploader, nullptr);

    SendErrorReport(game, reporting, WriteFile("A_syspattern.txt", "first pattern"),
                    WriteFile("A_strategy.txt", "first strategy"));
    SendErrorReport(game, reporting, WriteFile("B_syspattern.txt", "second pattern"),
                    (folder_ / "missing_strategy.txt").string());
    uploader->WaitUntilIdle();

    ASSERT_EQ(server.RequestCount(), 2u);
    const auto requests = server.Requests();
    for (const auto& request : requests)
        ASSERT_EQ(request.body.substr(0, ReportHead.size()), ReportHead);
    const auto first = Unzip(requests[0].body.substr(ReportHead.size()), "pw2024");
    EXPECT_EQ(first.at("BetSysPatternFile_Tmp.txt"), "first pattern");
    EXPECT_EQ(first.at("StrategyFile_Tmp.txt"), "first strategy");
    const auto second = Unzip(requests[1].body.substr(ReportHead.size()), "pw2024");
    EXPECT_EQ(second.at("BetSysPatternFile_Tmp.txt"), "second pattern");
    EXPECT_EQ(second.count("StrategyFile_Tmp.txt"), 0u);
    EXPECT_EQ(second.count("202405060708.zip"), 0u);
    EXPECT_EQ(Read(folder_ / "Errlog" / "202405060708.zip"),
              requests[1].body.substr(ReportHead.size()));
}

// A server that fails is not the user's concern: nothing is shown or thrown, and the report
// stays in the Errlog folder with its archive.
TEST_F(ErrorReportUploadTest, AFailedUploadLeavesTheReportOnTheMachine)
{
    TestServer server;
    server.SetDefaultReply(Reply::Status(404));
    WriteSettings("MakerServer=" + server.Url() + "\r\n");
    const auto uploader = MakeErrorReportUploader(BasePath());
    const ErrorReporting reporting{ErrorReportSenderOf(uploader.get()), {}};
    ASSERT_NE(uploader, nullptr);

    SendErrorReport(game, reporting, WriteFile("A_syspattern.txt", "p"),
                    WriteFile("A_strategy.txt", "s"));
    uploader->WaitUntilIdle();
    EXPECT_EQ(server.RequestCount(), 1u);
    EXPECT_TRUE(fs::is_regular_file(folder_ / "Errlog" / "202405060708.zip"));
    EXPECT_TRUE(fs::is_regular_file(folder_ / "Errlog" / "202405060708" / "202405060708.txt"));
}

TEST_F(ErrorReportUploadTest, WithoutAServerReportsStayOnTheMachine)
{
    TestServer server; // listening, but named by no setting
    for (const std::string settings : {"", "MakerServer=\r\nArchivePassword=x\r\n"}) {
        WriteSettings(settings);
        const auto uploader = MakeErrorReportUploader(BasePath());
        EXPECT_EQ(uploader, nullptr) << settings;
        const ErrorReporting reporting{ErrorReportSenderOf(uploader.get()), {}};
        SendErrorReport(game, reporting, WriteFile("A_syspattern.txt", "p"),
                        WriteFile("A_strategy.txt", "s"));
        EXPECT_TRUE(fs::is_regular_file(folder_ / "Errlog" / "202405060708" / "202405060708.txt"));
        EXPECT_FALSE(fs::exists(folder_ / "Errlog" / "202405060708.zip"));
    }
    EXPECT_EQ(server.RequestCount(), 0u);
}

} // namespace

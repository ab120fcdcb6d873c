#pragma once

// Sends the error reports of the main program to the maker's server. Each report folder is
// packed with the archive password into "<folder>.zip" beside it, a fresh archive every time
// (a second report of the same minute replaces the first one's archive, never adds to it),
// and the archive's bytes are posted with "command=excepterrorfileupload" on a thread of the
// uploader's own, so the windows never wait for the server. Failures stay silent.

#include "common/net/server_settings.h"
#include "engine/error_report.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class ErrorReportUploader
{
public:
    explicit ErrorReportUploader(ServerSettings settings);
    // Cancels the upload under way and drops the ones waiting.
    ~ErrorReportUploader();
    ErrorReportUploader(const ErrorReportUploader&) = delete;
    ErrorReportUploader& operator=(const ErrorReportUploader&) = delete;

    // Packs the report folder (code page 932 path, no trailing "/") now and queues its upload.
    void Send(const std::string& reportFolder);

    // Waits until every queued upload has ended (tests, and a program that ends on purpose).
    void WaitUntilIdle();

private:
    struct Upload
    {
        std::string archiveName;
        std::string archiveBytes;
    };
    void Run();

    ServerSettings settings_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Upload> queue_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread worker_;
};

// An uploader for the error reports when the settings below the installation folder name a
// maker server; without a server none (null): reports stay on the machine.
std::unique_ptr<ErrorReportUploader> MakeErrorReportUploader(const std::string& installFolder);
// The sender that hands each report to the uploader (none without one). The uploader must
// outlive whatever is given the sender.
ErrorReportSender ErrorReportSenderOf(ErrorReportUploader* uploader);

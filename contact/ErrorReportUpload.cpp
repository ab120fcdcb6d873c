#include "contact/ErrorReportUpload.h"

#include "engine/error_report.h"

#include "common/archive/zipctrl.h"
#include "common/fileio.h"
#include "common/net/httpctrl.h"
#include "common/strctrl.h"

#include <utility>

namespace {

// No report comes near this; a folder that somehow grew past it is not sent.
constexpr std::size_t kMaxArchiveBytes = 64u << 20;

} // namespace

ErrorReportUploader::ErrorReportUploader(ServerSettings settings)
    : settings_(std::move(settings)), worker_([this] { Run(); })
{}

ErrorReportUploader::~ErrorReportUploader()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    changed_.notify_all();
    worker_.join();
}

void ErrorReportUploader::Send(const std::string& reportFolder)
{
    // Packed and read here, so that a later report of the same minute, which packs the same
    // folder into the same archive, cannot change what this upload sends.
    const std::string archive = reportFolder + ".zip";
    if (CreateArchive(reportFolder, archive, settings_.archivePassword) != kArchiveOk)
        return;
    Upload upload;
    upload.archiveName = ExtractNamePart(archive);
    if (!ReadRegularFile(archive, kMaxArchiveBytes + 1, upload.archiveBytes) ||
        upload.archiveBytes.size() > kMaxArchiveBytes)
        return;
    {
        const std::lock_guard lock(mutex_);
        if (stopping_)
            return;
        queue_.push_back(std::move(upload));
    }
    changed_.notify_all();
}

void ErrorReportUploader::WaitUntilIdle()
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return stopping_ || (queue_.empty() && !busy_); });
}

void ErrorReportUploader::Run()
{
    ServerRequest request = MakeServerRequest(settings_, settings_.makerServer);
    request.keepGoing = [this] {
        const std::lock_guard lock(mutex_);
        return !stopping_;
    };
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_)
            break;
        Upload upload = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        lock.unlock();
        std::string reply;
        // A failed transmission is not reported: the report stays in the Errlog folder.
        PostUploadCommand(ErrorReportUploadCommand(upload.archiveName), upload.archiveBytes, reply,
                          request);
        lock.lock();
        busy_ = false;
        changed_.notify_all();
    }
    busy_ = false;
    changed_.notify_all();
}

std::unique_ptr<ErrorReportUploader> MakeErrorReportUploader(const std::string& installFolder)
{
    ServerSettings settings = ServerSettings::Load(installFolder);
    if (!settings.HasMakerServer())
        return nullptr;
    return std::make_unique<ErrorReportUploader>(std::move(settings));
}

ErrorReportSender ErrorReportSenderOf(ErrorReportUploader* uploader)
{
    if (uploader == nullptr)
        return {};
    return [uploader](const std::string& folder) { uploader->Send(folder); };
}

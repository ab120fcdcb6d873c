#include "common/filewriter.h"

#include "common/eucsjis.h"
#include "common/fileio.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::size_t BufferSize = 1 << 20;

void WriteAll(int fd, std::string_view bytes, const std::string& path)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw FileError(errno, path, "write");
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

} // namespace

FileWriter::FileWriter(std::string_view path, Mode mode) : path_(path)
{
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (mode == Mode::Replace ? O_TRUNC : O_APPEND);
    fd_ = ::open(ShiftJisToUtf8Reversible(path).c_str(), flags, 0644);
    if (fd_ < 0)
        throw FileError(errno, path_, "open");
    // Marks the file as being written, for DeleteAbandonedWorkFiles.
    ::flock(fd_, LOCK_EX | LOCK_NB);
    buffer_.reserve(BufferSize);
}

FileWriter::~FileWriter()
{
    if (fd_ < 0)
        return;
    try {
        Flush();
    } catch (const FileError&) {
        // Nothing to report to from a destructor; Close() is the checked path.
    }
    ::close(fd_);
}

void FileWriter::Write(std::string_view bytes)
{
    if (fd_ < 0)
        throw FileError(EBADF, path_, "write");
    if (buffer_.size() + bytes.size() > BufferSize)
        Flush();
    if (bytes.size() >= BufferSize)
        WriteAll(fd_, bytes, path_);
    else
        buffer_.append(bytes);
}

void FileWriter::WriteLine(std::string_view line)
{
    Write(line);
    Write("\r\n");
}

void FileWriter::WriteFileContents(std::string_view path)
{
    Flush();
    const int in = ::open(ShiftJisToUtf8Reversible(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        throw FileError(errno, std::string(path), "open");
    std::string chunk(BufferSize, '\0');
    while (true) {
        const ssize_t n = ::read(in, chunk.data(), chunk.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int error = errno;
            ::close(in);
            throw FileError(error, std::string(path), "read");
        }
        if (n == 0)
            break;
        try {
            WriteAll(fd_, std::string_view(chunk.data(), static_cast<std::size_t>(n)), path_);
        } catch (...) {
            ::close(in);
            throw;
        }
    }
    ::close(in);
}

void FileWriter::Flush()
{
    if (fd_ < 0 || buffer_.empty())
        return;
    WriteAll(fd_, buffer_, path_);
    buffer_.clear();
}

void FileWriter::Close()
{
    if (fd_ < 0)
        return;
    Flush();
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0)
        throw FileError(errno, path_, "close");
}

bool MoveFileOver(std::string_view from, std::string_view to)
{
    const std::string source = ShiftJisToUtf8Reversible(from);
    const std::string target = ShiftJisToUtf8Reversible(to);
    return ::rename(source.c_str(), target.c_str()) == 0;
}

StagedFileWriter::StagedFileWriter(std::string_view path)
    : path_(path), writer_(std::string(path) + ".part", FileWriter::Mode::Replace)
{}

StagedFileWriter::~StagedFileWriter()
{
    if (done_)
        return;
    try {
        writer_.Close();
    } catch (const FileError&) {
        // Discarded anyway.
    }
    DeleteFileRetry(writer_.Path());
}

void StagedFileWriter::Commit()
{
    done_ = true;
    try {
        writer_.Close();
        if (!MoveFileOver(writer_.Path(), path_))
            throw FileError(errno, path_, "rename");
    } catch (...) {
        DeleteFileRetry(writer_.Path());
        throw;
    }
}

void DeleteAbandonedWorkFiles(std::string_view folder,
                              std::initializer_list<std::string_view> endings)
{
    std::vector<std::string> files;
    ListFolderFiles(folder, files);
    for (const std::string& file : files) {
        bool matches = false;
        for (const std::string_view ending : endings)
            matches =
                matches || (file.size() > ending.size() &&
                            std::string_view(file).substr(file.size() - ending.size()) == ending);
        if (!matches)
            continue;
        const int fd = ::open(ShiftJisToUtf8Reversible(file).c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        const bool abandoned = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        ::close(fd);
        if (abandoned)
            DeleteFileRetry(file);
    }
}

#pragma once

// Support for the archive tests: archives crafted entry by entry with libzip (raw code page 932
// names, folder entries, links, chosen compression and encryption), byte patches of finished
// archives, and Info-ZIP's zip and unzip run as real child processes.

#include "common/tests/FileTestSupport.h"

#include <zip.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace archivetest {

using namespace filetest;

struct Entry
{
    enum class Kind { File, Folder, UnixFolder, UnixLink };

    std::string name; // stored bytes
    std::string data;
    Kind kind = Kind::File;
    bool encrypted = true;
    zip_int32_t compression = ZIP_CM_DEFLATE;
    // ZIP_FL_ENC_GUESS stores the bytes without the UTF-8 flag; ZIP_FL_ENC_UTF_8 sets it.
    zip_flags_t nameEncoding = ZIP_FL_ENC_GUESS;
};

// Writes an archive of exactly these entries, in this order.
inline void MakeZip(const fs::path& path, const std::vector<Entry>& entries,
                    const std::string& password)
{
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr) << error;
    for (const Entry& entry : entries) {
        if (entry.kind == Entry::Kind::Folder) {
            ASSERT_GE(zip_dir_add(archive, entry.name.c_str(), entry.nameEncoding), 0)
                << zip_strerror(archive);
            continue;
        }
        zip_source_t* source = zip_source_buffer(archive, entry.data.data(), entry.data.size(), 0);
        ASSERT_NE(source, nullptr);
        const zip_int64_t index =
            zip_file_add(archive, entry.name.c_str(), source, entry.nameEncoding);
        ASSERT_GE(index, 0) << entry.name << ": " << zip_strerror(archive);
        const auto at = static_cast<zip_uint64_t>(index);
        ASSERT_EQ(zip_set_file_compression(archive, at, entry.compression, 0), 0);
        if (entry.kind != Entry::Kind::File) {
            const mode_t mode =
                entry.kind == Entry::Kind::UnixFolder ? S_IFDIR | 0755 : S_IFLNK | 0777;
            ASSERT_EQ(zip_file_set_external_attributes(archive, at, 0, ZIP_OPSYS_UNIX,
                                                       static_cast<zip_uint32_t>(mode) << 16),
                      0);
        }
        if (entry.encrypted) {
            ASSERT_EQ(zip_file_set_encryption(archive, at, ZIP_EM_TRAD_PKWARE, password.c_str()),
                      0);
        }
    }
    ASSERT_EQ(zip_close(archive), 0) << zip_strerror(archive);
}

// The stored names of an archive, as raw bytes, in archive order.
inline std::vector<std::string> StoredNames(const fs::path& path)
{
    std::vector<std::string> names;
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    EXPECT_NE(archive, nullptr) << path << ": " << error;
    if (!archive)
        return names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i)
        names.emplace_back(zip_get_name(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW));
    zip_discard(archive);
    return names;
}

inline void PutLittleEndian32(std::string& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Every file below the folder (links as entries of their own), as paths relative to it.
inline std::set<std::string> FilesBelow(const fs::path& folder)
{
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_directory() || entry.is_symlink())
            files.insert(fs::relative(entry.path(), folder).string());
    }
    return files;
}

// A local time as the file system's time.
inline std::time_t LocalTime(int year, int month, int day, int hour, int minute, int second)
{
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

inline void SetModificationTime(const fs::path& path, std::time_t time)
{
    const timespec times[2] = {{time, 0}, {time, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

inline std::time_t ModificationTime(const fs::path& path)
{
    struct stat st;
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mtime;
}

struct ProgramResult
{
    int exitCode;
    std::string output;
};

// Runs a program with an argument vector (no shell) in the given folder, with no input, and
// returns its exit code and standard output.
inline ProgramResult RunProgram(const std::vector<std::string>& args, const fs::path& folder)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return {-1, {}};
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int none = ::open("/dev/null", O_RDONLY);
        ::dup2(none, STDIN_FILENO);
        ::dup2(pipeFds[1], STDOUT_FILENO);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        if (::chdir(folder.c_str()) != 0)
            ::_exit(126);
        std::vector<char*> argv;
        for (const auto& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    ProgramResult result{-1, {}};
    char buffer[4096];
    for (ssize_t got; (got = ::read(pipeFds[0], buffer, sizeof buffer)) != 0;) {
        if (got > 0)
            result.output.append(buffer, static_cast<std::size_t>(got));
        else if (errno != EINTR)
            break;
    }
    ::close(pipeFds[0]);
    int status = 0;
    if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    return result;
}

// The lines of a program's output.
inline std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

} // namespace archivetest

#include "common/fileio.h"

#include "common/MessagePump.h"
#include "common/dbcs.h"
#include "common/eucsjis.h"
#include "common/strctrl.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <random>
#include <system_error>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Inside this file, "fs" paths are the UTF-8 file names the system takes; public functions
// convert their code page 932 arguments once and work on fs paths from there. Both directions
// use the reversible conversion, so a name with characters that code page 932 lacks (or with
// bytes that are no UTF-8) is listed as text that names the same file again.

namespace {

constexpr mode_t kWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;

std::string ToFs(std::string_view cp932)
{
    return ShiftJisToUtf8Reversible(cp932);
}

std::string FromFs(std::string_view utf8)
{
    return Utf8ToShiftJisReversible(utf8);
}

// The folder part of a UTF-8 path with its trailing "/" (empty when there is none), and the
// parent of a folder path that ends with "/". Code page 932 paths use strctrl's operations.
std::string FsDirPart(std::string_view fs)
{
    const auto slash = fs.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(fs.substr(0, slash + 1));
}

std::string FsParentFolder(std::string_view fsFolder)
{
    fsFolder.remove_suffix(1);
    return FsDirPart(fsFolder);
}

bool IsDotOrDotDot(const char* name)
{
    return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

bool IsHiddenName(const char* name)
{
    return name[0] == '.';
}

void SleepMs(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

bool LStat(const std::string& fs, struct stat& st)
{
    return ::lstat(fs.c_str(), &st) == 0;
}

bool Stat(const std::string& fs, struct stat& st)
{
    return ::stat(fs.c_str(), &st) == 0;
}

bool IsReadOnlyMode(mode_t mode)
{
    return (mode & kWriteBits) == 0;
}

// Matches a code page 932 name against a pattern of "*" (any run) and "?" (one character),
// without regard to case. "*.*" matches every name, with or without an extension.
bool MatchesPattern(std::string_view pattern, std::string_view name)
{
    if (pattern == "*.*")
        pattern = "*";
    const std::string p = LowerCase(pattern);
    const std::string n = LowerCase(name);
    std::size_t pi = 0, ni = 0;
    std::size_t starP = std::string::npos, starN = 0;
    while (ni < n.size()) {
        if (pi < p.size() && p[pi] == '*') {
            starP = ++pi;
            starN = ni;
            continue;
        }
        if (pi < p.size()) {
            const std::size_t pl = cp932::CharLength(p, pi);
            const std::size_t nl = cp932::CharLength(n, ni);
            if (p[pi] == '?' && pl == 1) {
                pi += 1;
                ni += nl;
                continue;
            }
            if (pl == nl && p.compare(pi, pl, n, ni, nl) == 0) {
                pi += pl;
                ni += nl;
                continue;
            }
        }
        if (starP == std::string::npos)
            return false;
        starN += cp932::CharLength(n, starN);
        ni = starN;
        pi = starP;
    }
    while (pi < p.size() && p[pi] == '*')
        ++pi;
    return pi == p.size();
}

bool HasWildcard(std::string_view name)
{
    return name.find_first_of("*?") != std::string_view::npos;
}

// The names (UTF-8) of a folder's entries other than "." and "..", in listing order.
// An empty folder path lists the working folder.
std::vector<std::string> ReadFolder(const std::string& fsFolder)
{
    std::vector<std::string> names;
    DIR* dir = ::opendir(fsFolder.empty() ? "." : fsFolder.c_str());
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir)) {
        if (!IsDotOrDotDot(entry->d_name))
            names.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    return names;
}

int WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

// Raises when an existing target is read-only: the attribute's stand-in also stops the
// superuser, whom the permission bits alone would not.
void RefuseReadOnly(const std::string& fs, std::string_view path, std::string_view action)
{
    struct stat st;
    if (Stat(fs, st) && S_ISREG(st.st_mode) && IsReadOnlyMode(st.st_mode))
        throw FileError(EACCES, std::string(path), action);
}

int DeleteFileRetryFs(const std::string& fs)
{
    struct stat st;
    if (fs.empty() || !LStat(fs, st) || S_ISDIR(st.st_mode))
        return kFileOk;
    constexpr int kAttempts = 5;
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        // chmod would follow a link to its target, which must stay untouched.
        if (LStat(fs, st) && !S_ISLNK(st.st_mode) && IsReadOnlyMode(st.st_mode))
            ::chmod(fs.c_str(), (st.st_mode & 07777) | S_IWUSR);
        ::unlink(fs.c_str());
        if (!LStat(fs, st) && errno == ENOENT)
            return kFileOk;
        if (attempt < kAttempts) {
            ProcessMessages();
            SleepMs(50);
        }
    }
    return kFileNotDeleted;
}

// One copy: content, permission bits and last-write time. A partial destination is removed.
std::string TemporaryName(const std::string& fsFolder);

// Copies into a temporary file beside the destination and renames it over the destination,
// so the destination stays as it was until the whole copy is in place. The copy takes the
// source's permission bits (never its set-ID bits) and last-write time.
bool CopyOnce(const std::string& fsSource, const std::string& fsDestination)
{
    const int in = ::open(fsSource.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    struct stat st;
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(in);
        return false;
    }
    std::string temporary;
    int out = -1;
    for (int attempt = 0; out < 0 && attempt < 100; ++attempt) {
        temporary = TemporaryName(FsDirPart(fsDestination));
        out = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (out < 0 && errno != EEXIST)
            break;
    }
    if (out < 0) {
        ::close(in);
        return false;
    }
    bool ok = true;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        if (WriteAll(out, std::string_view(buffer, static_cast<std::size_t>(got))) != 0) {
            ok = false;
            break;
        }
    }
    if (ok) {
        const timespec times[2] = {{0, UTIME_OMIT}, st.st_mtim};
        ok = ::fchmod(out, st.st_mode & 0777) == 0 && ::futimens(out, times) == 0;
    }
    ::close(in);
    if (::close(out) != 0)
        ok = false;
    if (ok && ::rename(temporary.c_str(), fsDestination.c_str()) != 0)
        ok = false;
    if (!ok)
        ::unlink(temporary.c_str());
    return ok;
}

// A name for the temporary file beside the target: hidden, and unlikely to meet another one.
std::string TemporaryName(const std::string& fsFolder)
{
    static std::mt19937_64 random{std::random_device{}()};
    static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string name = fsFolder + ".corvella-";
    for (int i = 0; i < 10; ++i)
        name += kDigits[random() % 36];
    return name + ".tmp";
}

bool IsWorkingFolder(const std::string& fs)
{
    struct stat here, there;
    return Stat(".", here) && Stat(fs, there) && here.st_dev == there.st_dev &&
           here.st_ino == there.st_ino;
}

// Appends one line per listable file below fsFolder; `prefix` is its code page 932 path and
// `root` the part that the relative paths leave out.
void WalkTree(const std::string& fsFolder, const std::string& prefix, std::string_view root,
              std::vector<std::string>& list)
{
    for (const auto& name : ReadFolder(fsFolder)) {
        const std::string fs = fsFolder + name;
        const std::string path = prefix + FromFs(name);
        struct stat st;
        if (!LStat(fs, st))
            continue;
        if (S_ISDIR(st.st_mode)) {
            WalkTree(fs + "/", path + "/", root, list);
            continue;
        }
        // A link is listed as the file it names; a link to a folder is not walked, so the
        // walk stays inside the tree and cannot loop.
        if (S_ISLNK(st.st_mode) && !Stat(fs, st))
            continue;
        if (!S_ISREG(st.st_mode) || IsHiddenName(name.c_str()))
            continue;
        const DateTime time = FromTimeT(st.st_mtim.tv_sec);
        std::string line = AppendField("", StripPrefixNoCase(path, root), ",", false);
        line = AppendField(line, FormatDateTime("yyyymmddhhnnss", time), ",", true);
        line = AppendField(line, std::to_string(st.st_size), ",", true);
        list.push_back(std::move(line));
    }
}

} // namespace

FileError::FileError(int error, std::string path, std::string_view action)
    : std::runtime_error(std::string(action) + " " + path + ": " +
                         std::error_code(error, std::generic_category()).message()),
      error(error), path(std::move(path))
{}

std::string ReadWholeFile(std::string_view path)
{
    const std::string fs = ToFs(path);
    const int fd = ::open(fs.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return {};
        throw FileError(errno, std::string(path), "cannot open");
    }
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const int error = errno;
            ::close(fd);
            throw FileError(error, std::string(path), "cannot read");
        }
        if (got == 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return bytes;
}

bool ReadRegularFile(std::string_view path, std::size_t maxBytes, std::string& bytes)
{
    bytes.clear();
    // Not blocking on open: a pipe named by the path must not hang the caller before the
    // check below refuses it.
    const int fd = ::open(ToFs(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    char buffer[65536];
    while (bytes.size() < maxBytes) {
        const std::size_t want = std::min(sizeof buffer, maxBytes - bytes.size());
        const ssize_t got = ::read(fd, buffer, want);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            ::close(fd);
            bytes.clear();
            return false;
        }
        if (got == 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return true;
}

void WriteWholeFile(std::string_view path, std::string_view bytes)
{
    std::string fs = ToFs(path);
    struct stat st;
    // Replacing a link would cut it; the file it names is replaced instead.
    if (LStat(fs, st) && S_ISLNK(st.st_mode)) {
        if (char* target = ::realpath(fs.c_str(), nullptr)) {
            fs = target;
            std::free(target);
        }
    }
    const bool exists = Stat(fs, st);
    if (exists && S_ISDIR(st.st_mode))
        throw FileError(EISDIR, std::string(path), "cannot write");
    RefuseReadOnly(fs, path, "cannot write");

    std::string temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = TemporaryName(FsDirPart(fs));
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        throw FileError(errno, std::string(path), "cannot write");

    int error = WriteAll(fd, bytes);
    if (error == 0 && exists) {
        // The replacement takes over owner and permissions; only the superuser can give a
        // file away, so a refused owner change is no error.
        (void)!::fchown(fd, st.st_uid, st.st_gid);
        if (::fchmod(fd, st.st_mode & 07777) != 0)
            error = errno;
    }
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(temporary.c_str(), fs.c_str()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        throw FileError(error, std::string(path), "cannot write");
    }
}

void AppendTextLine(std::string_view line, std::string_view path)
{
    const std::string fs = ToFs(path);
    RefuseReadOnly(fs, path, "cannot append to");
    const int fd = ::open(fs.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0)
        throw FileError(errno, std::string(path), "cannot append to");
    std::string bytes(line);
    bytes += "\r\n";
    int error = WriteAll(fd, bytes);
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0)
        throw FileError(error, std::string(path), "cannot append to");
}

int ForceFolders(std::string_view path)
{
    const std::string fs = ToFs(RemoveBackslash(path));
    if (fs.empty())
        return kFileOk;
    // Each level in turn; a level that already exists fails harmlessly, and the final test
    // decides.
    for (auto slash = fs.find('/', 1); slash != std::string::npos; slash = fs.find('/', slash + 1))
        ::mkdir(fs.substr(0, slash).c_str(), 0777);
    ::mkdir(fs.c_str(), 0777);
    return FolderExists(path) ? kFileOk : kFolderNotCreated;
}

bool FolderExists(std::string_view path)
{
    struct stat st;
    return !path.empty() && Stat(ToFs(AddBackslash(path)), st) && S_ISDIR(st.st_mode);
}

bool FileExists(std::string_view path)
{
    struct stat st;
    return !path.empty() && Stat(ToFs(path), st) && !S_ISDIR(st.st_mode);
}

int EnsureParentFolder(std::string_view filePath)
{
    const std::string folder = RemoveBackslash(ExtractDirPart(filePath));
    if (folder.empty())
        return kFileOk;
    struct stat st;
    if (LStat(ToFs(folder), st) && S_ISREG(st.st_mode))
        DeleteMatching(folder);
    if (FolderExists(folder))
        return kFileOk;
    return ForceFolders(folder);
}

bool SetReadOnly(std::string_view path, bool on)
{
    const std::string fs = ToFs(path);
    struct stat st;
    if (!Stat(fs, st))
        return false;
    const mode_t mode = st.st_mode & 07777;
    return ::chmod(fs.c_str(), on ? mode & ~kWriteBits : mode | S_IWUSR) == 0;
}

int DeleteFileRetry(std::string_view path)
{
    return DeleteFileRetryFs(ToFs(path));
}

int DeleteMatching(std::string_view pathOrPattern)
{
    const std::string pattern = ExtractNamePart(pathOrPattern);
    if (pattern.find('*') == std::string::npos)
        return DeleteFileRetry(pathOrPattern);
    const std::string fsFolder = ToFs(ExtractDirPart(pathOrPattern));
    int result = kFileOk;
    for (const auto& name : ReadFolder(fsFolder)) {
        struct stat st;
        const std::string fs = fsFolder + name;
        if (!MatchesPattern(pattern, FromFs(name)) || !LStat(fs, st) || S_ISDIR(st.st_mode))
            continue;
        result = DeleteFileRetryFs(fs);
    }
    return result;
}

bool CopyFileRetry(std::string_view source, std::string_view destination)
{
    const std::string fsSource = ToFs(source);
    const std::string fsDestination = ToFs(destination);
    struct stat sourceStat, st;
    if (!Stat(fsSource, sourceStat))
        return false;
    // Copying a file onto itself is refused rather than done through a temporary copy.
    if (Stat(fsDestination, st) && st.st_dev == sourceStat.st_dev && st.st_ino == sourceStat.st_ino)
        return false;
    constexpr int kAttempts = 10;
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        if (CopyOnce(fsSource, fsDestination))
            return true;
        if (attempt < kAttempts) {
            ProcessMessages();
            SleepMs(300);
        }
    }
    return false;
}

int CopyFileChecked(std::string_view source, std::string_view destination)
{
    return CopyFileRetry(source, destination) ? kFileOk : kFileNotDeleted;
}

int EmptyFolderTree(std::string_view folder)
{
    const std::string given = AddBackslash(folder);
    if (given.find_first_not_of('/') == std::string::npos)
        return kFolderRefused;
    const std::string root = ToFs(given);
    // Depth first without recursion: descend into the first sub-folder met, delete the files
    // on the way, and climb back up removing each folder once it is empty. Only real folders
    // are entered; links of any kind are deleted as entries.
    std::string current = root;
    for (;;) {
        std::string subFolder;
        for (const auto& name : ReadFolder(current)) {
            const std::string fs = current + name;
            struct stat st;
            if (!LStat(fs, st))
                continue;
            if (S_ISDIR(st.st_mode)) {
                subFolder = fs + "/";
                break;
            }
            if (const int result = DeleteFileRetryFs(fs); result != kFileOk)
                return result;
        }
        if (!subFolder.empty()) {
            current = subFolder;
            continue;
        }
        if (current == root)
            return kFileOk;
        const std::string parent = FsParentFolder(current);
        if (IsWorkingFolder(current))
            (void)::chdir(parent.c_str());
        if (::rmdir(current.c_str()) != 0)
            return kFolderNotRemoved;
        current = parent;
    }
}

int RemoveFolderTree(std::string_view folder)
{
    if (const int result = EmptyFolderTree(folder); result != kFileOk)
        return result;
    return ::rmdir(ToFs(RemoveBackslash(folder)).c_str()) == 0 ? kFileOk : errno;
}

void ListFolderFiles(std::string_view folder, std::vector<std::string>& list)
{
    list.clear();
    const std::string prefix = AddBackslash(folder);
    const std::string fsFolder = ToFs(prefix);
    for (const auto& name : ReadFolder(fsFolder)) {
        struct stat st;
        if (!IsHiddenName(name.c_str()) && Stat(fsFolder + name, st) && S_ISREG(st.st_mode))
            list.push_back(prefix + FromFs(name));
    }
}

void ListTree(std::string_view root, std::vector<std::string>& list)
{
    list.clear();
    const std::string prefix = AddBackslash(root);
    WalkTree(ToFs(prefix), prefix, root, list);
    std::vector<std::pair<std::string, std::string>> keyed;
    keyed.reserve(list.size());
    for (auto& line : list)
        keyed.emplace_back(LowerCase(line), std::move(line));
    std::sort(keyed.begin(), keyed.end());
    list.clear();
    for (auto& [key, line] : keyed)
        list.push_back(std::move(line));
}

DateTime GetFileDateTime(std::string_view path)
{
    struct stat st;
    if (!Stat(ToFs(path), st))
        return DateTime{};
    return FromTimeT(st.st_mtim.tv_sec, static_cast<int>(st.st_mtim.tv_nsec / 1000000));
}

bool SetFileDateTime(std::string_view path, const DateTime& value)
{
    const timespec times[2] = {{0, UTIME_OMIT},
                               {ToTimeT(value), static_cast<long>(value.millisecond) * 1000000}};
    return ::utimensat(AT_FDCWD, ToFs(path).c_str(), times, 0) == 0;
}

std::int64_t FileSizeOf(std::string_view path)
{
    const std::string pattern = ExtractNamePart(path);
    if (!HasWildcard(pattern)) {
        struct stat st;
        return Stat(ToFs(path), st) && S_ISREG(st.st_mode) ? st.st_size : -1;
    }
    const std::string fsFolder = ToFs(ExtractDirPart(path));
    for (const auto& name : ReadFolder(fsFolder)) {
        struct stat st;
        if (MatchesPattern(pattern, FromFs(name)) && Stat(fsFolder + name, st) &&
            S_ISREG(st.st_mode))
            return st.st_size;
    }
    return -1;
}

std::string TempFolder()
{
    const char* folder = std::getenv("TMPDIR");
    return AddBackslash(FromFs(folder && *folder ? folder : "/tmp"));
}

#include "common/archive/zipctrl.h"

#include "common/dbcs.h"
#include "common/eucsjis.h"
#include "common/fileio.h"
#include "common/strctrl.h"

#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Inside this file "fs" names are the UTF-8 file names of the system; code page 932 path
// texts are converted once at the entrance with the reversible conversion, the same the file
// module uses, so both name the same files.

namespace {

std::string ToFs(std::string_view cp932)
{
    return ShiftJisToUtf8Reversible(cp932);
}

struct ArchiveCloser
{
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ArchivePtr = std::unique_ptr<zip_t, ArchiveCloser>;

struct EntryCloser
{
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using EntryPtr = std::unique_ptr<zip_file_t, EntryCloser>;

// ---- Unpacking ----

// What one entry of the archive becomes.
struct PlannedEntry
{
    zip_uint64_t index;
    std::string fsName; // file name in the destination
    bool hasTime;
    time_t time;
};

bool HasNonAscii(std::string_view text)
{
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// The stored name as code page 932 text. Names are code page 932 bytes unless the entry says
// it holds UTF-8 (the general-purpose flag, or Info-ZIP's Unicode path field, which libzip
// puts in place of the name). libzip's strict reading converts every other non-ASCII name
// from code page 437, so the raw and strict forms agree exactly for the UTF-8 ones.
std::string StoredName(zip_t* archive, zip_uint64_t index)
{
    const char* raw = zip_get_name(archive, index, ZIP_FL_ENC_RAW);
    if (!raw)
        return {};
    std::string name(raw);
    if (HasNonAscii(name)) {
        const char* strict = zip_get_name(archive, index, ZIP_FL_ENC_STRICT);
        if (strict && name == strict)
            return Utf8ToShiftJisReversible(name);
    }
    return name;
}

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

// The part of a code page 932 name after its last "/" or "\". A 0x5C that is the trail byte of
// a double-byte character ("ソ" is 0x83 0x5C) is part of that character, not a separator.
std::string_view NamePart(std::string_view name)
{
    std::size_t start = 0;
    for (std::size_t i = 0; i < name.size();) {
        const std::size_t length = cp932::CharLength(name, i);
        i += length;
        if (length == 1 && IsSeparator(name[i - 1]))
            start = i;
    }
    return name.substr(start);
}

// Folder entries end with a separator; some archivers mark them only in the attributes (the
// Unix mode in the high half, the MS-DOS attributes in the low byte, which Unix archivers fill
// too). Links are skipped as well: flat extraction has no place for them and a link could
// only point away.
bool IsFolderOrLink(zip_t* archive, zip_uint64_t index, std::string_view name)
{
    if (NamePart(name).empty() && !name.empty())
        return true;
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
        return false;
    if (system == ZIP_OPSYS_UNIX) {
        const mode_t mode = attributes >> 16;
        if (S_ISDIR(mode) || S_ISLNK(mode))
            return true;
    }
    constexpr zip_uint32_t kDosFolder = 0x10;
    const bool dosAttributes = system == ZIP_OPSYS_DOS || system == ZIP_OPSYS_WINDOWS_NTFS ||
                               system == ZIP_OPSYS_VFAT || system == ZIP_OPSYS_UNIX;
    return dosAttributes && (attributes & kDosFolder) != 0;
}

// The file name an entry is unpacked to, empty when it is skipped.
std::string FlatFsName(zip_t* archive, zip_uint64_t index)
{
    const std::string name = StoredName(archive, index);
    if (IsFolderOrLink(archive, index, name))
        return {};
    const std::string_view part = NamePart(name);
    if (part.empty() || part == "." || part == "..")
        return {};
    std::string fsName = ToFs(part);
    // The conversion never makes a "/" from anything but "/", which NamePart has removed;
    // checked again here because this name decides where bytes are written.
    if (fsName.find('/') != std::string::npos)
        return {};
    return fsName;
}

int OpenError(zip_t* archive)
{
    switch (zip_error_code_zip(zip_get_error(archive))) {
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
        return kArchiveWrongPassword;
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_COMPNOTSUPP:
        return kArchiveUnsupported;
    default:
        return kArchiveDamaged;
    }
}

// A new file beside the target with a hidden name of its own. O_EXCL also refuses a link
// planted under that name, so the bytes never go anywhere but into the destination folder.
int CreateWorkFile(const std::string& fsFolder, std::string& path)
{
    thread_local std::mt19937_64 random{std::random_device{}()};
    static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    for (int attempt = 0; attempt < 100; ++attempt) {
        path = fsFolder + ".corvella-unzip-";
        for (int i = 0; i < 10; ++i)
            path += kDigits[random() % 36];
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool WriteAll(int fd, const char* bytes, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

class EntryWriter
{
public:
    EntryWriter(zip_t* archive, const std::string& fsFolder, const ArchiveLimits& limits,
                std::uint64_t& total)
        : archive_(archive), fsFolder_(fsFolder), limits_(limits), total_(total)
    {}

    // Unpacks one entry to its work file and renames that over the target.
    int Write(const PlannedEntry& entry)
    {
        EntryPtr file(zip_fopen_index(archive_, entry.index, 0));
        if (!file)
            return OpenError(archive_);
        std::string workPath;
        const int fd = CreateWorkFile(fsFolder_, workPath);
        if (fd < 0)
            return kArchiveCannotWrite;
        int result = Copy(file.get(), fd);
        if (result == kArchiveOk && entry.hasTime) {
            const timespec times[2] = {{0, UTIME_OMIT}, {entry.time, 0}};
            ::futimens(fd, times);
        }
        if (result == kArchiveOk && ::fsync(fd) != 0)
            result = kArchiveCannotWrite;
        if (::close(fd) != 0 && result == kArchiveOk)
            result = kArchiveCannotWrite;
        // rename replaces a link of the target's name rather than writing through it.
        if (result == kArchiveOk &&
            ::rename(workPath.c_str(), (fsFolder_ + entry.fsName).c_str()) != 0)
            result = kArchiveCannotWrite;
        if (result != kArchiveOk)
            ::unlink(workPath.c_str());
        return result;
    }

private:
    int Copy(zip_file_t* file, int fd)
    {
        std::uint64_t written = 0;
        std::vector<char> buffer(1 << 16);
        for (;;) {
            // libzip checks the CRC when the data ends, so the last read reports a mismatch.
            const zip_int64_t got = zip_fread(file, buffer.data(), buffer.size());
            if (got < 0)
                return zip_error_code_zip(zip_file_get_error(file)) == ZIP_ER_WRONGPASSWD
                           ? kArchiveWrongPassword
                           : kArchiveDamaged;
            if (got == 0)
                return kArchiveOk;
            const auto size = static_cast<std::uint64_t>(got);
            written += size;
            total_ += size;
            // The declared sizes were checked already; the data may still say otherwise.
            if (written > limits_.maxEntryBytes || total_ > limits_.maxTotalBytes)
                return kArchiveTooLarge;
            if (!WriteAll(fd, buffer.data(), static_cast<std::size_t>(size)))
                return kArchiveCannotWrite;
        }
    }

    zip_t* archive_;
    const std::string& fsFolder_;
    const ArchiveLimits& limits_;
    std::uint64_t& total_;
};

} // namespace

int ExtractArchive(std::string_view archivePath, std::string_view destinationFolder,
                   std::string_view password, const ArchiveLimits& limits)
{
    int error = 0;
    ArchivePtr archive(zip_open(ToFs(archivePath).c_str(), ZIP_RDONLY, &error));
    if (!archive)
        return kArchiveUnreadable;
    if (!password.empty())
        zip_set_default_password(archive.get(), std::string(password).c_str());

    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    if (count < 0)
        return kArchiveUnreadable;
    if (static_cast<std::uint64_t>(count) > limits.maxEntries)
        return kArchiveTooLarge;

    // The whole plan, and the sizes the archive declares, before anything is written.
    std::vector<PlannedEntry> plan;
    std::uint64_t declaredTotal = 0;
    for (zip_uint64_t index = 0; index < static_cast<zip_uint64_t>(count); ++index) {
        std::string fsName = FlatFsName(archive.get(), index);
        if (fsName.empty())
            continue;
        zip_stat_t st;
        if (zip_stat_index(archive.get(), index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
            return kArchiveDamaged;
        if (st.size > limits.maxEntryBytes)
            return kArchiveTooLarge;
        declaredTotal += st.size;
        if (declaredTotal > limits.maxTotalBytes)
            return kArchiveTooLarge;
        const bool hasTime = (st.valid & ZIP_STAT_MTIME) != 0;
        plan.push_back({index, std::move(fsName), hasTime, hasTime ? st.mtime : 0});
    }

    const std::string destination = RemoveBackslash(destinationFolder);
    if (!FolderExists(destination) && (destination.empty() || ForceFolders(destination) != kFileOk))
        return kArchiveCannotWrite;
    const std::string fsFolder = ToFs(AddBackslash(destination));

    std::uint64_t total = 0;
    EntryWriter writer(archive.get(), fsFolder, limits, total);
    for (const PlannedEntry& entry : plan) {
        if (const int result = writer.Write(entry); result != kArchiveOk)
            return result;
    }
    return kArchiveOk;
}

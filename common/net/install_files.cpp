/*
 * Asks Linux for the running program's path and for file identity and permission bits, converting
 * between code page 932 paths and the system's UTF-8 names.
 */
#include "common/net/install_files.h"

#include "common/eucsjis.h"

#include <climits>

#include <sys/stat.h>
#include <unistd.h>

std::string RunningProgramPath()
{
    char buffer[PATH_MAX];
    // readlink adds no terminator, so the text is built from n.
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return {};
    return Utf8ToShiftJisReversible(std::string_view(buffer, static_cast<std::size_t>(n)));
}

// Compares device and inode, so two links to one file match.
bool IsSameFile(std::string_view a, std::string_view b)
{
    struct stat sa, sb;
    return !a.empty() && !b.empty() && ::stat(ShiftJisToUtf8Reversible(a).c_str(), &sa) == 0 &&
           ::stat(ShiftJisToUtf8Reversible(b).c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

int RegularFileMode(std::string_view path)
{
    struct stat st;
    if (::stat(ShiftJisToUtf8Reversible(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return -1;
    return static_cast<int>(st.st_mode & 07777);
}

bool SetFileMode(std::string_view path, int mode)
{
    return ::chmod(ShiftJisToUtf8Reversible(path).c_str(), static_cast<mode_t>(mode)) == 0;
}

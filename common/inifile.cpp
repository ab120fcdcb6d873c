#include "common/inifile.h"

#include "common/eucsjis.h"
#include "common/strctrl.h"

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string_view Trim(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool SameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && UpperCase(a) == UpperCase(b);
}

enum class LineKind { Blank, Comment, Section, Entry };

// One line of the file: where it lies (without its line end) and what it says.
struct IniLine
{
    std::size_t begin = 0;
    std::size_t end = 0;  // past the last byte before the line end
    std::size_t next = 0; // start of the next line
    LineKind kind = LineKind::Blank;
    std::string_view name;  // section name or key, trimmed
    std::string_view value; // value of an entry, trimmed
};

std::vector<IniLine> ParseLines(std::string_view content)
{
    std::vector<IniLine> lines;
    for (std::size_t begin = 0; begin < content.size();) {
        IniLine line;
        line.begin = begin;
        const std::size_t newline = content.find('\n', begin);
        line.next = newline == std::string_view::npos ? content.size() : newline + 1;
        line.end = newline == std::string_view::npos ? content.size() : newline;
        if (line.end > begin && content[line.end - 1] == '\r')
            --line.end;
        const std::string_view text = Trim(content.substr(begin, line.end - begin));
        if (text.empty()) {
            line.kind = LineKind::Blank;
        } else if (text[0] == ';') {
            line.kind = LineKind::Comment;
        } else if (text[0] == '[') {
            line.kind = LineKind::Section;
            const std::size_t close = text.find(']');
            line.name = Trim(text.substr(1, close == std::string_view::npos ? close : close - 1));
        } else {
            // "=" is never part of a double-byte character. A line without "=" is a key
            // without a value.
            line.kind = LineKind::Entry;
            const std::size_t equals = text.find('=');
            line.name = Trim(text.substr(0, equals));
            if (equals != std::string_view::npos)
                line.value = Trim(text.substr(equals + 1));
        }
        lines.push_back(line);
        begin = line.next;
    }
    return lines;
}

// The lines [first, last) of the first section of that name (first is its header), or
// nullopt.
struct SectionRange
{
    std::size_t header = 0;
    std::size_t end = 0;
};

std::optional<SectionRange> FindSection(const std::vector<IniLine>& lines, std::string_view name)
{
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].kind != LineKind::Section || !SameName(lines[i].name, name))
            continue;
        std::size_t end = i + 1;
        while (end < lines.size() && lines[end].kind != LineKind::Section)
            ++end;
        return SectionRange{i, end};
    }
    return std::nullopt;
}

std::optional<std::size_t> FindKey(const std::vector<IniLine>& lines, SectionRange section,
                                   std::string_view key)
{
    for (std::size_t i = section.header + 1; i < section.end; ++i)
        if (lines[i].kind == LineKind::Entry && SameName(lines[i].name, key))
            return i;
    return std::nullopt;
}

std::optional<std::string> ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Writes content to a new file beside target, flushes it to the disk and renames it over
// target. An existing target keeps its permission bits.
bool ReplaceFile(const fs::path& target, std::string_view content)
{
    static std::atomic<unsigned> counter{0};
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    fs::path temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = folder / ("." + target.filename().string() + "." + std::to_string(::getpid()) +
                              "." + std::to_string(counter++) + ".tmp");
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;
    struct stat existing;
    if (::stat(target.c_str(), &existing) == 0)
        ::fchmod(fd, existing.st_mode & 07777);
    const bool written = WriteAll(fd, content) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    // Make the rename itself durable; a failure here leaves a complete file either way.
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return true;
}

std::string_view Unquoted(std::string_view value)
{
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

} // namespace

std::string IniReadText(std::string_view section, std::string_view key, std::string_view file)
{
    if (section.empty() || key.empty() || file.empty())
        return {};
    const std::optional<std::string> content = ReadFile(fs::path(ShiftJisToUtf8Reversible(file)));
    if (!content)
        return {};
    const std::vector<IniLine> lines = ParseLines(*content);
    const std::optional<SectionRange> range = FindSection(lines, section);
    if (!range)
        return {};
    const std::optional<std::size_t> entry = FindKey(lines, *range, key);
    if (!entry)
        return {};
    // The profile lookup runs with the default value "ERROR", and that result reads as empty.
    const std::string_view value = Unquoted(lines[*entry].value);
    return value == "ERROR" ? std::string() : std::string(value);
}

bool IniWriteText(std::string_view section, std::string_view key, std::string_view file,
                  std::string_view value)
{
    if (section.empty() || key.empty() || file.empty())
        return true;
    const fs::path path(ShiftJisToUtf8Reversible(file));
    const std::string content = ReadFile(path).value_or(std::string());
    const std::vector<IniLine> lines = ParseLines(content);
    const std::string_view newline = "\r\n";

    std::string updated;
    updated.reserve(content.size() + section.size() + key.size() + value.size() + 8);
    const std::optional<SectionRange> range = FindSection(lines, section);
    const std::optional<std::size_t> entry =
        range ? FindKey(lines, *range, key) : std::optional<std::size_t>();
    if (entry) {
        // Replace the key's line, keeping the key as it is spelt there and its line end.
        const IniLine& line = lines[*entry];
        updated.append(content, 0, line.begin);
        updated.append(line.name);
        updated += '=';
        updated += value;
        updated.append(content, line.end);
    } else if (range) {
        // Insert after the last line of the section that is not blank.
        std::size_t last = range->end - 1;
        while (last > range->header && lines[last].kind == LineKind::Blank)
            --last;
        const IniLine& after = lines[last];
        updated.append(content, 0, after.next);
        if (after.next == after.end)
            updated += newline; // the file ended without a line end
        updated.append(key);
        updated += '=';
        updated += value;
        updated += newline;
        updated.append(content, after.next);
    } else {
        updated = content;
        if (!updated.empty() && updated.back() != '\n')
            updated += newline;
        updated += '[';
        updated += section;
        updated += ']';
        updated += newline;
        updated += key;
        updated += '=';
        updated += value;
        updated += newline;
    }
    return ReplaceFile(path, updated);
}

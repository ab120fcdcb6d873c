#include "common/strctrl.h"

#include "common/dbcs.h"

#include <algorithm>

namespace {

using cp932::CharLength;

std::string_view Piece(std::string_view text, int from, int to)
{
    // Bytes from..to (1-based, inclusive); empty when to < from.
    if (to < from)
        return {};
    return text.substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(to - from + 1));
}

// Changes the case of the single-byte ASCII letters; shift is +32 for lower, -32 for upper.
std::string ChangeCase(std::string_view text, char first, char last, int shift)
{
    std::string result(text);
    for (std::size_t i = 0; i < result.size();) {
        const std::size_t length = CharLength(text, i);
        if (length == 1 && result[i] >= first && result[i] <= last)
            result[i] = static_cast<char>(result[i] + shift);
        i += length;
    }
    return result;
}

// The index of the last "/" of path, or npos.
std::size_t LastSlash(std::string_view path)
{
    return path.rfind('/');
}

std::string Extension(std::string_view path)
{
    const std::string_view name = path.substr(LastSlash(path) + 1);
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string() : std::string(name.substr(dot + 1));
}

} // namespace

int PosFrom(int start, std::string_view text, std::string_view sub)
{
    const std::size_t n = text.size();
    if (sub.empty() || start < 1 || static_cast<std::size_t>(start) > n)
        return 0;
    std::size_t from = static_cast<std::size_t>(start - 1);
    const auto first = static_cast<unsigned char>(sub[0]);
    if (!cp932::IsTrailByte(first)) {
        // A byte that can never be a trail byte starts a character wherever it stands.
        const std::size_t at = text.find(sub, from);
        return at == std::string_view::npos ? 0 : static_cast<int>(at + 1);
    }
    // Search on the character boundaries seen from the search start; a match that the whole
    // text shows on a trail byte (possible when the start itself was a trail byte) is
    // skipped and the search starts again one byte after it.
    std::size_t whole = 0; // a character boundary of the whole text, never past the match
    while (from < n) {
        std::size_t at = from;
        while (at < n && text.compare(at, sub.size(), sub) != 0)
            at += CharLength(text, at);
        if (at >= n)
            return 0;
        while (whole + CharLength(text, whole) <= at)
            whole += CharLength(text, whole);
        if (whole == at)
            return static_cast<int>(at + 1);
        from = at + 1;
    }
    return 0;
}

std::string LeftStr(std::string_view text, int n)
{
    if (n <= 0)
        return {};
    return std::string(text.substr(0, static_cast<std::size_t>(n)));
}

std::string RightStr(std::string_view text, int n)
{
    if (n <= 0)
        return {};
    const std::size_t count = std::min(text.size(), static_cast<std::size_t>(n));
    return std::string(text.substr(text.size() - count));
}

std::string MidStr(std::string_view text, int from, int n)
{
    from = std::max(from, 1);
    if (n <= 0 || static_cast<std::size_t>(from) > text.size())
        return {};
    return std::string(
        text.substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(n)));
}

std::string Spaces(int n)
{
    return std::string(static_cast<std::size_t>(std::max(n, 0)), ' ');
}

std::string UpperCase(std::string_view text)
{
    return ChangeCase(text, 'a', 'z', 'A' - 'a');
}

std::string LowerCase(std::string_view text)
{
    return ChangeCase(text, 'A', 'Z', 'a' - 'A');
}

std::string ReplaceText(std::string_view text, std::string_view from, std::string_view to,
                        bool ignoreCase)
{
    if (from.empty())
        return std::string(text);
    // Case folding keeps every byte where it is, so positions in the folded texts are
    // positions in the originals.
    const std::string foldedText = ignoreCase ? UpperCase(text) : std::string();
    const std::string foldedFrom = ignoreCase ? UpperCase(from) : std::string();
    const std::string_view haystack = ignoreCase ? std::string_view(foldedText) : text;
    const std::string_view needle = ignoreCase ? std::string_view(foldedFrom) : from;
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (haystack.compare(i, needle.size(), needle) == 0) {
            result += to;
            i += needle.size();
        } else {
            const std::size_t length = CharLength(text, i);
            result += text.substr(i, length);
            i += length;
        }
    }
    return result;
}

std::string ValueOfLine(std::string_view line)
{
    const std::size_t equals = line.find('=');
    return std::string(equals == std::string_view::npos ? line : line.substr(equals + 1));
}

std::string NameOfLine(std::string_view line)
{
    const std::size_t equals = line.find('=');
    return equals == std::string_view::npos ? std::string() : std::string(line.substr(0, equals));
}

std::string ValueOfLine(const std::vector<std::string>& lines, int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= lines.size())
        return {};
    return ValueOfLine(lines[static_cast<std::size_t>(index)]);
}

std::string NameOfLine(const std::vector<std::string>& lines, int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= lines.size())
        return {};
    return NameOfLine(lines[static_cast<std::size_t>(index)]);
}

std::string NextField(std::string_view line, std::string_view separator, int& pos)
{
    const int n = static_cast<int>(line.size());
    if (pos > n)
        return {};
    pos = std::max(pos, 1);
    const auto byte = [line](int at) { return line[static_cast<std::size_t>(at - 1)]; };
    const auto isSeparator = [&](int at) { return !separator.empty() && byte(at) == separator[0]; };

    if (byte(pos) != '"') {
        const int q = PosFrom(pos, line, separator);
        const int start = pos;
        if (q == 0) {
            pos = n + 1;
            return std::string(Piece(line, start, n));
        }
        pos = q + 1;
        return std::string(Piece(line, start, q - 1));
    }

    // A quoted field.
    const int p0 = pos + 1;
    pos = p0;
    if (p0 < n && isSeparator(p0)) {
        // A field that begins with the separator: it runs to a quote pair that ends the line.
        const int b = PosFrom(p0, line, "\"\"");
        if (b > 0 && b + 1 == n) {
            pos = b + 2;
            return std::string(Piece(line, p0, b));
        }
    }
    // k counts the quotes met that are not followed by the separator, less those that pair
    // up with a closing candidate; the field closes at a quote + separator that is not
    // balanced by earlier quotes.
    int k = 0;
    int searchFrom = p0;
    while (true) {
        const int q = PosFrom(searchFrom, line, "\"");
        if (q == 0 || q == n) {
            pos = n + 1;
            return std::string(Piece(line, p0, byte(n) == '"' ? n - 1 : n));
        }
        if (!isSeparator(q + 1)) {
            ++k;
            searchFrom = q + 1;
            continue;
        }
        if (k <= 0) {
            pos = q + 2;
            return std::string(Piece(line, p0, q - 1));
        }
        --k;
        for (int i = q - 1; i >= 1 && byte(i) == '"'; --i)
            k -= 2;
        if (k < 0) {
            pos = q + 2;
            return std::string(Piece(line, p0, q - 1));
        }
        searchFrom = q + 2;
    }
}

int SplitFields(std::string_view line, int maxCount, int startIndex, std::string_view separator,
                std::vector<std::string>& fields)
{
    const bool limited = maxCount > 0;
    const int n = static_cast<int>(line.size());
    std::size_t index = static_cast<std::size_t>(std::max(startIndex, 0));
    bool trailing = !separator.empty() && line.ends_with(separator);
    int pos = 1;
    int count = 0;
    while (!limited || count < maxCount) {
        std::string field;
        if (pos > n) {
            if (!trailing)
                break;
            trailing = false;
        } else {
            field = NextField(line, separator, pos);
        }
        fields.resize(index + 1);
        fields[index] = std::move(field);
        ++index;
        ++count;
    }
    if (limited && count < maxCount) {
        const std::size_t end = static_cast<std::size_t>(std::max(startIndex, 0) + maxCount);
        if (fields.size() < end)
            fields.resize(end);
        for (; index < end; ++index)
            fields[index].clear();
    }
    return count;
}

std::string GetField(std::string_view line, std::string_view separator, int n)
{
    std::string field;
    int pos = 1;
    for (int i = 0; i < n; ++i)
        field = NextField(line, separator, pos);
    return field;
}

std::string QuoteIfComma(std::string_view text)
{
    if (text.find(',') == std::string_view::npos)
        return std::string(text);
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '"';
    quoted += text;
    quoted += '"';
    return quoted;
}

std::string AppendField(std::string_view line, std::string_view value, std::string_view separator,
                        bool append)
{
    std::string field = separator == "," ? QuoteIfComma(value) : std::string(value);
    if (!field.empty() && cp932::ByteKindAt(field, field.size() - 1) == cp932::ByteKind::Lead)
        field.pop_back();
    if (!append)
        return field;
    std::string result;
    result.reserve(line.size() + separator.size() + field.size());
    result += line;
    result += separator;
    result += field;
    return result;
}

void LineBuffer::Init(int capacity, char separator)
{
    data_.clear();
    capacity_ = capacity > 0 ? static_cast<std::size_t>(capacity) : 4096;
    data_.reserve(capacity_);
    separator_ = separator;
}

void LineBuffer::Reserve(std::size_t more)
{
    if (data_.size() + more <= capacity_)
        return;
    capacity_ = capacity_ * 2 + more;
    data_.reserve(capacity_);
}

void LineBuffer::Append(std::string_view text)
{
    if (!separated()) {
        Reserve(text.size());
        data_ += text;
        return;
    }
    const bool quote = separator_ == ',' && text.find(',') != std::string_view::npos &&
                       !(text.front() == '"' && text.back() == '"');
    Reserve(text.size() + (quote ? 3 : 1));
    if (quote)
        data_ += '"';
    data_ += text;
    if (quote)
        data_ += '"';
    data_ += separator_;
}

void LineBuffer::AppendLine(std::string_view text)
{
    Append(text);
    Reserve(2);
    data_ += "\r\n";
}

std::string LineBuffer::Finish()
{
    std::string result = std::move(data_);
    if (separated() && !result.empty())
        result.pop_back();
    data_ = std::string();
    capacity_ = 0;
    return result;
}

std::string AddBackslash(std::string_view path)
{
    std::string result(path);
    if (!result.empty() && result.back() != '/')
        result += '/';
    return result;
}

std::string RemoveBackslash(std::string_view path)
{
    if (!path.empty() && path.back() == '/')
        path.remove_suffix(1);
    return std::string(path);
}

std::string ExtractDirPart(std::string_view path)
{
    const std::size_t slash = LastSlash(path);
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::string ExtractNamePart(std::string_view path)
{
    return std::string(path.substr(LastSlash(path) + 1));
}

std::string ExtUpper(std::string_view path)
{
    return UpperCase(Extension(path));
}

std::string ExtLower(std::string_view path)
{
    return LowerCase(Extension(path));
}

std::string StripPrefixNoCase(std::string_view text, std::string_view prefix)
{
    if (!UpperCase(text).starts_with(UpperCase(prefix)))
        return std::string(text);
    return std::string(text.substr(prefix.size()));
}

std::string TrimBlanks(std::string_view text)
{
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

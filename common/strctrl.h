#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Text operations on code page 932 byte strings (module strctrl): positions, case, fields of
// separated lines, a line buffer, and path texts. Positions count bytes from 1; lengths
// count bytes. Searches never match at the second byte of a double-byte character.

// ---- Positions and pieces ----

// The first occurrence of sub at or after position start that does not begin on a trail
// byte; 0 when there is none, when sub is empty, or when start lies outside the text.
int PosFrom(int start, std::string_view text, std::string_view sub);

// The first / last n bytes (fewer when the text is shorter; none for n <= 0).
std::string LeftStr(std::string_view text, int n);
std::string RightStr(std::string_view text, int n);
// n bytes from position from (a position before 1 counts as 1; none when from lies beyond
// the text or n <= 0).
std::string MidStr(std::string_view text, int from, int n);
// n blanks (none for n <= 0).
std::string Spaces(int n);

// Case change of the ASCII letters; double-byte characters (whose second byte may look like
// a letter) and half-width katakana stay as they are.
std::string UpperCase(std::string_view text);
std::string LowerCase(std::string_view text);

// Replaces every occurrence of from, searching on character boundaries from the start and
// going on after each replacement; with ignoreCase the ASCII letters match either case.
// An empty from changes nothing.
std::string ReplaceText(std::string_view text, std::string_view from, std::string_view to,
                        bool ignoreCase = false);

// For a line name=value: the part after the first "=" (the whole line when it has none),
// and the part before it (empty when it has none). The list forms take line index of lines
// (from 0) and give empty text for an index outside the list.
std::string ValueOfLine(std::string_view line);
std::string NameOfLine(std::string_view line);
std::string ValueOfLine(const std::vector<std::string>& lines, int index);
std::string NameOfLine(const std::vector<std::string>& lines, int index);

// text without the blanks and control characters at either end (a trimmed edit box).
std::string TrimBlanks(std::string_view text);

// ---- Separated lines ----

// Reads the field that starts at position pos and moves pos past it and its separator. A
// field that starts with a double quote is a quoted field: it ends at a quote followed by
// the separator, counting quote pairs inside it; its quotes inside are kept as they stand.
// Only the first byte of a longer separator is stepped over. pos beyond the line gives an
// empty field and leaves pos alone.
std::string NextField(std::string_view line, std::string_view separator, int& pos);

// Splits line into fields[startIndex], fields[startIndex + 1], ... and returns the number
// read. A line that ends with the separator has one more, empty, field; an empty line reads
// none and leaves fields as it was. maxCount <= 0 means no limit; with a limit, the slots up
// to startIndex + maxCount - 1 that got no field are set to empty text. Reading sets the
// size of fields to just past the last field read, so callers clear it before splitting.
int SplitFields(std::string_view line, int maxCount, int startIndex, std::string_view separator,
                std::vector<std::string>& fields);

// The n-th field of line (n counts from 1); empty for n <= 0 or beyond the last field.
std::string GetField(std::string_view line, std::string_view separator, int n);

// text wrapped in double quotes when it contains ",".
std::string QuoteIfComma(std::string_view text);

// Adds value as a field: quoted when it contains "," and the separator is ","; a cut
// double-byte character at its end (a last byte that is a lead byte) is dropped. With append
// the result is line + separator + value, otherwise value alone.
std::string AppendField(std::string_view line, std::string_view value, std::string_view separator,
                        bool append);

// Collects text pieces without repeated reallocation (server replies, header blocks, lines
// of fields). In plain mode (separator 0) pieces are copied as they are; in separated mode
// each piece is followed by the separator, and with "," a piece that contains "," is
// quoted unless it already begins and ends with a double quote.
class LineBuffer
{
public:
    // Empties the buffer and reserves capacity bytes (4096 when capacity <= 0).
    void Init(int capacity = 0, char separator = '\0');
    void Append(std::string_view text);
    // Appends text as Append does, then the line end "\r\n".
    void AppendLine(std::string_view text);
    // Hands out the collected bytes, less the last separator in separated mode, and leaves
    // the buffer empty with no capacity.
    std::string Finish();

    std::size_t length() const { return data_.size(); }
    std::size_t capacity() const { return capacity_; }
    char separator() const { return separator_; }
    bool separated() const { return separator_ != '\0'; }

private:
    void Reserve(std::size_t more);

    std::string data_;
    std::size_t capacity_ = 0;
    char separator_ = '\0';
};

// ---- Path texts ----
// "/" separates folders on this platform; it is never part of a double-byte character.

// path with a trailing "/" (empty stays empty).
std::string AddBackslash(std::string_view path);
// path less one trailing "/".
std::string RemoveBackslash(std::string_view path);
// Everything up to and including the last "/" (empty when there is none).
std::string ExtractDirPart(std::string_view path);
// Everything after the last "/" (the whole path when there is none).
std::string ExtractNamePart(std::string_view path);
// The extension of the name part (after its last "."), without the dot, upper / lower case;
// empty when the name has no ".".
std::string ExtUpper(std::string_view path);
std::string ExtLower(std::string_view path);
// text less its first prefix.size() bytes when it begins with prefix in either case of the
// ASCII letters; otherwise text unchanged.
std::string StripPrefixNoCase(std::string_view text, std::string_view prefix);

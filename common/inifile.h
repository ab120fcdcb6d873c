#pragma once

#include <string>
#include <string_view>

// Settings files in the Windows INI form, code page 932: "[section]" lines and "key=value"
// lines below them, read and written as the Windows profile functions do. Section and key
// names compare without regard to the case of ASCII letters; blanks and tabs around names
// and values do not count; the first section and the first key of a name are the ones used.
// Lines starting with ";" are comments. The file name is code page 932 text.

// The value of key in section, without a pair of quotes (" or ') around it; empty text when
// section, key or file name is empty, when the file, section or key is missing, and when the
// stored value is "ERROR".
std::string IniReadText(std::string_view section, std::string_view key, std::string_view file);

// Sets key in section to value and writes the file at once, leaving every other line as it
// was: an existing key line is replaced, a new key goes after the last line of its section,
// a new section goes at the end; new lines end with "\r\n". The whole file is written to a
// temporary file in the same folder and renamed over the old one, so a crash leaves either
// the old or the new file. Does nothing when section, key or file name is empty; false when
// the file could not be written.
bool IniWriteText(std::string_view section, std::string_view key, std::string_view file,
                  std::string_view value);

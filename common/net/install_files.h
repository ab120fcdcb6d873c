#pragma once

// What the updater needs to know about the files of an installation beyond the file module:
// the running program, whether two paths name one file, and permission bits. Paths are code
// page 932 text in the file module's reversible form.

#include <string>
#include <string_view>

// The executable of this process; empty when it cannot be read.
std::string RunningProgramPath();

// Whether both paths name the same existing file (a link to it counts as the file).
bool IsSameFile(std::string_view a, std::string_view b);

// The permission bits (with set-ID bits) of an existing regular file, or -1.
int RegularFileMode(std::string_view path);

// Sets the permission bits; false when the file cannot be changed.
bool SetFileMode(std::string_view path, int mode);

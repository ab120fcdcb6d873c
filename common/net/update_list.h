#pragma once

// The update list that the server sends for an application: one entry per file, each
// "path,flag=yyyymmddhhnn". The list decides which files below an installation folder get
// written, so the whole list is checked before anything is downloaded: a list from a
// captive portal, a broken server or a hostile one is refused as a whole.

#include "common/datetime.h"

#include <string>
#include <string_view>
#include <vector>

// One entry of the update list. Texts are code page 932.
struct UpdateEntry
{
    std::string path;      // relative, "/" between its parts, as the server names it
    bool flat = false;     // stored directly in the base folder as <name>.dat
    std::string timestamp; // yyyymmddhhnn, local time
    DateTime time;         // the timestamp as a date and time
};

// Reads one line "path,flag=yyyymmddhhnn". False for any other form: no "," before the "=",
// a time that is not 12 digits of a real date and time, or a path that is empty, absolute,
// holds "\" or has an empty, "." or ".." part. The flag marks a flat entry when it begins
// with "T" in either case.
bool ParseUpdateEntry(std::string_view line, UpdateEntry& entry);

// The file an entry is stored in: baseFolder (with a trailing "/") + the path for an ordinary
// entry; baseFolder + the path's name part with its extension changed to ".dat" for a flat
// entry.
std::string LocalFileOf(const UpdateEntry& entry, std::string_view baseFolder);

// Whether the path of an existing file names a program that should be executable when it is
// new: corvella, ramontica, corvella-sim and the companion program pelloria.
bool IsProgramFileName(std::string_view path);

// Checks the whole list and fills entries, in list order. False, with refusedLine set to the
// first line that fails, when a line does not parse, or when storing an entry would have to
// delete an existing file to make a folder, or would replace an existing folder.
bool CheckUpdateList(const std::vector<std::string>& lines, std::string_view baseFolder,
                     std::vector<UpdateEntry>& entries, std::string& refusedLine);

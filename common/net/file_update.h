#pragma once

// The file updater of the launcher, the main program and the companion game: fetches the
// update list of an application and downloads every file whose time differs from the
// list's. No windows: progress goes to a callback, which is also where a window processes
// its pending messages.

#include "common/net/httpctrl.h"

#include <functional>
#include <string>

// Called with the position and the maximum of a progress bar (0 .. number of entries): at
// the start, after each downloaded file, every 50 entries that needed no download, and at
// the end.
using UpdateProgress = std::function<void(int position, int maximum)>;

struct FileUpdateOptions
{
    std::string app;        // the application name sent to the server ("blackjack")
    std::string baseFolder; // the folder the entries are relative to; empty: the program's
    ServerRequest server;   // the server and how to reach it
    bool force = false;     // download every entry whatever its time
    std::string fileName;   // restricts the list to one file's entries; empty for all
    // The running program, which is never replaced (its entry is skipped); empty: this
    // process's own executable.
    std::string runningProgram;
    UpdateProgress progress;
};

// Result of a list that was fetched but does not hold a valid update list (a captive
// portal's page, a hostile entry): it counts as a list that could not be fetched.
inline constexpr int kUpdateListInvalid = kHttpInvalidServerResponse;
// Result of a failed download.
inline constexpr int kUpdateDownloadFailed = -2;

// Runs the update. updated tells whether any file was downloaded; message receives the
// failure text (code page 932), empty when there is none. Result: 0 success; a negative code
// from the server's status, or -2 for a failed download; a positive code when the list could
// not be fetched or was refused, with message "通信に失敗しました(<code>)".
//
// Every entry is checked before the first download. A due file is downloaded to a temporary
// file beside it and renamed over it only when the whole body arrived with status 200; its
// time is then set to the entry's time plus 10 seconds, so it is not due at the next run. A
// replaced file keeps its permission bits, less set-user-ID and set-group-ID; a new program
// file (corvella, ramontica, corvella-sim, pelloria) is made executable (0755).
int RunFileUpdate(const FileUpdateOptions& options, std::string& message, bool& updated);

#pragma once

// The file updater run from a window: the update goes on beside the window thread, which keeps
// painting, and its positions reach the window's progress bar.

#include "common/net/file_update.h"

#include <string>

class QProgressBar;

struct UpdateOutcome
{
    int result = 0;
    std::string message; // code page 932; empty when there is none
    bool updated = false;
    bool broke = false; // the update ended with an unexpected error; message holds its text
};

// Runs RunFileUpdate with options (their progress callback is replaced) and returns its
// outcome. An unexpected error inside the update comes back as broke, never as an exception.
UpdateOutcome RunFileUpdateWithProgress(FileUpdateOptions options, QProgressBar* bar);

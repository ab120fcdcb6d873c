#pragma once

// What a front end (the main window, the command line) gives an automatic run: messages to
// show, the run mode of the window, progress, a chance to let its event loop run, and the
// user's cancel. Every hook has a do-nothing default, so a host overrides only what it shows.

#include "engine/error_report.h"

#include <string>

class SimulationHost
{
public:
    virtual ~SimulationHost() = default;

    // A notice the user must read before the run goes on (code page 932).
    virtual void ShowMessage(const std::string& text) { (void)text; }
    // The window's run mode: the table and controls disabled, the cancel button enabled.
    virtual void EnterRunMode() {}
    virtual void LeaveRunMode() {}
    // The sound settings applied again after the engine state was reset (no music start).
    virtual void ReloadSoundSettings() {}
    // Whether the table shows every round (at most 1,000 rounds) or only the progress.
    virtual bool ShowsTable() const { return false; }
    // Progress of a run without the table: called about ten times a second, not every round.
    virtual void ShowProgress(int round, int total) { (void)round, (void)total; }
    // With the table: before a round (clear the last one) and after it (show it).
    virtual void ClearTableForRound() {}
    virtual void ShowRound() {}
    // The summary of the graph file is being written.
    virtual void ShowWritingSummary() {}
    // Lets the front end's event loop run (repaint, the cancel button).
    virtual void ProcessMessages() {}
    // Whether the user asked the run to stop since the last call; the request is taken.
    virtual bool TakeCancelRequest() { return false; }
    // Where the report of a run that failed unexpectedly goes (by default it stays on the
    // machine, with only the game dumped).
    virtual ErrorReporting ErrorReports() const { return {}; }
};

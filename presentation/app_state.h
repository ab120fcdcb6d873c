#pragma once

// The application's own state, beside the games it plays: the sound settings and the state
// of its players, which tool windows are open, and a pending cancel of an automatic run. One
// per program, kept on the window thread; no game reads it, and a game's reset leaves it
// alone. No Qt here.

#include <string>

struct AppState
{
    // Sound, as the sound settings window and System/Sound.dat have them.
    std::string F_SOUNDPATH; // narration folder: "<install>/sound/nomal[/<voice>]"
    std::string MusicFolder;
    int SoundVolume = 5;
    int NarrationVoice = 1;
    int MusicNumber = 0;
    bool NarrationIdle = true;
    bool MusicStopRequested = false;

    // Tool windows open.
    bool F_SEETHROUGHFLG = false;
    bool F_COUNTINGFLG = false;
    bool F_DORMIOFLG = false;
    bool F_STRATEGYFLG = false;
    bool F_TRAININGFLG = false;

    // The user asked an automatic run shown on the table to stop.
    bool CancelRequested = false;

    // The table's pause between animated steps, ms: the rules' game speed ("sleeptime").
    int GameSpeed = 200;
};

// The program's state.
AppState& App();

// Start-up defaults: the sound folders below the installation folder, volume 5, the first
// voice, no music, no tool window open.
void ResetAppState();

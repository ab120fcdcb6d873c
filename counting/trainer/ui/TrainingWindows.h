#pragma once

class QWidget;

// The trainer as the main window's training button opens it, after the caller has closed its
// see-through, counting, strategy-view and count-advisor windows and hidden its panels:
// saves the current rules (so a remembered balance is kept), shows the setup dialog
// TTrainingForm modally over the owner (which opens the training window from its start
// button), and afterwards resets the engine state to its defaults, reloads the rules as
// start-up does and keeps the sound settings (volume, voice, music, narration folder).
//
// The caller then restores its own game speed (Engine.GameSpeed), its tool-window flags if it
// keeps any in the engine state, and redraws the table. An exception escaping here is the
// caller's to report (code -82).
void ShowTraining(QWidget* owner);

#pragma once

class QWidget;
struct Game;

// The trainer as the main window's training button opens it, after the caller has closed its
// see-through, counting, strategy-view and count-advisor windows and hidden its panels:
// saves the rules of the table's game (so a remembered balance is kept) and shows the setup
// dialog TTrainingForm modally over the owner (which opens the training window from its start
// button). Every session plays a game of its own, with the table's rules: the table's game is
// left as it was. The caller then resets its game and redraws the table. An
// exception escaping here is the caller's to report (code -82).
void ShowTraining(QWidget* owner, const Game& table);

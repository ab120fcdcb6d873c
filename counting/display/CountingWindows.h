#pragma once

class QWidget;
struct Game;

// What the table opens of the counting aids: the counting window and the see-through window,
// each one window beside the table, created at its first opening and parented to the owner.
// Their open state is App().F_COUNTINGFLG and App().F_SEETHROUGHFLG, set when they open and
// cleared when they close. Each shows the game it was opened for (the table's); opening it for
// another game makes a new window.

// Opens (or keeps open) the counting window of the game with its texts reset, beside the owner
// (on its left where there is room; see common/ui/ToolWindows.h).
void ShowCountingWindow(QWidget* owner, const Game& game);
// Closes the counting window when it is open.
void CloseCountingWindow();
// Redraws the counting window's figures from its game's counts when it is open (after a
// card has been counted or the counts reset).
void CountingWindowShowCard();
// The counting window when it exists (for tests), else null.
QWidget* CountingWindow();

// Opens the see-through window beside the owner (on its right where there is room), showing
// the next cards of the game's shoe. Does nothing while it is open for that game.
void ShowSeeThroughWindow(QWidget* owner, const Game& game);
// Closes the see-through window when it is open.
void CloseSeeThroughWindow();
// Shows the shoe's next twelve cards in the see-through window when it is open.
void RefreshSeeThrough();
// The see-through window when it exists (for tests), else null.
QWidget* SeeThroughWindow();

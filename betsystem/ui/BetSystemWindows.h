#pragma once

class QWidget;

// Opens the bet system editor "ベットシステム設定" modally, centred over the owner, and
// returns when it is closed. Saved systems are files of betpattern/; the simulator reads
// them afresh at the start of every run, so the caller only refreshes its own list of
// systems afterwards.
void ShowBetSysPatternEditor(QWidget* owner);

#pragma once

// The update information window and the help on running the program as administrator, as the
// main window opens them.

class QWidget;

// Shows "アップデート情報" (TUpdateInfoFrom) modally, centred over the owner: the release notes
// of the installation folder, the way to the community board and the check whether the
// program may update its own folder.
void ShowUpdateInfo(QWidget* owner);

// Shows "管理者モードで実行するには？" (TUpdateMethodForm) modally, centred over the owner.
void ShowAdminHelp(QWidget* owner);

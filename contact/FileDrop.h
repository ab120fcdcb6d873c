#pragma once

// Files dragged from the desktop onto a window's edit boxes. A window lists the controls that
// take a drop (by objectName) and whether each wants a file or a folder; a drop on one of them
// puts the local path of the first dropped item into it as text ("/home/…", never
// "file:///…"), after checking its kind.

#include <QPoint>
#include <QString>

#include <functional>
#include <vector>

class QMimeData;
class QWidget;

enum class DropKind {
    File = 1,
    Folder = 2,
};

struct DropTarget
{
    QString controlName;
    DropKind kind = DropKind::File;
};

// Registers the window for dropped files: drags that carry local files are accepted anywhere
// on it, and a drop is handed to HandleFileDrop with the targets. The edit boxes among its
// controls no longer insert a dropped file's address themselves. `dropped` (may be empty)
// hears the index of the target that took a path.
void AcceptFileDrops(QWidget* window, std::vector<DropTarget> targets,
                     std::function<void(int index)> dropped = {});

// Handles a drop at `point` (window coordinates): looks through the window's controls in
// order for the first listed one that is enabled, shown on the window (not on a hidden page)
// and under the point. The first dropped path is checked against its kind — a folder where a
// file is wanted shows "ファイルを指定してくだい。", a file where a folder is wanted
// "フォルダを指定してくだい。" — and otherwise becomes the control's text. The index of the
// target that took the path; -1 when nothing took it (no local file dropped, no target under
// the point, or the kind refused).
int HandleFileDrop(QWidget* window, const std::vector<DropTarget>& targets, const QMimeData& drop,
                   QPoint point);

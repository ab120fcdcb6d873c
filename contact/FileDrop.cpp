#include "contact/FileDrop.h"

#include "common/eucsjis.h"
#include "common/fileio.h"
#include "common/ui/Dialogs.h"
#include "common/ui/QtText.h"

#include <QComboBox>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include <utility>

namespace {

// The local paths among the dropped items, in order.
QStringList LocalPaths(const QMimeData& drop)
{
    QStringList paths;
    if (!drop.hasUrls())
        return paths;
    for (const QUrl& url : drop.urls()) {
        if (url.isLocalFile())
            paths.push_back(url.toLocalFile());
    }
    return paths;
}

void SetControlText(QWidget* control, const QString& text)
{
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->setText(text);
    else if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->isEditable())
        combo->setEditText(text);
}

// Watches the window and its controls for drags of local files: accepts them everywhere on
// the window and handles the drop itself, before an edit box could insert the file's address.
class FileDropFilter : public QObject
{
public:
    FileDropFilter(QWidget* window, std::vector<DropTarget> targets,
                   std::function<void(int)> dropped)
        : QObject(window), window_(window), targets_(std::move(targets)),
          dropped_(std::move(dropped))
    {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // Addresses are taken only as local files: an edit box never gets a web address
            // or a "file:///" text dropped into it. Plain text drags stay the controls' own.
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (!drag->mimeData()->hasUrls())
                return false;
            if (LocalPaths(*drag->mimeData()).isEmpty())
                drag->ignore();
            else
                drag->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            if (!drop->mimeData()->hasUrls())
                return false;
            drop->acceptProposedAction();
            auto* widget = qobject_cast<QWidget*>(watched);
            const QPoint point = widget == window_
                                     ? drop->position().toPoint()
                                     : widget->mapTo(window_, drop->position().toPoint());
            const int index = HandleFileDrop(window_, targets_, *drop->mimeData(), point);
            if (index >= 0 && dropped_)
                dropped_(index);
            return true;
        }
        default:
            return false;
        }
    }

private:
    QWidget* window_;
    std::vector<DropTarget> targets_;
    std::function<void(int)> dropped_;
};

} // namespace

void AcceptFileDrops(QWidget* window, std::vector<DropTarget> targets,
                     std::function<void(int index)> dropped)
{
    auto* filter = new FileDropFilter(window, std::move(targets), std::move(dropped));
    window->setAcceptDrops(true);
    window->installEventFilter(filter);
    // Controls that take drags themselves (edit boxes) would insert the file's address; the
    // filter sees their drags first.
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (control->acceptDrops())
            control->installEventFilter(filter);
    }
}

int HandleFileDrop(QWidget* window, const std::vector<DropTarget>& targets, const QMimeData& drop,
                   QPoint point)
{
    const QStringList paths = LocalPaths(drop);
    if (paths.isEmpty())
        return -1;
    for (QWidget* control : window->findChildren<QWidget*>()) {
        int index = -1;
        for (std::size_t i = 0; i < targets.size(); ++i) {
            if (targets[i].controlName == control->objectName()) {
                index = static_cast<int>(i);
                break;
            }
        }
        if (index < 0 || !control->isEnabled() || !control->isVisibleTo(window))
            continue;
        const QRect area(control->mapTo(window, QPoint(0, 0)), control->size());
        if (!area.contains(point))
            continue;

        // The path as the system gave it, carried reversibly: a name with characters that
        // code page 932 lacks still names the same file.
        const std::string path = FromQt(paths.front());
        const bool isFolder = FolderExists(path);
        if (targets[index].kind == DropKind::File && isFolder) {
            MessageBoxCentered(window, SJIS("ファイルを指定してくだい。"), QMessageBox::Warning,
                               QMessageBox::Ok);
            return -1;
        }
        if (targets[index].kind == DropKind::Folder && !isFolder) {
            MessageBoxCentered(window, SJIS("フォルダを指定してくだい。"), QMessageBox::Warning,
                               QMessageBox::Ok);
            return -1;
        }
        SetControlText(control, paths.front());
        return index;
    }
    return -1;
}

#include "presentation/MouseEventManager.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

#include <algorithm>
#include <utility>

namespace {

TMouseEventManager& HoverManager()
{
    // Owned by the application object, so it ends before it (an event filter must not outlive
    // the object it filters).
    static QPointer<TMouseEventManager> manager;
    if (!manager)
        manager = new TMouseEventManager(qApp);
    return *manager;
}

} // namespace

TMouseEventManager::TMouseEventManager(QObject* parent) : QObject(parent) {}

TMouseEventManager::~TMouseEventManager()
{
    WatchApplicationMouse(false);
}

void TMouseEventManager::Register(QLabel* image, Handler onLeave, Handler onEnter)
{
    if (!image)
        return;
    Entry* entry = EntryOf(image);
    if (!entry) {
        auto empty = std::find_if(entries_.begin(), entries_.end(),
                                  [](const Entry& e) { return e.image.isNull(); });
        if (empty == entries_.end()) {
            const auto used = entries_.size();
            entries_.resize(used + GrowBy);
            empty = entries_.begin() + static_cast<std::ptrdiff_t>(used);
        }
        entry = &*empty;
    }
    entry->image = image;
    entry->onEnter = std::move(onEnter);
    entry->onLeave = std::move(onLeave);
}

void TMouseEventManager::Clear()
{
    entries_.clear();
    remembered_.clear();
}

void TMouseEventManager::Check(QWidget* under)
{
    if (!under || under == remembered_)
        return;
    // Copies: a handler may register or clear entries.
    if (Entry* previous = EntryOf(remembered_)) {
        const Handler onLeave = previous->onLeave;
        QLabel* image = previous->image;
        if (onLeave)
            onLeave(image);
    }
    Entry* next = EntryOf(under);
    remembered_ = next ? next->image : nullptr;
    if (next) {
        const Handler onEnter = next->onEnter;
        QLabel* image = next->image;
        if (onEnter)
            onEnter(image);
    }
}

void TMouseEventManager::WatchApplicationMouse(bool watch)
{
    if (watch == watching_ || !qApp)
        return;
    watching_ = watch;
    if (watch)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool TMouseEventManager::eventFilter(QObject* watched, QEvent* event)
{
    // Every move of the pointer reaches the window under it first, whatever widget it is over
    // and whether that widget is enabled or tracks the mouse.
    if (event->type() == QEvent::MouseMove && watched->isWindowType()) {
        const auto* move = static_cast<const QMouseEvent*>(event);
        Check(QApplication::widgetAt(move->globalPosition().toPoint()));
    }
    return QObject::eventFilter(watched, event);
}

TMouseEventManager::Entry* TMouseEventManager::EntryOf(const QWidget* widget)
{
    if (!widget)
        return nullptr;
    auto found = std::find_if(entries_.begin(), entries_.end(),
                              [&](const Entry& e) { return e.image && e.image == widget; });
    return found == entries_.end() ? nullptr : &*found;
}

void RegisterHover(QLabel* image, std::function<void(QLabel*)> onLeave,
                   std::function<void(QLabel*)> onEnter)
{
    TMouseEventManager& manager = HoverManager();
    manager.Register(image, std::move(onLeave), std::move(onEnter));
    manager.WatchApplicationMouse(true);
}

void ClearHover()
{
    TMouseEventManager& manager = HoverManager();
    manager.Clear();
    manager.WatchApplicationMouse(false);
}

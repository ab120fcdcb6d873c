#pragma once

#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

// Mouse enter and leave detection for pictures, disabled ones included (Qt sends no enter or
// leave events to disabled widgets). Whenever the mouse moves over a window of the program,
// the widget under the pointer is looked up; when it is another widget than the remembered
// one, the remembered picture's leave handler runs and then the new widget's enter handler
// (when it is registered). The remembered picture becomes the new widget when registered,
// otherwise none. A pointer over no window of the program changes nothing.
class TMouseEventManager : public QObject
{
    Q_OBJECT

public:
    using Handler = std::function<void(QLabel*)>;
    static constexpr int GrowBy = 10;

    explicit TMouseEventManager(QObject* parent = nullptr);
    ~TMouseEventManager() override;

    // Registers the picture, reusing its entry or the first empty one (the list grows by 10
    // when full).
    void Register(QLabel* image, Handler onLeave, Handler onEnter);
    // Forgets every entry and the remembered picture.
    void Clear();
    // One look at the widget under the pointer (null: none of the program's).
    void Check(QWidget* under);

    // Looks on every mouse move over the program's windows while it lives.
    void WatchApplicationMouse(bool watch);

    QLabel* Remembered() const { return remembered_; }
    int Capacity() const { return static_cast<int>(entries_.size()); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry
    {
        QPointer<QLabel> image;
        Handler onEnter;
        Handler onLeave;
    };

    Entry* EntryOf(const QWidget* widget);

    std::vector<Entry> entries_;
    QPointer<QLabel> remembered_;
    bool watching_ = false;
};

// Registers a picture of the main window (its chip buttons) for enter and leave; the handlers
// receive the picture. Mouse moves are watched from the first registration on.
void RegisterHover(QLabel* image, std::function<void(QLabel*)> onLeave,
                   std::function<void(QLabel*)> onEnter);
// Forgets every registered picture and stops watching the mouse.
void ClearHover();

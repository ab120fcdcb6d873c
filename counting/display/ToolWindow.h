#pragma once

#include <QWidget>

class QCloseEvent;
class QKeyEvent;

// A tool window beside the table that never takes the keyboard from it: it is not activated
// when shown, does not accept the focus, and a key that reaches it all the same (a window
// manager that activates it on a click) goes on to the owner, so H, S, D, P, R and Enter keep
// playing. Closing it calls the close handler (which clears its flag in the engine state).
class ToolWindow : public QWidget
{
public:
    ToolWindow(QWidget* owner, void (*closed)());

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Sends a copy of the key to the owner; false when there is none.
    bool PassKeyToOwner(QKeyEvent* event);
    void (*closed_)();
};

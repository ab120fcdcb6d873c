#include "counting/display/ToolWindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>

ToolWindow::ToolWindow(QWidget* owner, void (*closed)()) : QWidget(owner), closed_(closed)
{
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
}

// A key that reaches the tool window plays at the owner (the table), as if typed there.
bool ToolWindow::PassKeyToOwner(QKeyEvent* event)
{
    QWidget* owner = parentWidget();
    if (owner == nullptr)
        return false;
    QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text(),
                   event->isAutoRepeat(), static_cast<ushort>(event->count()));
    QCoreApplication::sendEvent(owner, &copy);
    event->setAccepted(copy.isAccepted());
    return true;
}

void ToolWindow::keyPressEvent(QKeyEvent* event)
{
    if (!PassKeyToOwner(event))
        QWidget::keyPressEvent(event);
}

void ToolWindow::keyReleaseEvent(QKeyEvent* event)
{
    if (!PassKeyToOwner(event))
        QWidget::keyReleaseEvent(event);
}

void ToolWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (closed_ != nullptr)
        closed_();
}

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

void ToolWindow::keyPressEvent(QKeyEvent* event)
{
    if (QWidget* owner = parentWidget()) {
        QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text(),
                       event->isAutoRepeat(), static_cast<ushort>(event->count()));
        QCoreApplication::sendEvent(owner, &copy);
        event->setAccepted(copy.isAccepted());
        return;
    }
    QWidget::keyPressEvent(event);
}

void ToolWindow::keyReleaseEvent(QKeyEvent* event)
{
    if (QWidget* owner = parentWidget()) {
        QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text(),
                       event->isAutoRepeat(), static_cast<ushort>(event->count()));
        QCoreApplication::sendEvent(owner, &copy);
        event->setAccepted(copy.isAccepted());
        return;
    }
    QWidget::keyReleaseEvent(event);
}

void ToolWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (closed_ != nullptr)
        closed_();
}

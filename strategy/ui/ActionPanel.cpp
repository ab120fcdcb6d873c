/*
 * Gives the strategy forms their common font and implements a label whose text size is set with
 * each text and which turns a left button release inside its bounds into clicked().
 */
#include "strategy/ui/ActionPanel.h"

#include <QMouseEvent>

void UseStrategyFormFont(QWidget* form)
{
    QFont font(QStringLiteral("IPAPGothic"));
    font.setPixelSize(12);
    form->setFont(font);
}

ActionPanel::ActionPanel(QWidget* parent) : QLabel(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setAlignment(Qt::AlignCenter);
}

void ActionPanel::Show(const QString& text, int pointSize)
{
    QFont big = font();
    big.setPointSize(pointSize);
    setFont(big);
    setText(text);
}

void ActionPanel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    // Moving off the panel before letting go cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

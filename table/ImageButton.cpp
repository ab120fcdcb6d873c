#include "table/ImageButton.h"

#include <QMouseEvent>
#include <QMovie>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

ImageButton::ImageButton(QWidget* parent) : QLabel(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void ImageButton::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() != QEvent::EnabledChange)
        return;
    if (cursor().shape() != Qt::ArrowCursor)
        setCursor(isEnabled() ? Qt::PointingHandCursor : Qt::ForbiddenCursor);
    if (QMovie* moving = movie())
        moving->setPaused(!isEnabled());
}

void ImageButton::paintEvent(QPaintEvent* event)
{
    const QMovie* moving = movie();
    if (isEnabled() || moving == nullptr || moving->currentPixmap().isNull()) {
        QLabel::paintEvent(event);
        return;
    }
    QStyleOption option;
    option.initFrom(this);
    const QRect area = contentsRect();
    QPixmap frame = moving->currentPixmap();
    if (hasScaledContents())
        frame = frame.scaled(area.size());
    QPainter painter(this);
    style()->drawItemPixmap(&painter, area, static_cast<int>(alignment()),
                            style()->generatedIconPixmap(QIcon::Disabled, frame, &option));
}

void ImageButton::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && isEnabled() &&
        rect().contains(event->position().toPoint()))
        emit clicked();
}

#include "presentation/PeekCorner.h"

#include "presentation/AnimationTiming.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPointF>
#include <QPointer>
#include <QPolygonF>

namespace {

// Pause between the frames of the fold, and at the fold's height.
constexpr int FoldFrameMs = 20;
constexpr int FoldHoldMs = 40;

const QColor FlapColour(255, 255, 255);
const QColor FlapEdgeColour(128, 128, 128);

} // namespace

QImage PeekCornerFrame(const QImage& picture, double side, bool leftSide, bool topSide)
{
    QImage frame = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (frame.isNull() || side <= 0)
        return frame;
    // The corner, and the two points where the fold line meets the edges.
    const QPointF corner(leftSide ? 0 : frame.width(), topSide ? 0 : frame.height());
    const double inwardX = leftSide ? side : -side;
    const double inwardY = topSide ? side : -side;
    const QPointF alongX = corner + QPointF(inwardX, 0);
    const QPointF alongY = corner + QPointF(0, inwardY);
    // The corner mirrored in the fold line lies inside the card.
    const QPointF turned = corner + QPointF(inwardX, inwardY);

    QPainter painter(&frame);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setBrush(Qt::transparent);
    painter.drawPolygon(QPolygonF({corner, alongX, alongY}));
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setPen(QPen(FlapEdgeColour, 1));
    painter.setBrush(FlapColour);
    painter.drawPolygon(QPolygonF({alongX, turned, alongY}));
    painter.end();
    return frame;
}

void PeekCorner(QLabel* image, int duration, bool leftSide, int size, bool topSide)
{
    if (!image || image->pixmap().isNull())
        return;
    const QPointer<QLabel> guard(image);
    const QPixmap original = image->pixmap();
    const QImage picture = original.toImage();
    const int steps = duration / FoldFrameMs;
    const auto showFold = [&](int i) {
        QPixmap frame = QPixmap::fromImage(
            PeekCornerFrame(picture, static_cast<double>(size) / steps * i, leftSide, topSide));
        frame.setDevicePixelRatio(original.devicePixelRatio());
        image->setPixmap(frame);
        PauseProcessingEvents(FoldFrameMs);
    };
    for (int i = 1; i <= steps && guard; ++i)
        showFold(i);
    if (guard)
        PauseProcessingEvents(FoldHoldMs);
    for (int i = steps; i >= 1 && guard; --i)
        showFold(i);
    if (guard)
        image->setPixmap(original);
}

#include "ChipPainter.h"

#include "Colours.h"
#include "Fonts.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTransform>

#include <algorithm>

namespace makeimages {

namespace {

constexpr QPointF Centre(ChipSize / 2.0, ChipSize / 2.0);
constexpr qreal OuterRadius = 24;
constexpr qreal InsertRadius = 17.5; // inner edge of the edge inserts
constexpr qreal InlayRadius = 14.5;
constexpr int Inserts = 8;

// A ring sector from radius inner to outer, centred on angle (degrees) and span degrees wide.
QPainterPath Sector(qreal inner, qreal outer, qreal angle, qreal span)
{
    QPainterPath path;
    const QRectF outerBox(Centre - QPointF(outer, outer), QSizeF(2 * outer, 2 * outer));
    const QRectF innerBox(Centre - QPointF(inner, inner), QSizeF(2 * inner, 2 * inner));
    path.arcMoveTo(outerBox, angle - span / 2);
    path.arcTo(outerBox, angle - span / 2, span);
    path.arcTo(innerBox, angle + span / 2, -span);
    path.closeSubpath();
    return path;
}

// The value is drawn as an outline rather than as hinted text, so that the digits of the
// longer labels keep even spacing at this small size.
void PaintLabel(QPainter& painter, const ChipStyle& style)
{
    if (style.label.isEmpty())
        return;
    const auto length = static_cast<int>(style.label.size());
    const qreal size = length <= 1 ? 17 : length == 2 ? 15 : length == 3 ? 12 : 11;
    const QFont font = LatinFont(size, true, length >= 4);
    QPainterPath text;
    text.addText(0, 0, font, style.label);
    // Long values are narrowed to stay clear of the inlay's edge.
    const qreal widest = 2 * InlayRadius - 8.5;
    const QRectF bounds = text.boundingRect();
    const qreal narrow = std::min(1.0, widest / bounds.width());
    text = QTransform::fromScale(narrow, 1).map(text);
    text.translate(Centre - text.boundingRect().center());
    painter.setPen(Qt::NoPen);
    painter.setBrush(style.text);
    painter.drawPath(text);
}

} // namespace

ChipStyle DenominationChip(int value)
{
    const QColor white(250, 250, 246);
    const QString label = QString::number(value);
    switch (value) {
    case 1:
        return {QColor(236, 236, 230), QColor(40, 90, 180), white, QColor(30, 60, 140), label};
    case 5:
        return {QColor(204, 28, 36), white, white, QColor(170, 20, 28), label};
    case 25:
        return {QColor(40, 168, 72), white, white, QColor(20, 110, 45), label};
    case 100:
        return {QColor(32, 32, 36), white, white, QColor(20, 20, 24), label};
    case 250:
        return {QColor(232, 80, 170), white, white, QColor(180, 30, 120), label};
    case 500:
        return {QColor(112, 52, 168), QColor(250, 214, 90), white, QColor(90, 36, 140), label};
    case 1000:
        return {QColor(248, 160, 24), QColor(40, 30, 24), white, QColor(160, 80, 0), label};
    case 5000:
        return {QColor(96, 184, 238), QColor(20, 50, 120), white, QColor(20, 70, 150), label};
    default:
        return PlainChip();
    }
}

ChipStyle HalfChip()
{
    return {QColor(196, 200, 208), QColor(214, 150, 40), QColor(250, 250, 246), QColor(120, 90, 20),
            QStringLiteral("0.5")};
}

ChipStyle PlainChip()
{
    return {QColor(128, 130, 136), QColor(226, 228, 232), QColor(170, 172, 178), QColor(),
            QString()};
}

void PaintChip(QPainter& painter, const ChipStyle& style)
{
    painter.save();

    // The body, lit from the top left.
    QRadialGradient light(Centre - QPointF(8, 9), OuterRadius * 1.6);
    light.setColorAt(0, style.body.lighter(118));
    light.setColorAt(1, style.body.darker(112));
    painter.setPen(Qt::NoPen);
    painter.setBrush(light);
    painter.drawEllipse(Centre, OuterRadius, OuterRadius);

    // Edge inserts, as on a real clay chip.
    painter.setBrush(style.spots);
    for (int i = 0; i < Inserts; ++i)
        painter.drawPath(Sector(InsertRadius, OuterRadius, 360.0 * i / Inserts + 22.5, 17));

    // Rim outline and the inner ring.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(style.body.darker(170), 1));
    painter.drawEllipse(Centre, OuterRadius, OuterRadius);
    QPen ring(style.spots, 1.1, Qt::DashLine);
    ring.setDashPattern({2.5, 2});
    painter.setPen(ring);
    painter.drawEllipse(Centre, InsertRadius - 1.2, InsertRadius - 1.2);

    // The inlay carrying the value.
    QRadialGradient inlay(Centre - QPointF(3, 4), InlayRadius * 1.5);
    inlay.setColorAt(0, style.centre.lighter(104));
    inlay.setColorAt(1, style.centre.darker(108));
    painter.setPen(QPen(style.body.darker(140), 0.8));
    painter.setBrush(inlay);
    painter.drawEllipse(Centre, InlayRadius, InlayRadius);
    PaintLabel(painter, style);
    painter.restore();
}

QImage ChipPicture(const ChipStyle& style)
{
    QImage picture(ChipSize, ChipSize, QImage::Format_RGB32);
    picture.fill(Felt);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    PaintChip(painter, style);
    painter.end();
    return picture;
}

} // namespace makeimages

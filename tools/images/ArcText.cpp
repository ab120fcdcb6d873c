#include "ArcText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace makeimages {

void DrawTextOnArc(QPainter& painter, const QString& text, const QFont& font, const QColor& colour,
                   QPointF centre, qreal radius, qreal spacing)
{
    const QFontMetricsF metrics(font);
    qreal total = 0;
    for (const QChar character : text)
        total += metrics.horizontalAdvance(character) + spacing;
    total -= spacing;

    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    // Arc length s from the lowest point, positive to the right: the character's middle sits at
    // angle s / radius, turned so its baseline follows the tangent.
    qreal s = -total / 2;
    for (const QChar character : text) {
        const qreal advance = metrics.horizontalAdvance(character);
        const qreal angle = (s + advance / 2) / radius;
        const QPointF at = centre + QPointF(radius * std::sin(angle), radius * std::cos(angle));
        QPainterPath glyph;
        glyph.addText(-advance / 2, 0, font, QString(character));
        painter.save();
        painter.translate(at);
        painter.rotate(-angle * 180 / std::numbers::pi);
        painter.drawPath(glyph);
        painter.restore();
        s += advance + spacing;
    }
    painter.restore();
}

} // namespace makeimages

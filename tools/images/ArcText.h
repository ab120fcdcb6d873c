// Text set along a circular arc, as printed on a blackjack table's felt.

#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QString>

class QPainter;

namespace makeimages {

// Sets text upright along the lower part of the circle (centre, radius), centred on the
// circle's lowest point, reading left to right, its baseline on the circle. spacing adds
// pixels between the characters.
void DrawTextOnArc(QPainter& painter, const QString& text, const QFont& font, const QColor& colour,
                   QPointF centre, qreal radius, qreal spacing = 0);

} // namespace makeimages

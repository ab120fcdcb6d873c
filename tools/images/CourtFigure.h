// The double-ended portrait in the middle of a jack, queen or king.

#pragma once

#include "SuitPath.h"

#include <QRectF>

class QPainter;

namespace makeimages {

// Paints the framed portrait into frame (card coordinates); rank is 11, 12 or 13.
void PaintCourtFigure(QPainter& painter, const QRectF& frame, Suit suit, int rank);

} // namespace makeimages

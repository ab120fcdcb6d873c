// Card faces and the card back, drawn in the card's own 71 x 96 pixel coordinates so that
// other pictures (the splash) can draw cards at any scale.

#pragma once

#include "SuitPath.h"

#include <QImage>
#include <QRectF>

class QPainter;

namespace makeimages {

inline constexpr int CardWidth = 71;
inline constexpr int CardHeight = 96;

// The rounded outline of a card in card coordinates.
QRectF CardOutline();
inline constexpr qreal CardCornerRadius = 4.5;

// rank: 1 (ace) to 13 (king).
void PaintCardFace(QPainter& painter, Suit suit, int rank);
void PaintCardBack(QPainter& painter);

// The pictures of the image folder: the card on the table felt.
QImage CardFacePicture(Suit suit, int rank);
QImage CardBackPicture();

// The 32 x 32 folded corner of the peek animation: the white flap of a top-right corner
// folded down over the grey that shows where the card was lifted.
QImage CornerPicture();

// The corner index text: A, 2 ... 10, J, Q, K.
QString RankText(int rank);

} // namespace makeimages

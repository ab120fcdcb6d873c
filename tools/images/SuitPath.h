// The four suit symbols as vector outlines, so that they look the same at every size and
// need no font.

#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPointF>

class QPainter;

namespace makeimages {

// In the order of the suit letters D, S, C, H.
enum class Suit { Diamonds, Spades, Clubs, Hearts };

inline constexpr Suit AllSuits[] = {Suit::Diamonds, Suit::Spades, Suit::Clubs, Suit::Hearts};

char SuitLetter(Suit suit);
bool IsRed(Suit suit);
QColor SuitColour(Suit suit);

// The outline of the symbol, upright, filling the box from -0.5 to 0.5 on both axes.
QPainterPath SuitPath(Suit suit);

// Fills the symbol centred on centre with the given height, turned half round when upsideDown.
void DrawSuit(QPainter& painter, Suit suit, QPointF centre, qreal height, bool upsideDown = false,
              const QColor& colour = QColor());

} // namespace makeimages

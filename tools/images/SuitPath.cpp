#include "SuitPath.h"

#include "Colours.h"

#include <QPainter>
#include <QTransform>

namespace makeimages {

namespace {

QPainterPath Heart()
{
    QPainterPath path;
    path.moveTo(0, -0.27);
    path.cubicTo(-0.06, -0.5, -0.5, -0.55, -0.5, -0.17);
    path.cubicTo(-0.5, 0.1, -0.14, 0.28, 0, 0.5);
    path.cubicTo(0.14, 0.28, 0.5, 0.1, 0.5, -0.17);
    path.cubicTo(0.5, -0.55, 0.06, -0.5, 0, -0.27);
    path.closeSubpath();
    return path;
}

QPainterPath Diamond()
{
    QPainterPath path;
    path.moveTo(0, -0.5);
    path.quadTo(0.16, -0.2, 0.4, 0);
    path.quadTo(0.16, 0.2, 0, 0.5);
    path.quadTo(-0.16, 0.2, -0.4, 0);
    path.quadTo(-0.16, -0.2, 0, -0.5);
    path.closeSubpath();
    return path;
}

// The flared foot shared by spades and clubs.
QPainterPath Stem()
{
    QPainterPath path;
    path.moveTo(-0.045, 0.1);
    path.quadTo(-0.05, 0.4, -0.22, 0.5);
    path.lineTo(0.22, 0.5);
    path.quadTo(0.05, 0.4, 0.045, 0.1);
    path.closeSubpath();
    return path;
}

QPainterPath Spade()
{
    QPainterPath body;
    body.moveTo(0, -0.5);
    body.cubicTo(-0.14, -0.3, -0.5, -0.12, -0.5, 0.1);
    body.cubicTo(-0.5, 0.38, -0.12, 0.42, -0.02, 0.2);
    body.lineTo(0.02, 0.2);
    body.cubicTo(0.12, 0.42, 0.5, 0.38, 0.5, 0.1);
    body.cubicTo(0.5, -0.12, 0.14, -0.3, 0, -0.5);
    body.closeSubpath();
    return body.united(Stem());
}

QPainterPath Club()
{
    QPainterPath leaves;
    const qreal radius = 0.22;
    for (const QPointF centre : {QPointF(0, -0.26), QPointF(-0.26, 0.07), QPointF(0.26, 0.07)})
        leaves.addEllipse(centre, radius, radius);
    leaves.addEllipse(QPointF(0, 0.02), 0.12, 0.12);
    leaves.setFillRule(Qt::WindingFill);
    return leaves.united(Stem());
}

} // namespace

char SuitLetter(Suit suit)
{
    switch (suit) {
    case Suit::Diamonds:
        return 'D';
    case Suit::Spades:
        return 'S';
    case Suit::Clubs:
        return 'C';
    case Suit::Hearts:
        return 'H';
    }
    return '?';
}

bool IsRed(Suit suit)
{
    return suit == Suit::Diamonds || suit == Suit::Hearts;
}

QColor SuitColour(Suit suit)
{
    return IsRed(suit) ? CardRed : CardBlack;
}

QPainterPath SuitPath(Suit suit)
{
    switch (suit) {
    case Suit::Diamonds:
        return Diamond();
    case Suit::Spades:
        return Spade();
    case Suit::Clubs:
        return Club();
    case Suit::Hearts:
        return Heart();
    }
    return {};
}

void DrawSuit(QPainter& painter, Suit suit, QPointF centre, qreal height, bool upsideDown,
              const QColor& colour)
{
    QTransform transform;
    transform.translate(centre.x(), centre.y());
    if (upsideDown)
        transform.rotate(180);
    transform.scale(height, height);
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour.isValid() ? colour : SuitColour(suit));
    painter.drawPath(transform.map(SuitPath(suit)));
    painter.restore();
}

} // namespace makeimages

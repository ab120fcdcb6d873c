#include "ActionIconPainter.h"

#include "CardPainter.h"
#include "Colours.h"
#include "Fonts.h"
#include "SuitPath.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QRadialGradient>
#include <QTransform>

#include <functional>
#include <map>
#include <stdexcept>

namespace makeimages {

namespace {

constexpr int Size = 64;
constexpr QPointF Centre(Size / 2.0, Size / 2.0);
constexpr qreal FaceRadius = 26.5;
const QColor Ink(20, 24, 30);

// A small playing card standing on its bottom centre, tilted by angle degrees.
void PaintMiniCard(QPainter& painter, QPointF bottom, qreal angle, qreal width, qreal height,
                   Suit suit)
{
    painter.save();
    painter.translate(bottom);
    painter.rotate(angle);
    const QRectF card(-width / 2, -height, width, height);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 70));
    painter.drawRoundedRect(card.translated(1, 1.5), 2.5, 2.5);
    painter.setPen(QPen(Ink, 1));
    painter.setBrush(CardPaper);
    painter.drawRoundedRect(card, 2.5, 2.5);
    DrawSuit(painter, suit, card.center(), width * 0.5);
    painter.restore();
}

// Fills path in white over a soft dark shadow.
void PaintSymbol(QPainter& painter, const QPainterPath& path, const QColor& colour = Qt::white)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 90));
    painter.drawPath(path.translated(0.8, 1.4));
    painter.setBrush(colour);
    painter.drawPath(path);
}

QPainterPath Stroked(const QPainterPath& line, qreal width, Qt::PenCapStyle cap = Qt::RoundCap)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(cap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(line).simplified();
}

void Deal(QPainter& painter)
{
    const QPointF pivot(32, 46);
    PaintMiniCard(painter, pivot, -26, 17, 24, Suit::Clubs);
    PaintMiniCard(painter, pivot, 0, 17, 24, Suit::Diamonds);
    PaintMiniCard(painter, pivot, 26, 17, 24, Suit::Spades);
}

void Rebet(QPainter& painter)
{
    const qreal r = 12;
    const QRectF box(Centre - QPointF(r, r), QSizeF(2 * r, 2 * r));
    QPainterPath arc;
    arc.arcMoveTo(box, 100);
    arc.arcTo(box, 100, 270);
    QPainterPath symbol = Stroked(arc, 5, Qt::FlatCap);
    // The arrow head at the arc's end, turned along its direction of travel.
    QPainterPath head;
    head.moveTo(8, 0);
    head.lineTo(-1, -7);
    head.lineTo(-1, 7);
    head.closeSubpath();
    QTransform place;
    place.translate(arc.pointAtPercent(1).x(), arc.pointAtPercent(1).y());
    place.rotate(-arc.angleAtPercent(1));
    head = place.map(head);
    symbol = symbol.united(head);
    PaintSymbol(painter, symbol);
}

void BetClear(QPainter& painter)
{
    // A chip ...
    painter.setPen(QPen(Ink, 1));
    painter.setBrush(QColor(250, 250, 246));
    painter.drawEllipse(Centre, 14, 14);
    QPen ring(QColor(200, 40, 40), 2, Qt::DashLine);
    ring.setDashPattern({1.6, 1.4});
    painter.setPen(ring);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(Centre, 10.5, 10.5);
    // ... crossed out.
    QPainterPath cross;
    cross.moveTo(Centre + QPointF(-12, -12));
    cross.lineTo(Centre + QPointF(12, 12));
    cross.moveTo(Centre + QPointF(12, -12));
    cross.lineTo(Centre + QPointF(-12, 12));
    const QPainterPath bars = Stroked(cross, 6);
    painter.setPen(QPen(Qt::white, 2));
    painter.setBrush(QColor(214, 30, 36));
    painter.drawPath(bars);
}

void Surrender(QPainter& painter)
{
    QPainterPath pole;
    pole.moveTo(22, 17);
    pole.lineTo(22, 50);
    QPainterPath flag;
    flag.moveTo(23, 18);
    flag.cubicTo(29, 14, 35, 22, 45, 18);
    flag.lineTo(45, 34);
    flag.cubicTo(35, 38, 29, 30, 23, 34);
    flag.closeSubpath();
    PaintSymbol(painter, Stroked(pole, 3).united(flag));
    painter.setBrush(QColor(22, 22, 26));
    painter.drawEllipse(QPointF(22, 16), 2.3, 2.3);
}

void Hit(QPainter& painter)
{
    PaintMiniCard(painter, QPointF(28, 48), -8, 18, 25, Suit::Hearts);
    // A plus badge: one more card.
    const QPointF badge(42, 40);
    painter.setPen(QPen(Ink, 1));
    painter.setBrush(QColor(255, 214, 60));
    painter.drawEllipse(badge, 8.5, 8.5);
    QPainterPath plus;
    plus.moveTo(badge + QPointF(-4.5, 0));
    plus.lineTo(badge + QPointF(4.5, 0));
    plus.moveTo(badge + QPointF(0, -4.5));
    plus.lineTo(badge + QPointF(0, 4.5));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Ink);
    painter.drawPath(Stroked(plus, 2.6, Qt::FlatCap));
}

void Stand(QPainter& painter)
{
    // An open hand held up: palm, four fingers and the thumb.
    QPainterPath hand;
    hand.addRoundedRect(QRectF(22, 29, 21, 20), 7, 7);
    const qreal tops[] = {19, 15.5, 16.5, 20};
    for (int i = 0; i < 4; ++i) {
        const qreal x = 22.5 + i * 5.1;
        hand.addRoundedRect(QRectF(x, tops[i], 4.6, 36 - tops[i]), 2.3, 2.3);
    }
    QPainterPath thumb;
    thumb.moveTo(23, 40);
    thumb.lineTo(15.5, 31);
    hand.setFillRule(Qt::WindingFill);
    QPainterPath symbol = hand.united(Stroked(thumb, 5));
    PaintSymbol(painter, symbol);
    // Creases between the fingers.
    painter.setPen(QPen(QColor(150, 40, 36), 0.9));
    for (int i = 1; i < 4; ++i) {
        const qreal x = 22.5 + i * 5.1 - 0.25;
        painter.drawLine(QPointF(x, 24), QPointF(x, 33));
    }
}

void Double(QPainter& painter)
{
    QPainterPath text;
    text.addText(0, 0, LatinFont(27, true), QStringLiteral("×2"));
    text.translate(Centre - text.boundingRect().center());
    PaintSymbol(painter, text);
}

void Split(QPainter& painter)
{
    PaintMiniCard(painter, QPointF(21, 44), -14, 15, 21, Suit::Spades);
    PaintMiniCard(painter, QPointF(43, 44), 14, 15, 21, Suit::Spades);
    // Arrows pushing the pair apart.
    QPainterPath arrows;
    for (const qreal side : {-1.0, 1.0}) {
        const QPointF tip(32 + side * 13, 50);
        arrows.moveTo(tip);
        arrows.lineTo(tip + QPointF(-side * 5, -3.5));
        arrows.lineTo(tip + QPointF(-side * 5, 3.5));
        arrows.closeSubpath();
    }
    QPainterPath shaft;
    shaft.moveTo(24, 50);
    shaft.lineTo(40, 50);
    PaintSymbol(painter, arrows.united(Stroked(shaft, 2.2, Qt::FlatCap)));
    painter.setPen(QPen(QColor(255, 255, 255, 150), 1.2, Qt::DashLine));
    painter.drawLine(QPointF(32, 15), QPointF(32, 42));
}

struct Action
{
    QColor colour;
    std::function<void(QPainter&)> paint;
};

const std::map<QString, Action>& Actions()
{
    static const std::map<QString, Action> actions = {
        {QStringLiteral("deal"), {QColor(34, 104, 196), Deal}},
        {QStringLiteral("rebet"), {QColor(24, 142, 132), Rebet}},
        {QStringLiteral("betclear"), {QColor(104, 110, 122), BetClear}},
        {QStringLiteral("surrender"), {QColor(84, 92, 112), Surrender}},
        {QStringLiteral("hit"), {QColor(38, 148, 66), Hit}},
        {QStringLiteral("stand"), {QColor(196, 46, 42), Stand}},
        {QStringLiteral("double"), {QColor(226, 132, 18), Double}},
        {QStringLiteral("split"), {QColor(124, 66, 168), Split}},
    };
    return actions;
}

// The glossy round button with a gold rim.
void PaintButton(QPainter& painter, const QColor& colour)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 80));
    painter.drawEllipse(Centre + QPointF(1, 2), 30.5, 30.5);

    QLinearGradient rim(0, 0, 0, Size);
    rim.setColorAt(0, QColor(250, 230, 160));
    rim.setColorAt(0.5, Gold);
    rim.setColorAt(1, QColor(130, 96, 30));
    painter.setBrush(rim);
    painter.drawEllipse(Centre, 30.5, 30.5);

    QRadialGradient face(Centre - QPointF(8, 10), FaceRadius * 1.7);
    face.setColorAt(0, colour.lighter(135));
    face.setColorAt(0.6, colour);
    face.setColorAt(1, colour.darker(150));
    painter.setPen(QPen(colour.darker(200), 1));
    painter.setBrush(face);
    painter.drawEllipse(Centre, FaceRadius, FaceRadius);

    // The gloss on the upper half.
    QLinearGradient gloss(0, Centre.y() - FaceRadius, 0, Centre.y());
    gloss.setColorAt(0, QColor(255, 255, 255, 90));
    gloss.setColorAt(1, QColor(255, 255, 255, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(gloss);
    painter.drawEllipse(QRectF(Centre.x() - 20, Centre.y() - FaceRadius + 1.5, 40, 26));
}

} // namespace

QStringList ActionNames()
{
    return {QStringLiteral("deal"),      QStringLiteral("rebet"), QStringLiteral("betclear"),
            QStringLiteral("surrender"), QStringLiteral("hit"),   QStringLiteral("stand"),
            QStringLiteral("double"),    QStringLiteral("split")};
}

QImage ActionPicture(const QString& action)
{
    const auto found = Actions().find(action);
    if (found == Actions().end())
        throw std::invalid_argument("unknown action " + action.toStdString());
    QImage picture(Size, Size, QImage::Format_RGB32);
    picture.fill(Felt);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    PaintButton(painter, found->second.colour);
    found->second.paint(painter);
    painter.end();
    return picture;
}

} // namespace makeimages

#include "CourtFigure.h"

#include "Colours.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace makeimages {

namespace {

const QColor Skin(248, 216, 182);
const QColor Ink(35, 30, 30);
const QColor RobeBlue(36, 66, 160);
const QColor RobeRed(196, 32, 42);
const QColor Trim(234, 186, 52);
const QColor Cream(255, 249, 232);

struct Robe
{
    QColor main;
    QColor panel; // the front panel down the middle
};

// Each rank of a suit dresses differently, so the three court cards differ at a glance: the
// king in the suit's colour with a gold panel, the queen in the other colour, the jack in
// gold with a panel in the suit's colour.
Robe RobeColours(Suit suit, int rank)
{
    const QColor own = IsRed(suit) ? RobeRed : RobeBlue;
    const QColor other = IsRed(suit) ? RobeBlue : RobeRed;
    if (rank == 13)
        return {own, Trim};
    if (rank == 12)
        return {other, Trim};
    return {Trim, own};
}

void PaintRobe(QPainter& painter, qreal width, qreal height, const Robe& robe)
{
    const qreal mid = width / 2;
    QPainterPath body;
    body.moveTo(mid - 4, 20.5);
    body.cubicTo(mid - 10, 21, mid - 14, 22.5, mid - 14.5, 28);
    body.lineTo(mid - 15.5, height);
    body.lineTo(mid + 15.5, height);
    body.lineTo(mid + 14.5, 28);
    body.cubicTo(mid + 14, 22.5, mid + 10, 21, mid + 4, 20.5);
    body.closeSubpath();
    painter.setPen(QPen(Ink, 0.7));
    painter.setBrush(robe.main);
    painter.drawPath(body);

    // Sleeve seams from the shoulders.
    painter.setPen(QPen(robe.main.darker(150), 0.8));
    painter.drawLine(QPointF(mid - 10.5, 24), QPointF(mid - 9.5, height));
    painter.drawLine(QPointF(mid + 10.5, 24), QPointF(mid + 9.5, height));

    // The front panel with a gold edge and buttons.
    const QRectF panel(mid - 4, 25, 8, height - 25);
    painter.setPen(QPen(Ink, 0.6));
    painter.setBrush(robe.panel);
    painter.drawRect(panel);
    painter.setPen(Qt::NoPen);
    painter.setBrush(robe.panel == Trim ? RobeRed : Trim);
    for (qreal y = 29; y < height - 1; y += 4)
        painter.drawEllipse(QPointF(mid, y), 0.9, 0.9);

    // An ermine collar.
    QPainterPath collar;
    collar.moveTo(mid - 9, 21.5);
    collar.cubicTo(mid - 6, 27, mid + 6, 27, mid + 9, 21.5);
    collar.cubicTo(mid + 5, 23.5, mid - 5, 23.5, mid - 9, 21.5);
    collar.closeSubpath();
    painter.setPen(QPen(Ink, 0.6));
    painter.setBrush(QColor(250, 250, 250));
    painter.drawPath(collar);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Ink);
    for (const qreal dx : {-5.0, 0.0, 5.0})
        painter.drawEllipse(QPointF(mid + dx, 24.3), 0.5, 0.5);
}

void PaintFace(QPainter& painter, QPointF centre, int rank)
{
    painter.setPen(QPen(Ink, 0.7));
    painter.setBrush(Skin);
    painter.drawEllipse(centre, 5.2, 6);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Ink);
    painter.drawEllipse(centre + QPointF(-2, -0.8), 0.75, 0.75);
    painter.drawEllipse(centre + QPointF(2, -0.8), 0.75, 0.75);
    if (rank == 13) {
        // The king's beard and moustache.
        QPainterPath beard;
        beard.moveTo(centre + QPointF(-5.2, 0.5));
        beard.cubicTo(centre + QPointF(-5, 8), centre + QPointF(-1.5, 9.5),
                      centre + QPointF(0, 10));
        beard.cubicTo(centre + QPointF(1.5, 9.5), centre + QPointF(5, 8),
                      centre + QPointF(5.2, 0.5));
        beard.cubicTo(centre + QPointF(3, 3.5), centre + QPointF(-3, 3.5),
                      centre + QPointF(-5.2, 0.5));
        painter.setPen(QPen(Ink, 0.5));
        painter.setBrush(QColor(236, 236, 236));
        painter.drawPath(beard);
    } else {
        painter.setPen(QPen(RobeRed, 0.9));
        painter.drawLine(centre + QPointF(-1.2, 3), centre + QPointF(1.2, 3));
    }
}

// Hair is painted before the robe and the face so that it falls behind them: the queen's
// long and golden, the jack's short and brown, the king's hidden by his crown and beard.
void PaintHair(QPainter& painter, QPointF head, int rank)
{
    painter.setPen(QPen(Ink, 0.6));
    if (rank == 11) {
        painter.setBrush(QColor(120, 70, 30));
        painter.drawEllipse(head + QPointF(0, 0.5), 7, 7);
        return;
    }
    if (rank != 12)
        return;
    QPainterPath hair;
    hair.moveTo(head + QPointF(-7, 9));
    hair.cubicTo(head + QPointF(-9.5, -2), head + QPointF(-6, -9), head + QPointF(0, -8.5));
    hair.cubicTo(head + QPointF(6, -9), head + QPointF(9.5, -2), head + QPointF(7, 9));
    hair.closeSubpath();
    painter.setBrush(QColor(232, 176, 60));
    painter.drawPath(hair);
}

void PaintHeadwear(QPainter& painter, QPointF head, int rank)
{
    painter.setPen(QPen(Ink, 0.6));
    if (rank == 13) {
        QPainterPath crown;
        crown.moveTo(head + QPointF(-6.5, -5));
        crown.lineTo(head + QPointF(-7.5, -13));
        crown.lineTo(head + QPointF(-3.5, -9));
        crown.lineTo(head + QPointF(0, -14.5));
        crown.lineTo(head + QPointF(3.5, -9));
        crown.lineTo(head + QPointF(7.5, -13));
        crown.lineTo(head + QPointF(6.5, -5));
        crown.closeSubpath();
        painter.setBrush(Trim);
        painter.drawPath(crown);
        painter.setPen(Qt::NoPen);
        painter.setBrush(RobeRed);
        for (const QPointF tip : {QPointF(-7.5, -13), QPointF(0, -14.5), QPointF(7.5, -13)})
            painter.drawEllipse(head + tip, 1.1, 1.1);
        painter.setBrush(RobeBlue);
        painter.drawEllipse(head + QPointF(0, -7), 1.2, 1.2);
    } else if (rank == 12) {
        QPainterPath tiara;
        tiara.moveTo(head + QPointF(-5, -6.5));
        tiara.lineTo(head + QPointF(-3, -11));
        tiara.lineTo(head + QPointF(-1.2, -8.5));
        tiara.lineTo(head + QPointF(0, -12.5));
        tiara.lineTo(head + QPointF(1.2, -8.5));
        tiara.lineTo(head + QPointF(3, -11));
        tiara.lineTo(head + QPointF(5, -6.5));
        tiara.closeSubpath();
        painter.setBrush(Trim);
        painter.drawPath(tiara);
    } else {
        // The jack's feathered cap.
        QPainterPath cap;
        cap.moveTo(head + QPointF(-7.5, -4.5));
        cap.cubicTo(head + QPointF(-6, -12), head + QPointF(6, -12), head + QPointF(7.5, -4.5));
        cap.closeSubpath();
        painter.setBrush(RobeRed);
        painter.drawPath(cap);
        painter.setBrush(Trim);
        painter.drawRect(QRectF(head + QPointF(-7.5, -5.5), QSizeF(15, 2)));
        QPainterPath feather;
        feather.moveTo(head + QPointF(4, -8));
        feather.cubicTo(head + QPointF(9, -13), head + QPointF(13, -12), head + QPointF(14, -14));
        feather.cubicTo(head + QPointF(12, -9), head + QPointF(8, -7), head + QPointF(4, -6.5));
        feather.closeSubpath();
        painter.setBrush(QColor(250, 250, 250));
        painter.drawPath(feather);
    }
}

void PaintHand(QPainter& painter, QPointF at)
{
    painter.setPen(QPen(Ink, 0.5));
    painter.setBrush(Skin);
    painter.drawEllipse(at, 2, 1.8);
}

// Sceptre, flower or halberd held at the side.
void PaintEmblem(QPainter& painter, qreal width, qreal height, int rank)
{
    if (rank == 13) {
        const qreal x = width - 6.5;
        painter.setPen(QPen(Ink, 0.5));
        painter.setBrush(Trim);
        painter.drawRect(QRectF(x - 0.9, 7, 1.8, height - 7));
        painter.drawEllipse(QPointF(x, 6), 2.2, 2.2);
        PaintHand(painter, QPointF(x, 31));
    } else if (rank == 12) {
        const QPointF bloom(6.5, 19);
        painter.setPen(QPen(QColor(40, 130, 60), 1));
        painter.drawLine(bloom, QPointF(8.5, 33));
        painter.setPen(QPen(Ink, 0.4));
        painter.setBrush(RobeRed);
        for (int i = 0; i < 5; ++i) {
            const qreal angle = i * 72 * std::numbers::pi / 180;
            painter.drawEllipse(bloom + QPointF(2 * std::sin(angle), -2 * std::cos(angle)), 1.6,
                                1.6);
        }
        painter.setBrush(Trim);
        painter.drawEllipse(bloom, 1.2, 1.2);
        PaintHand(painter, QPointF(8.5, 31));
    } else {
        const qreal x = 6;
        painter.setPen(QPen(QColor(120, 80, 40), 1.2));
        painter.drawLine(QPointF(x, 6), QPointF(x, height));
        QPainterPath blade;
        blade.moveTo(x, 3);
        blade.lineTo(x + 2.5, 8);
        blade.lineTo(x, 12);
        blade.lineTo(x - 2.5, 8);
        blade.closeSubpath();
        painter.setPen(QPen(Ink, 0.4));
        painter.setBrush(QColor(200, 200, 210));
        painter.drawPath(blade);
        PaintHand(painter, QPointF(x, 31));
    }
}

// One half of the portrait, in a box of width x height with the head near the top.
void PaintHalf(QPainter& painter, qreal width, qreal height, Suit suit, int rank)
{
    const QPointF head(width / 2, 15.5);
    const Robe robe = RobeColours(suit, rank);
    PaintHair(painter, head, rank);
    PaintRobe(painter, width, height, robe);
    PaintFace(painter, head, rank);
    PaintHeadwear(painter, head, rank);
    PaintEmblem(painter, width, height, rank);
    DrawSuit(painter, suit, QPointF(rank == 11 ? width - 6 : 6, 6), 7);
}

} // namespace

void PaintCourtFigure(QPainter& painter, const QRectF& frame, Suit suit, int rank)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Cream);
    painter.drawRect(frame);

    const qreal half = frame.height() / 2;
    for (int end = 0; end < 2; ++end) {
        painter.save();
        if (end == 1) {
            painter.translate(frame.center());
            painter.rotate(180);
            painter.translate(-frame.center());
        }
        painter.setClipRect(QRectF(frame.topLeft(), QSizeF(frame.width(), half)));
        painter.translate(frame.topLeft());
        PaintHalf(painter, frame.width(), half, suit, rank);
        painter.restore();
    }

    const QColor line = SuitColour(suit);
    painter.setPen(QPen(line, 0.8));
    painter.drawLine(QPointF(frame.left(), frame.center().y()),
                     QPointF(frame.right(), frame.center().y()));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(line, 1));
    painter.drawRect(frame);
    painter.restore();
}

} // namespace makeimages

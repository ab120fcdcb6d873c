#include "CardPainter.h"

#include "Colours.h"
#include "CourtFigure.h"
#include "Fonts.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <functional>
#include <vector>

namespace makeimages {

namespace {

// Pip columns and the top and bottom pip rows, as on a printed card.
constexpr qreal LeftColumn = 22;
constexpr qreal MiddleColumn = 35.5;
constexpr qreal RightColumn = 49;
constexpr qreal TopRow = 18.5;
constexpr qreal BottomRow = CardHeight - TopRow;
constexpr qreal PipHeight = 13;

struct Pip
{
    qreal x;
    qreal y;
};

// Row position as a fraction between the top (0) and bottom (1) pip rows.
qreal Row(qreal fraction)
{
    return TopRow + (BottomRow - TopRow) * fraction;
}

std::vector<Pip> PipLayout(int rank)
{
    const qreal third = 1.0 / 3.0;
    std::vector<Pip> pips;
    auto pair = [&](qreal fraction) {
        pips.push_back({LeftColumn, Row(fraction)});
        pips.push_back({RightColumn, Row(fraction)});
    };
    auto middle = [&](qreal fraction) { pips.push_back({MiddleColumn, Row(fraction)}); };
    switch (rank) {
    case 2:
        middle(0);
        middle(1);
        break;
    case 3:
        middle(0);
        middle(0.5);
        middle(1);
        break;
    case 4:
        pair(0);
        pair(1);
        break;
    case 5:
        pair(0);
        pair(1);
        middle(0.5);
        break;
    case 6:
        pair(0);
        pair(0.5);
        pair(1);
        break;
    case 7:
        pair(0);
        pair(0.5);
        pair(1);
        middle(0.25);
        break;
    case 8:
        pair(0);
        pair(0.5);
        pair(1);
        middle(0.25);
        middle(0.75);
        break;
    case 9:
        pair(0);
        pair(third);
        pair(2 * third);
        pair(1);
        middle(0.5);
        break;
    case 10:
        pair(0);
        pair(third);
        pair(2 * third);
        pair(1);
        middle(third / 2);
        middle(1 - third / 2);
        break;
    default:
        break;
    }
    return pips;
}

// Rank and small suit in the top-left corner; called again turned half round for the
// bottom-right corner.
void PaintIndex(QPainter& painter, Suit suit, int rank)
{
    const QColor colour = SuitColour(suit);
    const QString text = RankText(rank);
    QFont font = LatinFont(13, true, rank == 10);
    if (rank == 10)
        font.setLetterSpacing(QFont::AbsoluteSpacing, -1.2);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(QRectF(0, 2, 16, 14), Qt::AlignHCenter | Qt::AlignVCenter, text);
    DrawSuit(painter, suit, QPointF(8, 22.5), 8.5);
}

void PaintPips(QPainter& painter, Suit suit, int rank)
{
    if (rank == 1) {
        const qreal size = suit == Suit::Spades ? 40 : 34;
        DrawSuit(painter, suit, QPointF(CardWidth / 2.0, CardHeight / 2.0), size);
        if (suit == Suit::Spades) {
            // The ace of spades carries a fine ring round its pip, as printed aces do.
            painter.setPen(QPen(CardBlack, 0.8));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(QPointF(CardWidth / 2.0, CardHeight / 2.0), 24, 26);
        }
        return;
    }
    const qreal centre = CardHeight / 2.0;
    for (const Pip& pip : PipLayout(rank))
        DrawSuit(painter, suit, QPointF(pip.x, pip.y), PipHeight, pip.y > centre + 0.5);
}

void PaintBlankCard(QPainter& painter)
{
    painter.setPen(QPen(CardEdge, 1));
    painter.setBrush(CardPaper);
    painter.drawRoundedRect(CardOutline(), CardCornerRadius, CardCornerRadius);
}

// The card painted on the table felt, which shows outside its rounded corners.
QImage OnFelt(const std::function<void(QPainter&)>& paint)
{
    QImage picture(CardWidth, CardHeight, QImage::Format_RGB32);
    picture.fill(Felt);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paint(painter);
    painter.end();
    return picture;
}

} // namespace

QRectF CardOutline()
{
    return QRectF(0.5, 0.5, CardWidth - 1, CardHeight - 1);
}

QString RankText(int rank)
{
    switch (rank) {
    case 1:
        return QStringLiteral("A");
    case 11:
        return QStringLiteral("J");
    case 12:
        return QStringLiteral("Q");
    case 13:
        return QStringLiteral("K");
    default:
        return QString::number(rank);
    }
}

void PaintCardFace(QPainter& painter, Suit suit, int rank)
{
    painter.save();
    PaintBlankCard(painter);
    if (rank >= 11)
        PaintCourtFigure(painter, QRectF(14.5, 9.5, 42, 77), suit, rank);
    else
        PaintPips(painter, suit, rank);
    PaintIndex(painter, suit, rank);
    painter.translate(CardWidth, CardHeight);
    painter.rotate(180);
    PaintIndex(painter, suit, rank);
    painter.restore();
}

void PaintCardBack(QPainter& painter)
{
    painter.save();
    PaintBlankCard(painter);

    const QColor ground(150, 22, 34);
    const QColor lattice(214, 92, 100);
    const QRectF inner(4.5, 4.5, CardWidth - 9, CardHeight - 9);
    QPainterPath panel;
    panel.addRoundedRect(inner, 3, 3);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ground);
    painter.drawPath(panel);

    // A diagonal lattice, clipped to the coloured panel.
    painter.setClipPath(panel);
    painter.setPen(QPen(lattice, 1));
    const qreal step = 6;
    for (qreal d = -CardHeight; d < CardWidth + CardHeight; d += step) {
        painter.drawLine(QPointF(d, 0), QPointF(d + CardHeight, CardHeight));
        painter.drawLine(QPointF(d, 0), QPointF(d - CardHeight, CardHeight));
    }
    painter.setClipping(false);

    // A medallion in the middle and a fine inner frame.
    const QPointF middle(CardWidth / 2.0, CardHeight / 2.0);
    painter.setPen(QPen(QColor(250, 236, 220), 1.2));
    painter.setBrush(ground);
    QPainterPath medallion;
    medallion.moveTo(middle + QPointF(0, -17));
    medallion.lineTo(middle + QPointF(12, 0));
    medallion.lineTo(middle + QPointF(0, 17));
    medallion.lineTo(middle + QPointF(-12, 0));
    medallion.closeSubpath();
    painter.drawPath(medallion);
    DrawSuit(painter, Suit::Spades, middle, 12, false, QColor(250, 236, 220));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(250, 236, 220), 1));
    painter.drawRoundedRect(inner.adjusted(2.5, 2.5, -2.5, -2.5), 2, 2);
    painter.restore();
}

QImage CardFacePicture(Suit suit, int rank)
{
    return OnFelt([&](QPainter& painter) { PaintCardFace(painter, suit, rank); });
}

QImage CardBackPicture()
{
    return OnFelt(&PaintCardBack);
}

QImage CornerPicture()
{
    const int size = 32;
    QImage picture(size, size, QImage::Format_RGB32);
    picture.fill(QColor(150, 150, 150));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);

    // The flap's shadow falls on the uncovered grey along the fold.
    QPainterPath shadow;
    shadow.moveTo(0, 0);
    shadow.lineTo(size, size);
    shadow.lineTo(size - 4, size);
    shadow.lineTo(0, 4);
    shadow.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(110, 110, 110));
    painter.drawPath(shadow.translated(3, -3));

    // The flap: the card's corner turned over, lit toward the fold.
    QPainterPath flap;
    flap.moveTo(0, 0);
    flap.lineTo(size, size);
    flap.lineTo(0, size);
    flap.closeSubpath();
    QLinearGradient light(QPointF(0, size), QPointF(size / 2.0, size / 2.0));
    light.setColorAt(0, QColor(232, 232, 228));
    light.setColorAt(1, QColor(255, 255, 255));
    painter.setBrush(light);
    painter.drawPath(flap);
    painter.setPen(QPen(QColor(128, 128, 128), 1.2));
    painter.drawLine(QPointF(0, 0), QPointF(size, size));
    painter.end();
    return picture;
}

} // namespace makeimages

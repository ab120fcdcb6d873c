#include "SplashPainter.h"

#include "CardPainter.h"
#include "ChipPainter.h"
#include "Colours.h"
#include "Fonts.h"
#include "SuitPath.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace makeimages {

namespace {

// A card at scale, tilted by angle degrees round its centre, with a soft shadow.
void PaintTiltedCard(QPainter& painter, QPointF centre, qreal scale, qreal angle, Suit suit,
                     int rank)
{
    painter.save();
    painter.translate(centre);
    painter.rotate(angle);
    painter.scale(scale, scale);
    painter.translate(-CardWidth / 2.0, -CardHeight / 2.0);
    painter.setPen(Qt::NoPen);
    for (int i = 4; i >= 1; --i) {
        painter.setBrush(QColor(0, 0, 0, 22));
        painter.drawRoundedRect(CardOutline().translated(1.2 * i, 1.6 * i).adjusted(-i, -i, i, i),
                                CardCornerRadius + i, CardCornerRadius + i);
    }
    if (rank == 0)
        PaintCardBack(painter);
    else
        PaintCardFace(painter, suit, rank);
    painter.restore();
}

void PaintChipAt(QPainter& painter, QPointF centre, qreal scale, int value)
{
    painter.save();
    painter.translate(centre);
    painter.scale(scale, scale);
    painter.translate(-ChipSize / 2.0, -ChipSize / 2.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 70));
    painter.drawEllipse(QPointF(ChipSize / 2.0 + 2, ChipSize / 2.0 + 3), 24, 24);
    PaintChip(painter, DenominationChip(value));
    painter.restore();
}

// Text as an outline with a soft glow, a dark edge and a gradient fill.
void PaintTitle(QPainter& painter, const QPainterPath& text, const QLinearGradient& fill)
{
    painter.setBrush(Qt::NoBrush);
    for (int i = 6; i >= 1; --i) {
        painter.setPen(
            QPen(QColor(230, 190, 90, 14), 2.5 * i, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(text);
    }
    painter.setPen(QPen(QColor(40, 24, 6), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(text);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawPath(text);
}

} // namespace

QImage SplashPicture()
{
    const int width = 800;
    const int height = 383;
    QImage picture(width, height, QImage::Format_RGB32);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    // A deep green-black ground, lit behind the cards.
    QRadialGradient ground(QPointF(590, 150), 620);
    ground.setColorAt(0, QColor(16, 70, 46));
    ground.setColorAt(0.45, QColor(8, 30, 22));
    ground.setColorAt(1, QColor(3, 8, 7));
    painter.fillRect(picture.rect(), ground);

    // Faint suit symbols scattered over the ground.
    const QColor faint(255, 255, 255, 9);
    for (int row = 0; row < 6; ++row)
        for (int column = 0; column < 13; ++column) {
            const Suit suit = AllSuits[(row + column) % 4];
            DrawSuit(painter, suit, QPointF(30 + column * 62 + (row % 2) * 31, 28 + row * 58), 26,
                     false, faint);
        }

    // Gold arcs as on a table's felt.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(Gold.red(), Gold.green(), Gold.blue(), 70), 1.4));
    painter.drawEllipse(QPointF(400, -520), 830, 830);
    painter.setPen(QPen(QColor(Gold.red(), Gold.green(), Gold.blue(), 40), 1));
    painter.drawEllipse(QPointF(400, -520), 842, 842);

    // Cards and chips on the right.
    PaintTiltedCard(painter, QPointF(590, 172), 1.75, -16, Suit::Spades, 0);
    PaintTiltedCard(painter, QPointF(648, 160), 1.75, -3, Suit::Hearts, 13);
    PaintTiltedCard(painter, QPointF(718, 178), 1.75, 11, Suit::Spades, 1);
    PaintChipAt(painter, QPointF(520, 268), 1.25, 100);
    PaintChipAt(painter, QPointF(568, 290), 1.25, 25);
    PaintChipAt(painter, QPointF(486, 300), 1.1, 5);

    // The product name and the subtitle on the left.
    QPainterPath title;
    title.addText(52, 150, JapaneseFont(74, true), QStringLiteral("ラモンティカ"));
    QLinearGradient gold(0, 90, 0, 155);
    gold.setColorAt(0, QColor(255, 244, 200));
    gold.setColorAt(0.5, QColor(236, 196, 92));
    gold.setColorAt(1, QColor(176, 124, 34));
    PaintTitle(painter, title, gold);

    painter.setPen(QPen(QColor(Gold.red(), Gold.green(), Gold.blue(), 190), 1.2));
    painter.drawLine(QPointF(56, 176), QPointF(430, 176));
    QFont subtitle = SerifFont(24, false, true);
    subtitle.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    painter.setFont(subtitle);
    painter.setPen(QColor(238, 230, 206));
    painter.drawText(QPointF(56, 212), QStringLiteral("Blackjack Practice & Simulator"));
    QFont words = LatinFont(13, false);
    words.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    painter.setFont(words);
    painter.setPen(QColor(180, 196, 186));
    painter.drawText(QPointF(58, 242), QStringLiteral("STRATEGY  ·  COUNTING  ·  BET SYSTEMS"));
    qreal x = 62;
    for (const Suit suit : {Suit::Spades, Suit::Hearts, Suit::Clubs, Suit::Diamonds}) {
        DrawSuit(painter, suit, QPointF(x, 272), 15, false,
                 IsRed(suit) ? QColor(214, 60, 64) : QColor(226, 226, 220));
        x += 24;
    }

    // The lower band stays dark and plain under the status line.
    QLinearGradient band(0, height - 48, 0, height);
    band.setColorAt(0, QColor(0, 0, 0, 0));
    band.setColorAt(0.35, QColor(0, 0, 0, 150));
    band.setColorAt(1, QColor(0, 0, 0, 190));
    painter.fillRect(QRectF(0, height - 48, width, 48), band);
    painter.setPen(QPen(QColor(Gold.red(), Gold.green(), Gold.blue(), 120), 1));
    painter.drawLine(QPointF(0, height - 41.5), QPointF(width, height - 41.5));
    painter.end();
    return picture;
}

QImage CompanionUpdatePicture()
{
    const int width = 518;
    const int height = 294;
    QImage picture(width, height, QImage::Format_RGB32);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);

    QLinearGradient ground(0, 0, width, height);
    ground.setColorAt(0, QColor(253, 250, 242));
    ground.setColorAt(1, QColor(234, 240, 248));
    painter.fillRect(picture.rect(), ground);

    // Soft pastel circles and large pale suit symbols, kept to the edges.
    const struct
    {
        QPointF centre;
        qreal radius;
        QColor colour;
    } bubbles[] = {
        {{470, 40}, 70, QColor(250, 190, 210, 60)},  {{505, 110}, 40, QColor(190, 210, 250, 70)},
        {{30, 260}, 80, QColor(200, 236, 210, 70)},  {{110, 290}, 36, QColor(250, 220, 170, 70)},
        {{420, 280}, 26, QColor(210, 200, 250, 60)}, {{40, 30}, 24, QColor(250, 230, 180, 60)},
    };
    painter.setPen(Qt::NoPen);
    for (const auto& bubble : bubbles) {
        painter.setBrush(bubble.colour);
        painter.drawEllipse(bubble.centre, bubble.radius, bubble.radius);
    }
    DrawSuit(painter, Suit::Hearts, QPointF(462, 52), 54, false, QColor(236, 120, 150, 45));
    DrawSuit(painter, Suit::Spades, QPointF(44, 248), 60, false, QColor(80, 120, 100, 35));
    DrawSuit(painter, Suit::Diamonds, QPointF(500, 200), 30, false, QColor(230, 150, 60, 40));
    DrawSuit(painter, Suit::Clubs, QPointF(90, 44), 30, false, QColor(90, 110, 170, 35));

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(206, 190, 150), 2));
    painter.drawRect(QRectF(5, 5, width - 10, height - 10));
    painter.setPen(QPen(QColor(230, 218, 186), 1));
    painter.drawRect(QRectF(9.5, 9.5, width - 19, height - 19));
    painter.end();
    return picture;
}

} // namespace makeimages

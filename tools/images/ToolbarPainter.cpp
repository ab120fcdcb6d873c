#include "ToolbarPainter.h"

#include "Colours.h"
#include "Fonts.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QTransform>

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace makeimages {

namespace {

constexpr int IconSize = 32;
const QColor Glyph(244, 246, 250);
const QColor Slate(40, 48, 62);

QPainterPath Stroked(const QPainterPath& line, qreal width)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(line).simplified();
}

QPainterPath Gear()
{
    const QPointF centre(16, 16);
    QPainterPath gear;
    gear.addEllipse(centre, 9, 9);
    QPainterPath tooth;
    tooth.addRect(QRectF(-2.6, -13, 5.2, 6));
    for (int i = 0; i < 8; ++i) {
        QTransform turn;
        turn.translate(centre.x(), centre.y());
        turn.rotate(i * 45);
        gear = gear.united(turn.map(tooth));
    }
    QPainterPath hole;
    hole.addEllipse(centre, 3.8, 3.8);
    return gear.subtracted(hole);
}

QPainterPath Eye()
{
    QPainterPath lid;
    lid.moveTo(3, 16);
    lid.quadTo(16, 3, 29, 16);
    lid.quadTo(16, 29, 3, 16);
    lid.closeSubpath();
    QPainterPath iris;
    iris.addEllipse(QPointF(16, 16), 6, 6);
    QPainterPath ring = lid.subtracted(iris);
    QPainterPath pupil;
    pupil.addEllipse(QPointF(16, 16), 3.4, 3.4);
    QPainterPath glint;
    glint.addEllipse(QPointF(17.6, 14.4), 1.2, 1.2);
    return ring.united(pupil.subtracted(glint));
}

QPainterPath Speaker()
{
    QPainterPath body;
    body.moveTo(5, 12);
    body.lineTo(10, 12);
    body.lineTo(17, 6);
    body.lineTo(17, 26);
    body.lineTo(10, 20);
    body.lineTo(5, 20);
    body.closeSubpath();
    QPainterPath waves;
    for (const qreal r : {5.0, 9.5}) {
        const QRectF box(QPointF(17 - r, 16 - r), QSizeF(2 * r, 2 * r));
        waves.arcMoveTo(box, -42);
        waves.arcTo(box, -42, 84);
    }
    return body.united(Stroked(waves, 2.2));
}

QPainterPath FastForward()
{
    QPainterPath arrows;
    for (const qreal x : {5.0, 16.0}) {
        arrows.moveTo(x, 8);
        arrows.lineTo(x + 11, 16);
        arrows.lineTo(x, 24);
        arrows.closeSubpath();
    }
    return arrows;
}

QPainterPath Camera()
{
    QPainterPath body;
    body.addRoundedRect(QRectF(4, 10, 24, 16), 3, 3);
    body.addRoundedRect(QRectF(11, 6.5, 10, 5), 1.5, 1.5);
    body.setFillRule(Qt::WindingFill);
    body = body.simplified();
    QPainterPath lens;
    lens.addEllipse(QPointF(16, 18), 6, 6);
    QPainterPath glass;
    glass.addEllipse(QPointF(16, 18), 3.8, 3.8);
    QPainterPath flash;
    flash.addRect(QRectF(23, 12.5, 3, 2));
    return body.subtracted(lens).united(glass).subtracted(flash);
}

QPainterPath IconGlyph(const QString& name)
{
    if (name == QLatin1String("setting"))
        return Gear();
    if (name == QLatin1String("view"))
        return Eye();
    if (name == QLatin1String("volume"))
        return Speaker();
    if (name == QLatin1String("auto"))
        return FastForward();
    if (name == QLatin1String("screenshot"))
        return Camera();
    throw std::invalid_argument("unknown icon " + name.toStdString());
}

struct TopButton
{
    QString text;
    QColor colour;
};

TopButton TopButtonStyle(const QString& name)
{
    if (name == QLatin1String("recordday"))
        return {QStringLiteral("収支記録"), QColor(30, 120, 80)};
    if (name == QLatin1String("keijiban"))
        return {QStringLiteral("掲示板"), QColor(190, 100, 20)};
    if (name == QLatin1String("training"))
        return {QStringLiteral("トレーニング"), QColor(36, 84, 170)};
    throw std::invalid_argument("unknown button " + name.toStdString());
}

} // namespace

QStringList IconNames()
{
    return {QStringLiteral("setting"), QStringLiteral("view"), QStringLiteral("volume"),
            QStringLiteral("auto"), QStringLiteral("screenshot")};
}

QImage IconPicture(const QString& name)
{
    const QPainterPath glyph = IconGlyph(name);
    QImage picture(IconSize, IconSize, QImage::Format_RGB32);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient ground(0, 0, 0, IconSize);
    ground.setColorAt(0, Slate.lighter(150));
    ground.setColorAt(1, Slate);
    painter.fillRect(picture.rect(), ground);
    painter.setPen(QPen(QColor(255, 255, 255, 60), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(0.5, 0.5, IconSize - 1, IconSize - 1));

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 110));
    painter.drawPath(glyph.translated(0.7, 1.2));
    painter.setBrush(Glyph);
    painter.drawPath(glyph);
    painter.end();
    return picture;
}

QStringList TopButtonNames()
{
    return {QStringLiteral("recordday"), QStringLiteral("keijiban"), QStringLiteral("training")};
}

QImage TopButtonPicture(const QString& name)
{
    const TopButton style = TopButtonStyle(name);
    const QRectF area(0, 0, 100, 36);
    QImage picture(100, 36, QImage::Format_RGB32);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    QLinearGradient ground(0, 0, 0, area.height());
    ground.setColorAt(0, style.colour.lighter(145));
    ground.setColorAt(0.5, style.colour);
    ground.setColorAt(1, style.colour.darker(150));
    painter.fillRect(area, ground);
    QLinearGradient gloss(0, 0, 0, area.height() / 2);
    gloss.setColorAt(0, QColor(255, 255, 255, 80));
    gloss.setColorAt(1, QColor(255, 255, 255, 10));
    painter.fillRect(QRectF(2, 2, area.width() - 4, area.height() / 2 - 2), gloss);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(style.colour.darker(220), 1));
    painter.drawRect(area.adjusted(0.5, 0.5, -0.5, -0.5));
    painter.setPen(QPen(PaleGold, 1));
    painter.drawRect(area.adjusted(2.5, 2.5, -2.5, -2.5));

    // The label, shrunk when needed to fit between the gold lines.
    QFont font = JapaneseFont(17, true);
    const qreal room = area.width() - 14;
    const qreal wide = QFontMetricsF(font).horizontalAdvance(style.text);
    if (wide > room)
        font.setPixelSize(int(17 * room / wide));
    QPainterPath text;
    text.addText(0, 0, font, style.text);
    text.translate(area.center() - text.boundingRect().center());
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 120));
    painter.drawPath(text.translated(1, 1.2));
    painter.setBrush(Qt::white);
    painter.drawPath(text);
    painter.end();
    return picture;
}

} // namespace makeimages

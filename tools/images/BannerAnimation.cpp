#include "BannerAnimation.h"

#include "Fonts.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace makeimages {

namespace {

constexpr int Width = 100;
constexpr int Height = 36;
constexpr int Frames = 12;

// A four-pointed star of the given radius.
QPainterPath Sparkle(QPointF centre, qreal radius)
{
    QPainterPath star;
    const qreal waist = radius * 0.28;
    star.moveTo(centre + QPointF(0, -radius));
    star.lineTo(centre + QPointF(waist, -waist));
    star.lineTo(centre + QPointF(radius, 0));
    star.lineTo(centre + QPointF(waist, waist));
    star.lineTo(centre + QPointF(0, radius));
    star.lineTo(centre + QPointF(-waist, waist));
    star.lineTo(centre + QPointF(-radius, 0));
    star.lineTo(centre + QPointF(-waist, -waist));
    star.closeSubpath();
    return star;
}

QImage Frame(int frame)
{
    const qreal phase = 2 * std::numbers::pi * frame / Frames;
    QImage picture(Width, Height, QImage::Format_RGB32);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);

    QLinearGradient ground(0, 0, Width, Height);
    ground.setColorAt(0, QColor(255, 122, 172));
    ground.setColorAt(1, QColor(138, 78, 214));
    painter.fillRect(picture.rect(), ground);
    // A shine sweeping across once per loop.
    const qreal sweep = -30 + (Width + 60) * frame / qreal(Frames);
    QLinearGradient shine(sweep - 14, 0, sweep + 14, 0);
    shine.setColorAt(0, QColor(255, 255, 255, 0));
    shine.setColorAt(0.5, QColor(255, 255, 255, 70));
    shine.setColorAt(1, QColor(255, 255, 255, 0));
    painter.fillRect(picture.rect(), shine);
    painter.setPen(QPen(QColor(255, 255, 255, 150), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(0.5, 0.5, Width - 1, Height - 1));

    // The letters hop one after another and cycle through warm colours.
    const QString name = QStringLiteral("ペロリア");
    const QFont font = JapaneseFont(21, true);
    const QFontMetricsF metrics(font);
    const qreal total = metrics.horizontalAdvance(name);
    qreal x = (Width - total) / 2;
    for (int i = 0; i < name.size(); ++i) {
        const qreal wave = std::sin(phase - i * std::numbers::pi / 2);
        const qreal hop = wave > 0 ? 4 * wave : 0;
        QPainterPath letter;
        letter.addText(x, 26 - hop, font, QString(name[i]));
        const float hue =
            static_cast<float>(std::fmod(0.12 + frame / qreal(Frames) + i * 0.25, 1.0));
        const QColor fill = QColor::fromHsvF(hue, 0.35f, 1.0f);
        painter.setPen(QPen(QColor(80, 20, 90), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(letter);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawPath(letter);
        x += metrics.horizontalAdvance(name[i]);
    }

    // Sparkles that grow and fade at their own times.
    const struct
    {
        QPointF at;
        int offset;
    } sparkles[] = {{{8, 8}, 0}, {{92, 9}, 4}, {{90, 28}, 8}, {{10, 28}, 6}, {{50, 5}, 2}};
    for (const auto& sparkle : sparkles) {
        const int age = (frame + sparkle.offset) % Frames;
        if (age >= 5)
            continue;
        const qreal size = 1.5 + 3.5 * std::sin(std::numbers::pi * (age + 0.5) / 5);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 250, 200));
        painter.drawPath(Sparkle(sparkle.at, size));
    }
    painter.end();
    return picture;
}

} // namespace

std::vector<QImage> CompanionBannerFrames()
{
    std::vector<QImage> frames;
    for (int frame = 0; frame < Frames; ++frame)
        frames.push_back(Frame(frame));
    return frames;
}

} // namespace makeimages

#include "presentation/PictureKey.h"

QColor BottomLeftColour(const QImage& picture)
{
    if (picture.isNull())
        return QColor(Qt::transparent);
    return picture.pixelColor(0, picture.height() - 1);
}

QColor BottomLeftColour(const QPixmap& picture)
{
    if (picture.isNull())
        return QColor(Qt::transparent);
    return BottomLeftColour(picture.copy(0, picture.height() - 1, 1, 1).toImage());
}

QImage KeyedOutBottomLeft(const QImage& picture)
{
    if (picture.isNull())
        return picture;
    QImage keyed = picture.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = keyed.pixel(0, keyed.height() - 1);
    for (int y = 0; y < keyed.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(keyed.scanLine(y));
        for (int x = 0; x < keyed.width(); ++x) {
            if (line[x] == key)
                line[x] = qRgba(0, 0, 0, 0);
        }
    }
    return keyed;
}

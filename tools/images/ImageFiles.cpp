#include "ImageFiles.h"

#include "Colours.h"

#include <QDir>

#include <stdexcept>

namespace makeimages {

void SaveBmp(const QImage& picture, const QString& folder, const QString& name)
{
    // Qt's BMP writer stores every 32-bit picture as 24-bit colour.
    QImage out = picture.convertToFormat(QImage::Format_RGB32);
    const QRgb key = TransparencyKey.rgb();
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if ((line[x] | 0xff000000u) == key)
                line[x] = qRgb(128, 0, 129);
    }
    const QString path = QDir(folder).filePath(name);
    if (!out.save(path, "BMP"))
        throw std::runtime_error("cannot write " + path.toStdString());
}

} // namespace makeimages

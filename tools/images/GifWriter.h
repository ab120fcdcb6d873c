// A GIF89a encoder for animated pictures with one global colour table (Qt reads GIF but
// cannot write it).

#pragma once

#include <QByteArray>
#include <QList>
#include <QRgb>
#include <QString>

#include <cstdint>
#include <vector>

namespace makeimages {

struct GifAnimation
{
    int width = 0;
    int height = 0;
    QList<QRgb> palette;                      // 1 to 256 colours
    std::vector<std::vector<uint8_t>> frames; // palette indices, row by row
    int delayCentiseconds = 10;               // shown time of each frame
};

// The LZW-compressed image data of one frame as GIF stores it: the minimum code size byte
// followed by data sub-blocks and the block terminator.
QByteArray LzwImageData(const std::vector<uint8_t>& indices, int minimumCodeSize);

// The whole file: header, screen descriptor, global colour table, the loop-forever extension
// and, for each frame, a graphic control extension and the image.
QByteArray EncodeGif(const GifAnimation& animation);

// Writes EncodeGif's bytes to path; throws std::runtime_error on failure.
void WriteGif(const GifAnimation& animation, const QString& path);

} // namespace makeimages

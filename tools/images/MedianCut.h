// Reduces the colours of a set of pictures to one shared palette of at most 256 colours, as
// a GIF's global colour table needs.

#pragma once

#include <QImage>
#include <QList>
#include <QRgb>

#include <cstdint>
#include <vector>

namespace makeimages {

struct IndexedFrames
{
    QList<QRgb> palette;                       // at most 256 entries
    std::vector<std::vector<uint8_t>> indices; // one per frame, row by row
};

// Every frame must have the same size. When all frames together use at most maxColours
// colours they are kept exactly; otherwise the palette comes from median cut over the
// colours weighted by their pixel counts, and each pixel takes the nearest palette colour.
IndexedFrames ReduceColours(const std::vector<QImage>& frames, int maxColours = 256);

} // namespace makeimages

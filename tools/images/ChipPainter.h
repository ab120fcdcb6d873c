// Casino chips, drawn in the chip's own 50 x 50 pixel coordinates so that other pictures can
// draw chips at any scale.

#pragma once

#include <QColor>
#include <QImage>
#include <QString>

class QPainter;

namespace makeimages {

inline constexpr int ChipSize = 50;

struct ChipStyle
{
    QColor body;   // the chip's colour
    QColor spots;  // the inserts round the edge
    QColor centre; // the inlay that carries the value
    QColor text;
    QString label; // empty for a chip without value
};

// The chip of a denomination (1, 5, 25, 100, 250, 500, 1000, 5000).
ChipStyle DenominationChip(int value);
// The half chip put on top of a stack.
ChipStyle HalfChip();
// A plain chip without value: the betting spot picture.
ChipStyle PlainChip();

void PaintChip(QPainter& painter, const ChipStyle& style);

// The picture of the image folder: the chip on the table felt.
QImage ChipPicture(const ChipStyle& style);

} // namespace makeimages

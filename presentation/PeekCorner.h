#pragma once

#include <QImage>

class QLabel;

// The dealer's peek: a corner of the card picture folds up and down again. Blocks for about
// `duration` x 2 + 40 ms, processing events (waits of 20 ms between frames). The folded area
// is transparent, so whatever lies behind the picture shows through; the flap is white with a
// grey edge. The picture is put back exactly as it was. A label without a picture is left
// alone. The table peeks with duration 100, the top-right corner and size 32.
void PeekCorner(QLabel* image, int duration, bool leftSide, int size, bool topSide);

// One frame of the fold: the picture with the corner's triangle of `side` pixels cut away
// (transparent) and the flap, that triangle turned over along the fold, drawn on it.
QImage PeekCornerFrame(const QImage& picture, double side, bool leftSide, bool topSide);

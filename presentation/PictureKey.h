#pragma once

#include <QColor>
#include <QImage>
#include <QPixmap>

// Pictures of the image folder are painted on the table felt and carry no transparency; as a
// transparent bitmap of the platform would, the colour of the bottom-left pixel is taken as
// the see-through colour when they are drawn over something else.

// The colour (with its alpha) of the bottom-left pixel; transparent for a null picture.
QColor BottomLeftColour(const QImage& picture);
QColor BottomLeftColour(const QPixmap& picture);

// The picture in 32-bit ARGB with every pixel of its bottom-left colour made transparent.
QImage KeyedOutBottomLeft(const QImage& picture);

// The fonts of every picture: IPAPGothic for Japanese text, DejaVu Sans for Latin text and
// digits.

#pragma once

#include <QFont>
#include <QString>

namespace makeimages {

QFont JapaneseFont(qreal pixelSize, bool bold = false);
QFont LatinFont(qreal pixelSize, bool bold = true, bool condensed = false);
QFont SerifFont(qreal pixelSize, bool bold = false, bool italic = false);

// Empty when every font is installed, otherwise a line naming the missing font and the Debian
// package that holds it. Without this check Qt would silently substitute another font.
QString MissingFonts();

} // namespace makeimages

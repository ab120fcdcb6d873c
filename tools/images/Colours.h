// Colours shared by several pictures.

#pragma once

#include <QColor>

namespace makeimages {

// The table felt. Pictures that sit on the table (cards, chips, action buttons) fill the area
// outside their round shapes with it, because BMP has no transparency and the program clears
// chip stacks with the bottom-left pixel's colour.
inline const QColor Felt(0, 100, 40);

inline const QColor CardRed(204, 18, 32);
inline const QColor CardBlack(22, 22, 28);
inline const QColor CardPaper(253, 253, 250);
inline const QColor CardEdge(70, 70, 74);

inline const QColor Gold(226, 184, 76);
inline const QColor PaleGold(246, 226, 160);

// The program's transparency key for the peek animation; no picture may contain it.
inline const QColor TransparencyKey(128, 0, 128);

} // namespace makeimages

// The felt of the main table and of the trainer's table.

#pragma once

#include <QImage>

namespace makeimages {

QImage MainTablePicture();     // 805 x 540
QImage TrainingTablePicture(); // 800 x 400

} // namespace makeimages

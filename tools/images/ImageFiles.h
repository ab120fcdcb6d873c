// Writing the pictures into the image folder.

#pragma once

#include <QImage>
#include <QString>

namespace makeimages {

// Saves a 24-bit BMP into folder/name, after nudging any pixel that happens to equal the
// program's transparency key. Throws std::runtime_error when the file cannot be written.
void SaveBmp(const QImage& picture, const QString& folder, const QString& name);

} // namespace makeimages

// The main window's small icons (32 x 32) and its top-bar buttons (100 x 36).

#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

namespace makeimages {

// setting (gear), view (eye), volume (speaker), auto (fast forward), screenshot (camera).
QStringList IconNames();
QImage IconPicture(const QString& name);

// recordday, keijiban, training.
QStringList TopButtonNames();
QImage TopButtonPicture(const QString& name);

} // namespace makeimages

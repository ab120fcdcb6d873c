// The launcher's splash picture and the companion-game update window's background.

#pragma once

#include <QImage>

namespace makeimages {

// 800 x 383, dark; its lower 40 pixels stay calm for the white status line drawn over them.
QImage SplashPicture();

// 518 x 294, light, so that the window's black and blue labels read well on it.
QImage CompanionUpdatePicture();

} // namespace makeimages

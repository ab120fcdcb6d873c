// The frames of the companion game's animated button: its name "ペロリア" with bouncing,
// colour-cycling letters and twinkling sparkles, 100 x 36.

#pragma once

#include <QImage>

#include <vector>

namespace makeimages {

inline constexpr int BannerFrameDelay = 10; // centiseconds

std::vector<QImage> CompanionBannerFrames();

} // namespace makeimages

#include "presentation/mixer/MixerArithmetic.h"

#include "presentation/mixer/MixerTypes.h"

#include <algorithm>
#include <cmath>

namespace {

std::uint32_t ToChannelValue(double value)
{
    return static_cast<std::uint32_t>(
        std::clamp<long long>(RoundHalfEven(value), 0, MixerVolumeFullScale));
}

} // namespace

long long RoundHalfEven(double value)
{
    const double lower = std::floor(value);
    const double fraction = value - lower;
    if (fraction > 0.5)
        return static_cast<long long>(lower) + 1;
    if (fraction < 0.5)
        return static_cast<long long>(lower);
    const auto whole = static_cast<long long>(lower);
    return whole % 2 == 0 ? whole : whole + 1;
}

double RefreshedBalanceRatio(double stored, std::uint32_t left, std::uint32_t right)
{
    if (static_cast<std::uint64_t>(left) + right <= 2999)
        return stored;
    double ratio = 0.0;
    if (left == 0)
        ratio = LeftSilentBalanceRatio;
    else if (right != 0)
        ratio = static_cast<double>(right) / left;
    return std::fabs(ratio - stored) > stored * 0.001 ? ratio : stored;
}

int VolumePercent(const std::vector<std::uint32_t>& values)
{
    std::uint32_t loudest = 0;
    for (std::size_t i = 0; i < values.size() && i < 2; ++i)
        loudest = std::max(loudest, values[i]);
    return static_cast<int>(
        RoundHalfEven(loudest / static_cast<double>(MixerVolumeFullScale) * 100));
}

std::vector<std::uint32_t> VolumeChannelValues(int percent, int channels, double ratio)
{
    const double v = std::clamp(percent, 0, 100) / 100.0 * MixerVolumeFullScale;
    const std::uint32_t level = ToChannelValue(v);
    std::vector<std::uint32_t> values(static_cast<std::size_t>(std::max(channels, 1)), level);
    if (values.size() == 1)
        return values;
    std::uint32_t left = level;
    std::uint32_t right = level;
    if (level == 0) {
        left = right = 0;
    } else if (ratio > 1) {
        left = ToChannelValue(level / ratio);
    } else {
        right = ToChannelValue(level * ratio);
    }
    values[0] = left;
    values[1] = right;
    std::fill(values.begin() + 2, values.end(), std::max(left, right));
    return values;
}

#pragma once

#include <cstdint>
#include <vector>

// The platform-free arithmetic of the mixer component's speakers volume: percent to channel
// values and back, and the left/right balance ratio that SetVolume keeps.

// Rounds to the nearest whole number, a half to the even neighbour (2.5 -> 2, 3.5 -> 4).
long long RoundHalfEven(double value);

// The balance ratio (right / left) a line starts with.
inline constexpr double InitialBalanceRatio = 1.0;
// The ratio standing for a silent left channel.
inline constexpr double LeftSilentBalanceRatio = 131071.0;

// The stored ratio after reading (left, right): refreshed only when their sum is above 2999,
// to right / left (0 when right is 0, 131071 when left is 0), and replaced only when the new
// ratio differs from the stored one by more than 0.1 % of it.
double RefreshedBalanceRatio(double stored, std::uint32_t left, std::uint32_t right);

// The volume in percent of channel values: max(left, right) / 65535 * 100, rounded half to
// even.
int VolumePercent(const std::vector<std::uint32_t>& values);

// The channel values for a volume in percent (clamped to 0..100): v = percent / 100 * 65535.
// One channel gets round(v); two keep the ratio r: both 0 when round(v) is 0; for r > 1 left
// = round(round(v) / r) and right = round(v); otherwise left = round(v) and right =
// round(round(v) * r). Values are cut to 65535; channels past the second get the larger of
// the first two.
std::vector<std::uint32_t> VolumeChannelValues(int percent, int channels, double ratio);

#pragma once

#include <cstdint>

// The engine's pseudo-random generator (xoshiro256**). It starts seeded from the clock;
// SeedRandom makes the following deals reproducible (tests, seeded simulator runs).
// Bounded draws are unbiased and use only this generator, so a seed gives the same shoes
// on every platform. Each thread has its own generator.
void SeedRandom(std::uint64_t seed);
void SeedRandomFromClock();

// A uniform integer in 0..maxInclusive.
int RandomInt(int maxInclusive);

#pragma once

#include <cstdint>

// The engine's pseudo-random generator (xoshiro256**). It starts seeded from the clock;
// SeedRandom makes the following deals reproducible (tests, seeded simulator runs).
// Bounded draws are unbiased and use only this generator, so a seed gives the same shoes
// on every platform. Each thread has its own generator.
void SeedRandom(std::uint64_t seed);
void SeedRandomFromClock();

namespace random_detail {

struct Xoshiro256
{
    std::uint64_t s[4];

    static std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

    std::uint64_t Next()
    {
        const std::uint64_t result = Rotl(s[1] * 5, 7) * 9;
        const std::uint64_t t = s[1] << 17;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = Rotl(s[3], 45);
        return result;
    }
};

// This thread's generator. It is constant-initialised to all zeros, which no seed gives
// (splitmix64 never fills the state with zeros), so that a draw reaches it without a
// per-thread initialisation call and seeds it from the clock when it is still unseeded.
extern constinit thread_local Xoshiro256 generator;

// The generator, seeded from the clock first when nothing has seeded it yet.
inline Xoshiro256& Generator()
{
    Xoshiro256& g = generator;
    if ((g.s[0] | g.s[1] | g.s[2] | g.s[3]) == 0) [[unlikely]]
        SeedRandomFromClock();
    return g;
}

// The rare continuation of a bounded draw whose first value fell in the rejected zone.
std::uint64_t RedrawBelow(Xoshiro256& g, std::uint64_t range, std::uint64_t m);

} // namespace random_detail

// A uniform integer in 0..maxInclusive. Inline: a shoe draws once per card it settles.
inline int RandomInt(int maxInclusive)
{
    if (maxInclusive <= 0)
        return 0;
    // Lemire's multiply-and-reject: unbiased, one multiplication in the common case.
    const auto range = static_cast<std::uint64_t>(maxInclusive) + 1;
    random_detail::Xoshiro256& g = random_detail::Generator();
    std::uint64_t m = (g.Next() >> 32) * range;
    if (static_cast<std::uint32_t>(m) < range) [[unlikely]]
        m = random_detail::RedrawBelow(g, range, m);
    return static_cast<int>(m >> 32);
}

#include "engine/random.h"

#include <chrono>
#include <random>

namespace {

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

    // The state is filled from the seed with splitmix64, which never yields all zeros.
    void Seed(std::uint64_t seed)
    {
        for (std::uint64_t& word : s) {
            seed += 0x9E3779B97F4A7C15ULL;
            std::uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
            word = z ^ (z >> 31);
        }
    }
};

Xoshiro256& Generator()
{
    thread_local Xoshiro256 generator = [] {
        Xoshiro256 g{};
        const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
        g.Seed(static_cast<std::uint64_t>(ticks) ^ std::random_device{}());
        return g;
    }();
    return generator;
}

} // namespace

void SeedRandom(std::uint64_t seed)
{
    Generator().Seed(seed);
}

void SeedRandomFromClock()
{
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    Generator().Seed(static_cast<std::uint64_t>(ticks) ^ std::random_device{}());
}

int RandomInt(int maxInclusive)
{
    if (maxInclusive <= 0)
        return 0;
    // Lemire's multiply-and-reject: unbiased, one multiplication in the common case.
    const auto range = static_cast<std::uint64_t>(maxInclusive) + 1;
    Xoshiro256& g = Generator();
    std::uint64_t x = g.Next() >> 32;
    std::uint64_t m = x * range;
    auto low = static_cast<std::uint32_t>(m);
    if (low < range) {
        const auto threshold =
            static_cast<std::uint32_t>(-static_cast<std::uint32_t>(range) % range);
        while (low < threshold) {
            x = g.Next() >> 32;
            m = x * range;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<int>(m >> 32);
}

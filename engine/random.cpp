#include "engine/random.h"

#include <chrono>
#include <random>

namespace random_detail {

constinit thread_local Xoshiro256 generator{};

std::uint64_t RedrawBelow(Xoshiro256& g, std::uint64_t range, std::uint64_t m)
{
    const auto threshold = static_cast<std::uint32_t>(-static_cast<std::uint32_t>(range) % range);
    while (static_cast<std::uint32_t>(m) < threshold)
        m = (g.Next() >> 32) * range;
    return m;
}

} // namespace random_detail

namespace {

// The state is filled from the seed with splitmix64, which never yields all zeros.
void Seed(random_detail::Xoshiro256& g, std::uint64_t seed)
{
    for (std::uint64_t& word : g.s) {
        seed += 0x9E3779B97F4A7C15ULL;
        std::uint64_t z = seed;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        word = z ^ (z >> 31);
    }
}

} // namespace

void SeedRandom(std::uint64_t seed)
{
    Seed(random_detail::generator, seed);
}

void SeedRandomFromClock()
{
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    Seed(random_detail::generator, static_cast<std::uint64_t>(ticks) ^ std::random_device{}());
}

#include "betsystem/unit_groups.h"

#include <algorithm>
#include <cstddef>
#include <optional>

namespace {

// A run r(from) ... r(to) of the newest-first list.
struct Run
{
    std::size_t from = 0;
    std::size_t to = 0;
};

class NewestFirst
{
public:
    explicit NewestFirst(std::span<const int> units) : units_(units) {}
    std::size_t size() const { return units_.size(); }
    long long operator[](std::size_t k) const { return units_[units_.size() - 1 - k]; }

private:
    std::span<const int> units_;
};

// The first run (by start, then by end) within [begin, n) that sums to target, when every
// unit is positive: the run sums grow with the end, so one window slides over the list.
std::optional<Run> FirstRunOfPositives(const NewestFirst& r, std::size_t begin, long long target)
{
    if (target <= 0)
        return std::nullopt;
    const std::size_t n = r.size();
    std::size_t end = begin; // the window is [from, end)
    long long sum = 0;
    for (std::size_t from = begin; from < n; ++from) {
        // A run from `from` that ends before the window's end is part of a run found below
        // target for an earlier start, so it is below target too: the window never shrinks
        // at its end.
        while (end < n && sum < target)
            sum += r[end++];
        if (sum == target)
            return Run{from, end - 1};
        sum -= r[from];
    }
    return std::nullopt;
}

// The same for any units, summing every run.
std::optional<Run> FirstRunOfAny(const NewestFirst& r, std::size_t begin, long long target)
{
    const std::size_t n = r.size();
    for (std::size_t from = begin; from < n; ++from) {
        long long sum = 0;
        for (std::size_t to = from; to < n; ++to) {
            sum += r[to];
            if (sum == target)
                return Run{from, to};
        }
    }
    return std::nullopt;
}

} // namespace

std::vector<int> FirstGroupSummingTo(std::span<const int> unitsOldestFirst, long long amount)
{
    const NewestFirst r(unitsOldestFirst);
    const bool allPositive = std::all_of(unitsOldestFirst.begin(), unitsOldestFirst.end(),
                                         [](int unit) { return unit > 0; });
    for (std::size_t head = 0; head < r.size(); ++head) {
        if (r[head] == amount)
            return {static_cast<int>(r[head])};
        const long long rest = amount - r[head];
        const std::optional<Run> run =
            allPositive ? FirstRunOfPositives(r, head + 1, rest) : FirstRunOfAny(r, head + 1, rest);
        if (!run)
            continue;
        std::vector<int> group;
        group.reserve(run->to - run->from + 2);
        group.push_back(static_cast<int>(r[head]));
        for (std::size_t k = run->from; k <= run->to; ++k)
            group.push_back(static_cast<int>(r[k]));
        return group;
    }
    return {};
}

// Cancelling units worth an amount in the "Unit" system, and the order in which groups of
// units are tried.

#include "betsystem/unit_groups.h"
#include "betsystem/unit_sys.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <numeric>
#include <random>
#include <vector>

TEST(RemoveAmount, FindsAUnitAGroupAnAmountOneOffOrCancelsFromTheEnd)
{
    const struct
    {
        const char* units;
        long long amount;
        const char* after;
        bool removedByValue;
    } cases[] = {
        {"3,5,7", 9, "5", true},      // nothing sums to 9; 10 = {7,3}
        {"10,20", 13, "10,7", false}, // nothing for 13, 14 or 12: 20 shrinks by 13
        {"1,2,3,4", 5, "2,3", true},  // {4,1} comes before {3,2}
        {"3,5,7", 11, "3", true},     // 12 = {7,5} is tried before 10 = {7,3}
        {"2,6", 9, "", true},         // 10 fails, 8 = {6,2}
        {"5,1,5", 5, "5,1", true},    // the newest unit of that value goes
        {"4,9,2", 6, "9", true},      // {2,4} skips the 9 between them
        {"1,2", 10, "", false},       // cancelling pops every unit not larger than the rest
        {"9,1", 5, "5", false},       // pops the 1, then the 9 shrinks by the 4 left
    };
    for (const auto& c : cases) {
        TUnitSys unit;
        unit.SetUnitText(c.units);
        EXPECT_EQ(unit.RemoveAmount(c.amount, true), c.removedByValue)
            << c.units << " / " << c.amount;
        EXPECT_EQ(unit.GetUnitText(), c.after) << c.units << " / " << c.amount;
    }
}

TEST(RemoveAmount, ANestedTryNeitherWidensTheAmountNorCancels)
{
    TUnitSys unit;
    unit.SetUnitText("10,20");
    EXPECT_FALSE(unit.RemoveAmount(13, false));
    EXPECT_FALSE(unit.RemoveAmount(29, false));
    EXPECT_EQ(unit.GetUnitText(), "10,20");
    EXPECT_TRUE(unit.RemoveAmount(30, false));
    EXPECT_EQ(unit.GetUnitText(), "");
}

namespace {

// The groups in the order the system tries them, listed one by one: units newest first
// r0 .. r(n-1); for each head ri, {ri}, then for each gap start j from i to n-1 the groups
// {ri, r(j+1)}, {ri, r(j+1), r(j+2)}, ... up to r(n-1).
std::vector<int> FirstGroupListed(const std::vector<int>& oldestFirst, long long amount)
{
    const std::vector<int> r(oldestFirst.rbegin(), oldestFirst.rend());
    const std::size_t n = r.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (r[i] == amount)
            return {r[i]};
        for (std::size_t j = i; j < n; ++j)
            for (std::size_t k = j + 1; k < n; ++k) {
                std::vector<int> group{r[i]};
                group.insert(group.end(), r.begin() + static_cast<std::ptrdiff_t>(j + 1),
                             r.begin() + static_cast<std::ptrdiff_t>(k + 1));
                if (std::accumulate(group.begin(), group.end(), 0LL) == amount)
                    return group;
            }
    }
    return {};
}

} // namespace

TEST(UnitGroups, TheFirstMatchingGroupIsTheFirstInTheListedOrder)
{
    std::mt19937 random(20240611);
    for (int trial = 0; trial < 3000; ++trial) {
        const bool withNonPositive = trial % 3 == 0;
        std::uniform_int_distribution<int> unit(withNonPositive ? -3 : 1, 9);
        std::vector<int> units(std::uniform_int_distribution<std::size_t>(0, 9)(random));
        for (int& u : units)
            u = unit(random);
        const long long amount = std::uniform_int_distribution<int>(-2, 40)(random);
        EXPECT_EQ(FirstGroupSummingTo(units, amount), FirstGroupListed(units, amount))
            << "trial " << trial;
    }
}

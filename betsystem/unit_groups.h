#pragma once

#include <span>
#include <vector>

// The first group of units that sums to amount, in the order in which the "Unit" system
// tries them. The units are read newest first, r0 ... r(n-1); for each head ri in turn come
// first {ri}, then {ri, r(j+1)}, {ri, r(j+1), r(j+2)}, ... up to r(n-1), for each gap start
// j from i to n-1. Returns the group's values in that order (head first), or nothing when
// no group sums to amount.
//
// The groups are never listed: there are O(n^3) of them. With positive units (the normal
// case) each head costs one sliding window, O(n) (O(n^2) in all); with any unit <= 0 the
// runs are summed one by one.
std::vector<int> FirstGroupSummingTo(std::span<const int> unitsOldestFirst, long long amount);

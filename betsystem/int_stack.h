#pragma once

#include <vector>

// A list of 32-bit integers used as a stack at its end, oldest entry first. Popping an empty
// list is no error: it gives EmptyStack and the list stays empty.
//
// The storage is a std::vector: its geometric growth keeps a push O(1) amortised however long
// a losing streak makes the list (at most two pushes per round, so a run of a million rounds
// holds at most a few million entries).
class TIntStack
{
public:
    static constexpr int EmptyStack = -500;

    TIntStack() = default;
    virtual ~TIntStack() = default;

    void Push(int value) { items_.push_back(value); }
    // Removes and returns the newest entry, or EmptyStack.
    int Pop();
    // Removes and returns the oldest entry, or EmptyStack.
    int PopFront();
    // Empties the list.
    virtual void Clear() { items_.clear(); }

    int Count() const { return static_cast<int>(items_.size()); }
    bool Empty() const { return items_.empty(); }

protected:
    std::vector<int> items_;
};

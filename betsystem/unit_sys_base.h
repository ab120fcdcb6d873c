#pragma once

// What the three automatic systems share: the starting units, the largest stake and the
// loss handlers with their check against it.

#include "betsystem/bet_system.h"
#include "betsystem/int_stack.h"

#include <string>
#include <string_view>
#include <vector>

class TUnitSysBase : public TIntStack, public IBetSystem
{
public:
    // "Unit" and "UnitCocomo": pattern is the starting units, ","-separated whole numbers.
    // Codes: -2 no unit; -1 a unit that is not a whole number >= 1 (the units before it stay
    // in the list); -5 maxBet <= 0, whatever came before. Any error sets the message
    // "ファイル形式が不正です".
    BetSystemResult Init(std::string_view pattern, int maxBet, bool isTruncMaxBet) override;

    std::string GetUnitText() const override;
    int GetUnitCount() const override { return Count(); }

    // One loss pushes the stake once, a larger loss twice; then the stake is checked
    // against the largest stake.
    void OnLoseEven(int stake) override;
    void OnLoseDouble(int stake) override;
    void OnLoseOther(int stake) override { OnLoseDouble(stake); }

    // Empties the list but keeps the capped state and the starting units.
    void SetUnitText(std::string_view text) override;

    // Empties the list and forgets the cap.
    void Clear() override;
    // Begins a new set: the list becomes the starting units again.
    virtual void Restart();

    // Whether the last loss capped the stake at the largest stake.
    bool Capped() const { return capped_; }

protected:
    // After a loss: a stake above the largest stake restarts the set when restarting is
    // chosen or the stake was capped already; otherwise it is capped once, exactly.
    void CheckMaxBet();
    // Rewrites the newest unit so that GetBet() equals maxBet_.
    virtual void CapNewestUnit();

    static BetSystemResult InitResult(int code);

    int First() const { return items_.front(); }
    int Newest() const { return items_.back(); }
    int SecondNewest() const { return items_[items_.size() - 2]; }

    std::vector<int> baseUnits_;
    bool capped_ = false;
    bool isTruncMaxBet_ = false;
    int maxBet_ = 0;
};

// a + b, or the nearest 32-bit integer when the sum lies outside that range: units are
// 32-bit, and a stake that overflowed would turn negative and slip under the largest stake.
int SaturatedSum(long long a, long long b);

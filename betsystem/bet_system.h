#pragma once

// The interface of the automatic bet systems ("Cocomo", "Unit", "UnitCocomo"): a list of
// whole-number units, oldest first, from which each round's stake is taken and which every
// won or lost round changes.

#include <string>
#include <string_view>

// The outcome of setting a system up: code 0 and no message on success.
struct BetSystemResult
{
    int code = 0;
    std::string message;
};

class IBetSystem
{
public:
    virtual ~IBetSystem() = default;

    IBetSystem(const IBetSystem&) = delete;
    IBetSystem& operator=(const IBetSystem&) = delete;

    // Starts the system from the pattern file's text (the units, or the starting stake of
    // "Cocomo"), the largest stake and what to do when a stake would exceed it.
    virtual BetSystemResult Init(std::string_view pattern, int maxBet, bool isTruncMaxBet) = 0;
    // The stake of the next round.
    virtual int GetBet() const = 0;
    // The units joined by "," (for the play log), and how many there are.
    virtual std::string GetUnitText() const = 0;
    virtual int GetUnitCount() const = 0;

    // A won round, by how much it paid (even money, 3:2, twice the stake, anything else).
    virtual void OnWinEven() = 0;
    virtual void OnWinBlackjack() = 0;
    virtual void OnWinDouble() = 0;
    virtual void OnWinOther() = 0;
    // A lost round, by how much was lost; stake is the round's stake, GetBet() before the
    // call.
    virtual void OnLoseEven(int stake) = 0;
    virtual void OnLoseDouble(int stake) = 0;
    virtual void OnLoseOther(int stake) = 0;

    // Replaces the units by the whole numbers >= 1 at the start of a ","-separated text.
    virtual void SetUnitText(std::string_view text) = 0;

protected:
    IBetSystem() = default;
};

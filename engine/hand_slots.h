#pragma once

#include "engine/card.h"

#include <array>
#include <cstdint>
#include <string>

// The marker written in the slot after a hand's last card.
enum class HandMarker : std::uint8_t {
    None = 0,
    End = 0xF0,
    Burst = 0xF1,
    Surrender = 0xF2,
};

// A hand's list of text slots: its cards from slot 0, then one marker. A list is either
// empty (no slots, as at start-up) or has its ten slots (after the hands are reset).
class HandSlots
{
public:
    static constexpr int SlotCount = 10;

    // Ten empty slots.
    void Reset()
    {
        slots_ = {};
        size_ = SlotCount;
    }
    // No slots at all.
    void Clear()
    {
        slots_.fill(0);
        size_ = 0;
    }

    int Size() const { return size_; }
    Card CardAt(int slot) const
    {
        const std::uint8_t code = slots_[static_cast<size_t>(slot)];
        return code <= 52 ? Card::FromCode(code) : Card();
    }
    HandMarker MarkerAt(int slot) const
    {
        const std::uint8_t code = slots_[static_cast<size_t>(slot)];
        return code > 52 ? static_cast<HandMarker>(code) : HandMarker::None;
    }
    bool IsEmptyAt(int slot) const { return slots_[static_cast<size_t>(slot)] == 0; }

    void SetCard(int slot, Card card) { slots_[static_cast<size_t>(slot)] = card.Code(); }
    void SetMarker(int slot, HandMarker marker)
    {
        slots_[static_cast<size_t>(slot)] = static_cast<std::uint8_t>(marker);
    }
    void ClearSlot(int slot) { slots_[static_cast<size_t>(slot)] = 0; }

    // The slot's text: a card code, "END", "BURST", "SURRENDER" or empty.
    std::string SlotText(int slot) const;
    // Every slot joined by "," ("H10,S7,END,,,,,,,"); empty for a list without slots.
    std::string Text() const;

private:
    std::array<std::uint8_t, SlotCount> slots_{};
    int size_ = 0;
};

const char* MarkerText(HandMarker marker);

#pragma once

#include "presentation/ScaleAnimater.h"

#include <QPointer>

#include <vector>

// The registry of running animaters: slots that are reused once empty, the list growing by
// 10 slots when full. The program keeps one for the breathing chip buttons (StartPulse).
class TAnimateManeger
{
public:
    static constexpr int GrowBy = 10;

    // Puts the animater into the first empty slot and returns the slot's index.
    int Add(TAnimater* animater);
    // The control's registered animater that has not finished, or null.
    TAnimater* Find(const QWidget* control) const;
    // Empties the animater's slot and deletes it once control returns to the event loop.
    void Release(TAnimater* animater);

    int Capacity() const { return static_cast<int>(slots_.size()); }
    int Count() const;

private:
    std::vector<QPointer<TAnimater>> slots_;
};

// Starts the breathing of a chip button under the mouse: it grows to width x height and back
// in legs of `duration` ms, centred, until StopPulse. Returns the registry slot + 1, or 0 (and
// starts nothing) when the control is already breathing. The table uses 70 x 70 in 150 ms.
int StartPulse(QWidget* control, int width, int height, int duration);

// Ends the control's breathing: it finishes at its starting size (a growing leg first runs
// back down), then frees its slot. A breathing that has not begun is freed at once.
void StopPulse(QWidget* control);

// Whether the control is breathing (started and not yet back and stopped).
bool IsPulsing(const QWidget* control);

#include "presentation/AnimateManeger.h"

#include "presentation/ScaleAnimater.h"

#include <algorithm>

namespace {

// The breathing chip buttons of the program.
TAnimateManeger& PulseRegistry()
{
    static TAnimateManeger registry;
    return registry;
}

} // namespace

int TAnimateManeger::Add(TAnimater* animater)
{
    auto empty = std::find_if(slots_.begin(), slots_.end(),
                              [](const QPointer<TAnimater>& slot) { return slot.isNull(); });
    if (empty == slots_.end()) {
        const auto used = slots_.size();
        slots_.resize(used + GrowBy);
        empty = slots_.begin() + static_cast<std::ptrdiff_t>(used);
    }
    *empty = animater;
    return static_cast<int>(empty - slots_.begin());
}

TAnimater* TAnimateManeger::Find(const QWidget* control) const
{
    for (const auto& slot : slots_) {
        if (slot && !slot->Done() && slot->Control() == control)
            return slot;
    }
    return nullptr;
}

void TAnimateManeger::Release(TAnimater* animater)
{
    for (auto& slot : slots_) {
        if (slot == animater)
            slot.clear();
    }
    if (animater)
        animater->deleteLater();
}

int TAnimateManeger::Count() const
{
    return static_cast<int>(
        std::count_if(slots_.begin(), slots_.end(),
                      [](const QPointer<TAnimater>& slot) { return !slot.isNull(); }));
}

int StartPulse(QWidget* control, int width, int height, int duration)
{
    TAnimateManeger& registry = PulseRegistry();
    if (!control || registry.Find(control))
        return 0;
    auto* animater = new TScaleAnimater(control, width, height, duration);
    animater->OnFinish = [](TAnimater* done) { PulseRegistry().Release(done); };
    const int index = registry.Add(animater);
    animater->Start();
    return index + 1;
}

void StopPulse(QWidget* control)
{
    TAnimateManeger& registry = PulseRegistry();
    TAnimater* animater = control ? registry.Find(control) : nullptr;
    if (!animater)
        return;
    if (animater->Running())
        animater->RequestStop();
    else
        registry.Release(animater);
}

bool IsPulsing(const QWidget* control)
{
    return control && PulseRegistry().Find(control) != nullptr;
}

#include "common/MessagePump.h"

#include <utility>

namespace {

// The installed pump; empty until the window layer installs one.
std::function<void()>& Pump()
{
    static std::function<void()> pump;
    return pump;
}

} // namespace

void SetMessagePump(std::function<void()> pump)
{
    Pump() = std::move(pump);
}

void ProcessMessages()
{
    if (const auto& pump = Pump())
        pump();
}

#include "presentation/soundui/SoundDevices.h"

#include "presentation/volume/PulseOutputVolume.h"

namespace {

const SoundDevices* active = nullptr;

} // namespace

SoundDevices SystemSoundDevices()
{
    return {&ObtainOutputVolumeControl, &MakeSystemMixerBackend};
}

const SoundDevices& ActiveSoundDevices()
{
    static const SoundDevices system = SystemSoundDevices();
    return active ? *active : system;
}

std::unique_ptr<OutputVolumeControl> ActiveOutputVolume()
{
    const SoundDevices& devices = ActiveSoundDevices();
    return devices.outputVolume ? devices.outputVolume() : nullptr;
}

ScopedSoundDevices::ScopedSoundDevices(SoundDevices devices)
    : devices_(std::move(devices)), previous_(active)
{
    active = &devices_;
}

ScopedSoundDevices::~ScopedSoundDevices()
{
    active = previous_;
}

#pragma once

#include "presentation/mixer/MixerBackend.h"
#include "presentation/sound/OutputVolumeControl.h"

#include <functional>
#include <memory>

// Where the sound windows get the system's volume services: the output volume control (null
// when no sound server answers) and the legacy mixer's backend. The system's are libpulse and
// ALSA; tests put their own in place with ScopedSoundDevices.
struct SoundDevices
{
    std::function<std::unique_ptr<OutputVolumeControl>()> outputVolume;
    std::function<std::unique_ptr<MixerBackend>()> mixerBackend;
};

SoundDevices SystemSoundDevices();

// The devices in force: the innermost ScopedSoundDevices', else the system's.
const SoundDevices& ActiveSoundDevices();

// A new output volume control from the devices in force; null when there is none.
std::unique_ptr<OutputVolumeControl> ActiveOutputVolume();

// Puts other devices in force for its lifetime.
class ScopedSoundDevices
{
public:
    explicit ScopedSoundDevices(SoundDevices devices);
    ~ScopedSoundDevices();
    ScopedSoundDevices(const ScopedSoundDevices&) = delete;
    ScopedSoundDevices& operator=(const ScopedSoundDevices&) = delete;

private:
    SoundDevices devices_;
    const SoundDevices* previous_;
};

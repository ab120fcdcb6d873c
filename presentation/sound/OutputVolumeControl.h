#pragma once

// The master volume of the system's default output device: the whole device, not only this
// program's sound. The platform's implementation lives elsewhere; the main window installs one
// on its SoundPlayers (SoundPlayers.h) when it can obtain it, and ApplySoundSettings applies
// the stored volume through it. Without one the volume is simply not applied.
class OutputVolumeControl
{
public:
    virtual ~OutputVolumeControl() = default;

    // Sets the level, 0.0 (silent) to 1.0 (full scale). False when the device refuses it,
    // a level outside that range included.
    virtual bool SetLevel(float level) = 0;
    // The present level, 0.0 to 1.0. False (level untouched) when it cannot be read.
    virtual bool GetLevel(float& level) = 0;
};

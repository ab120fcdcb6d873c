#pragma once

#include "presentation/mixer/MixerTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// What the mixer component needs from the platform: the devices, their lines and controls,
// reading and writing a control's channel values (volume controls run 0..65535, switches 0/1)
// and change notifications. TMixer (TMixer.h) builds its model on it; AlsaMixerBackend is the
// platform's, tests use a fake. Texts are code page 932.

struct MixerControlInfo
{
    std::uint32_t id = 0; // unique within its device
    TMixerControlType type = TMixerControlType::ctUnknown;
    bool uniform = false; // one value for all channels
    std::string name;
    std::string shortName;
    std::int64_t minimum = 0;
    std::int64_t maximum = 0;
    std::uint32_t steps = 0;
};

struct MixerLineInfo
{
    std::uint32_t id = 0; // unique within its device
    TMixerLineType type = TMixerLineType::ltUnknown;
    std::string name;
    std::string shortName;
    int channels = 1;
    std::vector<MixerControlInfo> controls;
};

struct MixerDestinationInfo : MixerLineInfo
{
    std::vector<MixerLineInfo> sources;
};

struct MixerDeviceInfo
{
    std::string name;
    std::vector<MixerDestinationInfo> destinations;
};

class MixerBackend
{
public:
    // Receives the change notifications of opened devices. The backend may call it from any
    // thread; TMixer hands the news on to the main thread.
    class Listener
    {
    public:
        virtual void ControlChanged(int device, std::uint32_t controlId) = 0;
        virtual void LineChanged(int device, std::uint32_t lineId) = 0;

    protected:
        ~Listener() = default;
    };

    virtual ~MixerBackend() = default;

    virtual int DeviceCount() = 0;
    // Opens a device, describes it and starts its notifications to the listener; false when it
    // cannot be opened (a scan skips it). Lines whose description fails are left out.
    virtual bool Open(int device, Listener* listener, MixerDeviceInfo& info) = 0;
    // Closes an opened device; its notifications stop.
    virtual void Close(int device) = 0;

    // The control's values, `count` of them (one per channel, or one for a uniform control).
    // MixerResult::NoError or the code of the failure.
    virtual int GetValues(int device, std::uint32_t controlId, int count,
                          std::vector<std::uint32_t>& values) = 0;
    virtual int SetValues(int device, std::uint32_t controlId,
                          const std::vector<std::uint32_t>& values) = 0;

    // File descriptors that become readable when an opened device has news; TMixer watches
    // them on the main thread and then calls HandleNotifications, which reports false when the
    // descriptors broke (the device went away) and are no longer worth watching. None for a
    // backend that calls its listener by itself.
    virtual std::vector<int> NotificationDescriptors(int /*device*/) { return {}; }
    virtual bool HandleNotifications(int /*device*/) { return true; }
};

// The platform's mixer: ALSA's simple mixer (AlsaMixerBackend.h).
std::unique_ptr<MixerBackend> MakeSystemMixerBackend();

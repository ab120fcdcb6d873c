#pragma once

#include "presentation/mixer/MixerBackend.h"

#include <memory>
#include <string>
#include <vector>

// The mixer backend over ALSA's simple mixer. Device 0 is ALSA's "default" device (the sound
// server's mixer while one runs), then one device per sound card ("hw:N"). On each device the
// "Master" playback element stands in for the speakers destination (the first playback
// element with a volume when there is no "Master"), the other playback elements are its
// sources; a "Headphone" element is a headphones destination; the capture elements make a
// wave-in destination ("Capture", else the first one) with the others as its sources. Each
// element gives a volume control (0..65535, the first two channels) and, from its switch, a
// mute control. Change notifications come from the element callbacks when the descriptors of
// the device are readable.
class AlsaMixerBackend final : public MixerBackend
{
public:
    AlsaMixerBackend();
    ~AlsaMixerBackend() override;
    AlsaMixerBackend(const AlsaMixerBackend&) = delete;
    AlsaMixerBackend& operator=(const AlsaMixerBackend&) = delete;

    // The ALSA names of the devices, in device order.
    const std::vector<std::string>& DeviceNames() const { return names_; }

    int DeviceCount() override;
    bool Open(int device, Listener* listener, MixerDeviceInfo& info) override;
    void Close(int device) override;
    int GetValues(int device, std::uint32_t controlId, int count,
                  std::vector<std::uint32_t>& values) override;
    int SetValues(int device, std::uint32_t controlId,
                  const std::vector<std::uint32_t>& values) override;
    std::vector<int> NotificationDescriptors(int device) override;
    bool HandleNotifications(int device) override;

    struct Device;

private:
    Device* Opened(int device) const;

    std::vector<std::string> names_;
    std::vector<std::unique_ptr<Device>> devices_;
};

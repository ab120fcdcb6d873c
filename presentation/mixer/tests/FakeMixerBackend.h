#pragma once

// A mixer backend in memory for tests: devices described by the test, control values kept in
// a table, failures on demand, and notifications fired at will. The state is shared, so a test
// keeps its hands on it after TMixer has taken the backend.

#include "presentation/mixer/MixerBackend.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

namespace mixertest {

struct FakeMixerState
{
    struct Device
    {
        MixerDeviceInfo info;
        bool opens = true;
    };

    std::vector<Device> devices;
    std::map<std::pair<int, std::uint32_t>, std::vector<std::uint32_t>> values;
    std::vector<std::vector<std::uint32_t>> writes; // every SetValues, in order
    int failGet = 0;                                // result code of every read; 0: none
    int failSet = 0;
    std::set<int> open;
    MixerBackend::Listener* listener = nullptr;

    std::vector<std::uint32_t>& Values(std::uint32_t controlId, int device = 0)
    {
        return values[{device, controlId}];
    }
};

class FakeMixerBackend final : public MixerBackend
{
public:
    explicit FakeMixerBackend(std::shared_ptr<FakeMixerState> state) : state_(std::move(state)) {}

    int DeviceCount() override { return static_cast<int>(state_->devices.size()); }
    bool Open(int device, Listener* listener, MixerDeviceInfo& info) override
    {
        const FakeMixerState::Device& fake = state_->devices.at(static_cast<std::size_t>(device));
        if (!fake.opens)
            return false;
        info = fake.info;
        state_->listener = listener;
        state_->open.insert(device);
        return true;
    }
    void Close(int device) override { state_->open.erase(device); }
    int GetValues(int device, std::uint32_t controlId, int,
                  std::vector<std::uint32_t>& values) override
    {
        if (state_->failGet != 0)
            return state_->failGet;
        values = state_->Values(controlId, device);
        return 0;
    }
    int SetValues(int device, std::uint32_t controlId,
                  const std::vector<std::uint32_t>& values) override
    {
        if (state_->failSet != 0)
            return state_->failSet;
        state_->Values(controlId, device) = values;
        state_->writes.push_back(values);
        return 0;
    }

private:
    std::shared_ptr<FakeMixerState> state_;
};

// Control and line numbers of the device that SpeakersDevice describes.
inline constexpr std::uint32_t kSpeakersLine = 1;
inline constexpr std::uint32_t kSpeakersVolume = 10;
inline constexpr std::uint32_t kSpeakersMute = 11;
inline constexpr std::uint32_t kWaveLine = 2;
inline constexpr std::uint32_t kWaveVolume = 20;

inline MixerControlInfo Control(std::uint32_t id, TMixerControlType type, const char* name)
{
    MixerControlInfo control;
    control.id = id;
    control.type = type;
    control.name = name;
    control.maximum = 65535;
    return control;
}

inline MixerLineInfo Line(std::uint32_t id, TMixerLineType type, const char* name, int channels,
                          std::vector<MixerControlInfo> controls)
{
    MixerLineInfo line;
    line.id = id;
    line.type = type;
    line.name = name;
    line.channels = channels;
    line.controls = std::move(controls);
    return line;
}

// A sound card: speakers (volume and mute) with a wave-out source, a microphone source, a
// line-in source without controls and a synthesizer with only a bass control; then a wave-in
// destination without controls of its own and one line-in source with a volume.
inline MixerDeviceInfo SpeakersDevice(int channels)
{
    MixerDeviceInfo device;
    device.name = "Fake Card";
    MixerDestinationInfo speakers;
    static_cast<MixerLineInfo&>(speakers) =
        Line(kSpeakersLine, TMixerLineType::dtSpeakers, "Master", channels,
             {Control(kSpeakersVolume, TMixerControlType::ctVolume, "Master Volume"),
              Control(kSpeakersMute, TMixerControlType::ctMute, "Master Mute")});
    speakers.sources = {
        Line(kWaveLine, TMixerLineType::ltWaveOut, "PCM", channels,
             {Control(kWaveVolume, TMixerControlType::ctVolume, "PCM Volume")}),
        Line(3, TMixerLineType::ltMicrophone, "Mic", 1,
             {Control(30, TMixerControlType::ctVolume, "Mic Volume")}),
        Line(4, TMixerLineType::ltLine, "Line", 2, {}),
        Line(5, TMixerLineType::ltSynthesizer, "Synth", 2,
             {Control(50, TMixerControlType::ctBass, "Synth Bass")}),
    };
    MixerDestinationInfo waveIn;
    static_cast<MixerLineInfo&>(waveIn) = Line(6, TMixerLineType::dtWaveIn, "Capture", 2, {});
    waveIn.sources = {Line(7, TMixerLineType::ltLine, "Line In", 2,
                           {Control(70, TMixerControlType::ctVolume, "Line In Volume")})};
    device.destinations = {speakers, waveIn};
    return device;
}

} // namespace mixertest

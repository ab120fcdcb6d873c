#include "presentation/mixer/AlsaMixerBackend.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include <poll.h>

namespace {

// ALSA reports its errors on standard error unless told otherwise; a missing device or sound
// server is an ordinary outcome here, so the messages are muted while this backend calls it.
void QuietAlsaError(const char*, int, const char*, int, const char*, ...) {}

class QuietAlsa
{
public:
    QuietAlsa() : previous_(snd_lib_error) { snd_lib_error_set_handler(&QuietAlsaError); }
    ~QuietAlsa() { snd_lib_error_set_handler(previous_); }
    QuietAlsa(const QuietAlsa&) = delete;
    QuietAlsa& operator=(const QuietAlsa&) = delete;

private:
    snd_lib_error_handler_t previous_;
};

int ResultOf(int alsaError)
{
    switch (-alsaError) {
    case 0:
        return MixerResult::NoError;
    case ENOMEM:
        return MixerResult::NoMemory;
    case EINVAL:
        return MixerResult::InvalidParameter;
    case ENODEV:
    case ENXIO:
    case ENOENT:
        return MixerResult::NoDriver;
    case EBADF:
    case EBADFD:
        return MixerResult::InvalidHandle;
    default:
        return MixerResult::Error;
    }
}

// Source line types by the leading word of an element's name.
struct SourceName
{
    std::string_view prefix;
    TMixerLineType type;
};
constexpr std::array<SourceName, 10> kSourceNames = {{
    {"PCM", TMixerLineType::ltWaveOut},
    {"Line", TMixerLineType::ltLine},
    {"CD", TMixerLineType::ltCompactDisk},
    {"Mic", TMixerLineType::ltMicrophone},
    {"Synth", TMixerLineType::ltSynthesizer},
    {"PC Speaker", TMixerLineType::ltPcSpeaker},
    {"Beep", TMixerLineType::ltPcSpeaker},
    {"Aux", TMixerLineType::ltAuxiliary},
    {"Phone", TMixerLineType::ltTelephone},
    {"IEC958", TMixerLineType::ltDigital},
}};

TMixerLineType SourceType(std::string_view name)
{
    for (const SourceName& source : kSourceNames) {
        if (name.starts_with(source.prefix))
            return source.type;
    }
    return TMixerLineType::ltUnknown;
}

constexpr std::array<snd_mixer_selem_channel_id_t, 2> kChannels = {SND_MIXER_SCHN_FRONT_LEFT,
                                                                   SND_MIXER_SCHN_FRONT_RIGHT};

// One side (playback or capture) of a simple mixer element, as one line.
struct ElementLine
{
    snd_mixer_elem_t* elem = nullptr; // null once the element is gone
    bool capture = false;
    std::uint32_t lineId = 0;
    bool hasVolume = false;
    bool hasSwitch = false;
    int channels = 1;
    long minimum = 0;
    long maximum = 0;

    std::uint32_t VolumeId() const { return hasVolume ? lineId * 2 : 0; }
    std::uint32_t MuteId() const { return hasSwitch ? lineId * 2 + 1 : 0; }

    std::uint32_t ToMixer(long value) const
    {
        if (maximum <= minimum)
            return 0;
        const double scaled =
            std::round(static_cast<double>(value - minimum) * MixerVolumeFullScale /
                       static_cast<double>(maximum - minimum));
        return static_cast<std::uint32_t>(std::clamp(scaled, 0.0, double{MixerVolumeFullScale}));
    }
    long ToAlsa(std::uint32_t value) const
    {
        return minimum + std::lround(static_cast<double>(std::min(value, MixerVolumeFullScale)) *
                                     static_cast<double>(maximum - minimum) / MixerVolumeFullScale);
    }
};

std::string ElementName(snd_mixer_elem_t* elem)
{
    std::string name = snd_mixer_selem_get_name(elem);
    if (const unsigned index = snd_mixer_selem_get_index(elem); index > 0)
        name += "," + std::to_string(index);
    return name;
}

ElementLine DescribeSide(snd_mixer_elem_t* elem, bool capture)
{
    ElementLine line;
    line.elem = elem;
    line.capture = capture;
    if (capture) {
        line.hasVolume = snd_mixer_selem_has_capture_volume(elem) != 0;
        line.hasSwitch = snd_mixer_selem_has_capture_switch(elem) != 0;
        const bool single = snd_mixer_selem_is_capture_mono(elem) != 0 ||
                            snd_mixer_selem_has_capture_volume_joined(elem) != 0;
        line.channels = single ? 1 : 2;
        if (line.hasVolume)
            snd_mixer_selem_get_capture_volume_range(elem, &line.minimum, &line.maximum);
    } else {
        line.hasVolume = snd_mixer_selem_has_playback_volume(elem) != 0;
        line.hasSwitch = snd_mixer_selem_has_playback_switch(elem) != 0;
        const bool single = snd_mixer_selem_is_playback_mono(elem) != 0 ||
                            snd_mixer_selem_has_playback_volume_joined(elem) != 0;
        line.channels = single ? 1 : 2;
        if (line.hasVolume)
            snd_mixer_selem_get_playback_volume_range(elem, &line.minimum, &line.maximum);
    }
    return line;
}

MixerLineInfo LineInfo(const ElementLine& line, TMixerLineType type)
{
    MixerLineInfo info;
    info.id = line.lineId;
    info.type = type;
    info.name = ElementName(line.elem);
    info.shortName = info.name.substr(0, 16);
    info.channels = line.channels;
    if (line.hasVolume) {
        MixerControlInfo volume;
        volume.id = line.VolumeId();
        volume.type = TMixerControlType::ctVolume;
        volume.name = info.name + " Volume";
        volume.shortName = "Volume";
        volume.maximum = MixerVolumeFullScale;
        volume.steps = static_cast<std::uint32_t>(std::max(line.maximum - line.minimum, 0L));
        info.controls.push_back(volume);
    }
    if (line.hasSwitch) {
        MixerControlInfo mute;
        mute.id = line.MuteId();
        mute.type = TMixerControlType::ctMute;
        mute.uniform = true;
        mute.name = info.name + " Mute";
        mute.shortName = "Mute";
        mute.maximum = 1;
        mute.steps = 2;
        info.controls.push_back(mute);
    }
    return info;
}

int ElementCallback(snd_mixer_elem_t* elem, unsigned int mask);

} // namespace

struct AlsaMixerBackend::Device
{
    int index = -1;
    snd_mixer_t* mixer = nullptr;
    MixerBackend::Listener* listener = nullptr;
    std::vector<ElementLine> lines;

    ElementLine* LineOfControl(std::uint32_t controlId)
    {
        for (ElementLine& line : lines) {
            if (controlId != 0 && (line.VolumeId() == controlId || line.MuteId() == controlId))
                return &line;
        }
        return nullptr;
    }

    std::vector<pollfd> PollDescriptors() const
    {
        const int count = snd_mixer_poll_descriptors_count(mixer);
        std::vector<pollfd> descriptors(static_cast<std::size_t>(std::max(count, 0)));
        if (count > 0) {
            const int filled =
                snd_mixer_poll_descriptors(mixer, descriptors.data(), static_cast<unsigned>(count));
            descriptors.resize(static_cast<std::size_t>(std::max(filled, 0)));
        }
        return descriptors;
    }
};

namespace {

int ElementCallback(snd_mixer_elem_t* elem, unsigned int mask)
{
    auto* device =
        static_cast<AlsaMixerBackend::Device*>(snd_mixer_elem_get_callback_private(elem));
    if (!device || !device->listener)
        return 0;
    for (ElementLine& line : device->lines) {
        if (line.elem != elem)
            continue;
        if (mask == SND_CTL_EVENT_MASK_REMOVE) {
            line.elem = nullptr;
            device->listener->LineChanged(device->index, line.lineId);
            continue;
        }
        if ((mask & SND_CTL_EVENT_MASK_INFO) != 0)
            device->listener->LineChanged(device->index, line.lineId);
        if ((mask & SND_CTL_EVENT_MASK_VALUE) != 0) {
            if (line.hasVolume)
                device->listener->ControlChanged(device->index, line.VolumeId());
            if (line.hasSwitch)
                device->listener->ControlChanged(device->index, line.MuteId());
        }
    }
    return 0;
}

} // namespace

AlsaMixerBackend::AlsaMixerBackend()
{
    const QuietAlsa quiet;
    names_.push_back("default");
    int card = -1;
    while (snd_card_next(&card) == 0 && card >= 0)
        names_.push_back("hw:" + std::to_string(card));
    devices_.resize(names_.size());
}

AlsaMixerBackend::~AlsaMixerBackend()
{
    for (std::size_t i = 0; i < devices_.size(); ++i)
        Close(static_cast<int>(i));
}

int AlsaMixerBackend::DeviceCount()
{
    return static_cast<int>(names_.size());
}

AlsaMixerBackend::Device* AlsaMixerBackend::Opened(int device) const
{
    if (device < 0 || device >= static_cast<int>(devices_.size()))
        return nullptr;
    return devices_[static_cast<std::size_t>(device)].get();
}

bool AlsaMixerBackend::Open(int device, Listener* listener, MixerDeviceInfo& info)
{
    if (device < 0 || device >= DeviceCount())
        return false;
    Close(device);
    const QuietAlsa quiet;
    const std::string& name = names_[static_cast<std::size_t>(device)];
    snd_mixer_t* mixer = nullptr;
    if (snd_mixer_open(&mixer, 0) < 0)
        return false;
    if (snd_mixer_attach(mixer, name.c_str()) < 0 ||
        snd_mixer_selem_register(mixer, nullptr, nullptr) < 0 || snd_mixer_load(mixer) < 0) {
        snd_mixer_close(mixer);
        return false;
    }

    auto opened = std::make_unique<Device>();
    opened->index = device;
    opened->mixer = mixer;
    opened->listener = listener;
    info = {};
    info.name = name;
    if (name.starts_with("hw:")) {
        char* cardName = nullptr;
        if (snd_card_get_name(std::atoi(name.c_str() + 3), &cardName) == 0 && cardName) {
            info.name = cardName;
            std::free(cardName);
        }
    }

    // Every element side becomes a line; the lines are numbered in element order.
    std::vector<std::size_t> playback;
    std::vector<std::size_t> capture;
    for (snd_mixer_elem_t* elem = snd_mixer_first_elem(mixer); elem;
         elem = snd_mixer_elem_next(elem)) {
        if (!snd_mixer_selem_is_active(elem))
            continue;
        for (const bool side : {false, true}) {
            ElementLine line = DescribeSide(elem, side);
            if (!line.hasVolume && !line.hasSwitch)
                continue;
            line.lineId = static_cast<std::uint32_t>(opened->lines.size() + 1);
            (side ? capture : playback).push_back(opened->lines.size());
            opened->lines.push_back(line);
        }
        snd_mixer_elem_set_callback(elem, &ElementCallback);
        snd_mixer_elem_set_callback_private(elem, opened.get());
    }
    const auto named = [&](const std::vector<std::size_t>& side, std::string_view wanted) {
        const auto found = std::find_if(side.begin(), side.end(), [&](std::size_t i) {
            return ElementName(opened->lines[i].elem) == wanted;
        });
        return found == side.end() ? std::string::npos : *found;
    };

    std::size_t speakers = named(playback, "Master");
    if (speakers == std::string::npos) {
        const auto withVolume = std::find_if(playback.begin(), playback.end(), [&](std::size_t i) {
            return opened->lines[i].hasVolume;
        });
        if (withVolume != playback.end())
            speakers = *withVolume;
    }
    const std::size_t headphones = named(playback, "Headphone");
    if (speakers != std::string::npos) {
        MixerDestinationInfo destination;
        static_cast<MixerLineInfo&>(destination) =
            LineInfo(opened->lines[speakers], TMixerLineType::dtSpeakers);
        for (std::size_t i : playback) {
            if (i != speakers && i != headphones) {
                const ElementLine& line = opened->lines[i];
                destination.sources.push_back(LineInfo(line, SourceType(ElementName(line.elem))));
            }
        }
        info.destinations.push_back(std::move(destination));
    }
    if (headphones != std::string::npos && headphones != speakers) {
        MixerDestinationInfo destination;
        static_cast<MixerLineInfo&>(destination) =
            LineInfo(opened->lines[headphones], TMixerLineType::dtHeadphones);
        info.destinations.push_back(std::move(destination));
    }
    if (!capture.empty()) {
        std::size_t waveIn = named(capture, "Capture");
        if (waveIn == std::string::npos)
            waveIn = capture.front();
        MixerDestinationInfo destination;
        static_cast<MixerLineInfo&>(destination) =
            LineInfo(opened->lines[waveIn], TMixerLineType::dtWaveIn);
        for (std::size_t i : capture) {
            if (i != waveIn) {
                const ElementLine& line = opened->lines[i];
                destination.sources.push_back(LineInfo(line, SourceType(ElementName(line.elem))));
            }
        }
        info.destinations.push_back(std::move(destination));
    }
    devices_[static_cast<std::size_t>(device)] = std::move(opened);
    return true;
}

void AlsaMixerBackend::Close(int device)
{
    Device* opened = Opened(device);
    if (!opened)
        return;
    snd_mixer_close(opened->mixer);
    devices_[static_cast<std::size_t>(device)].reset();
}

int AlsaMixerBackend::GetValues(int device, std::uint32_t controlId, int count,
                                std::vector<std::uint32_t>& values)
{
    Device* opened = Opened(device);
    if (!opened)
        return MixerResult::InvalidHandle;
    const ElementLine* line = opened->LineOfControl(controlId);
    if (!line || !line->elem)
        return MixerResult::InvalidControl;
    // The simple mixer answers from its copy of the values, which the pending events bring up
    // to date (another program may have changed them).
    snd_mixer_handle_events(opened->mixer);
    snd_mixer_elem_t* elem = line->elem;
    if (!elem)
        return MixerResult::InvalidControl;
    values.clear();
    if (controlId == line->MuteId()) {
        if (count != 1)
            return MixerResult::InvalidParameter;
        int on = 0;
        const int error =
            line->capture
                ? snd_mixer_selem_get_capture_switch(elem, SND_MIXER_SCHN_FRONT_LEFT, &on)
                : snd_mixer_selem_get_playback_switch(elem, SND_MIXER_SCHN_FRONT_LEFT, &on);
        if (error < 0)
            return ResultOf(error);
        values.push_back(on ? 0 : 1);
        return MixerResult::NoError;
    }
    if (count < 1 || count > line->channels)
        return MixerResult::InvalidParameter;
    for (int i = 0; i < count; ++i) {
        long value = 0;
        const snd_mixer_selem_channel_id_t channel = kChannels[static_cast<std::size_t>(i)];
        const int error = line->capture
                              ? snd_mixer_selem_get_capture_volume(elem, channel, &value)
                              : snd_mixer_selem_get_playback_volume(elem, channel, &value);
        if (error < 0)
            return ResultOf(error);
        values.push_back(line->ToMixer(value));
    }
    return MixerResult::NoError;
}

int AlsaMixerBackend::SetValues(int device, std::uint32_t controlId,
                                const std::vector<std::uint32_t>& values)
{
    Device* opened = Opened(device);
    if (!opened)
        return MixerResult::InvalidHandle;
    const ElementLine* line = opened->LineOfControl(controlId);
    if (!line || !line->elem)
        return MixerResult::InvalidControl;
    snd_mixer_elem_t* elem = line->elem;
    if (controlId == line->MuteId()) {
        if (values.size() != 1)
            return MixerResult::InvalidParameter;
        const int on = values[0] != 0 ? 0 : 1;
        return ResultOf(line->capture ? snd_mixer_selem_set_capture_switch_all(elem, on)
                                      : snd_mixer_selem_set_playback_switch_all(elem, on));
    }
    if (values.empty() || static_cast<int>(values.size()) > line->channels)
        return MixerResult::InvalidParameter;
    if (values.size() == 1) {
        const long value = line->ToAlsa(values[0]);
        return ResultOf(line->capture ? snd_mixer_selem_set_capture_volume_all(elem, value)
                                      : snd_mixer_selem_set_playback_volume_all(elem, value));
    }
    // Left and right as given; any further channel (centre, rear…) follows the louder one.
    const std::uint32_t louder = std::max(values[0], values[1]);
    for (int channel = SND_MIXER_SCHN_FRONT_LEFT; channel <= SND_MIXER_SCHN_LAST; ++channel) {
        const auto id = static_cast<snd_mixer_selem_channel_id_t>(channel);
        const bool present = line->capture ? snd_mixer_selem_has_capture_channel(elem, id)
                                           : snd_mixer_selem_has_playback_channel(elem, id);
        if (!present)
            continue;
        const std::uint32_t wanted =
            channel < 2 ? values[static_cast<std::size_t>(channel)] : louder;
        const long value = line->ToAlsa(wanted);
        const int error = line->capture ? snd_mixer_selem_set_capture_volume(elem, id, value)
                                        : snd_mixer_selem_set_playback_volume(elem, id, value);
        if (error < 0)
            return ResultOf(error);
    }
    return MixerResult::NoError;
}

std::vector<int> AlsaMixerBackend::NotificationDescriptors(int device)
{
    std::vector<int> result;
    if (const Device* opened = Opened(device)) {
        for (const pollfd& descriptor : opened->PollDescriptors())
            result.push_back(descriptor.fd);
    }
    return result;
}

bool AlsaMixerBackend::HandleNotifications(int device)
{
    Device* opened = Opened(device);
    if (!opened)
        return false;
    std::vector<pollfd> descriptors = opened->PollDescriptors();
    ::poll(descriptors.data(), descriptors.size(), 0);
    unsigned short events = 0;
    snd_mixer_poll_descriptors_revents(opened->mixer, descriptors.data(),
                                       static_cast<unsigned>(descriptors.size()), &events);
    const int handled = snd_mixer_handle_events(opened->mixer);
    return (events & (POLLERR | POLLHUP | POLLNVAL)) == 0 && (handled >= 0 || handled == -EAGAIN);
}

std::unique_ptr<MixerBackend> MakeSystemMixerBackend()
{
    return std::make_unique<AlsaMixerBackend>();
}

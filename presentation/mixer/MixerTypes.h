#pragma once

#include <cstdint>
#include <initializer_list>

// The kinds of lines and controls of the mixer component, in the order of the original
// component (the order is part of its published model), and a small set type over them.

// Source lines first (lt…), then destination lines (dt…); anything the platform cannot place
// is ltUnknown.
enum class TMixerLineType : std::uint8_t {
    ltUndefined,
    ltDigital,
    ltLine,
    ltMicrophone,
    ltSynthesizer,
    ltCompactDisk,
    ltTelephone,
    ltPcSpeaker,
    ltWaveOut,
    ltAuxiliary,
    ltAnalog,
    ltUnknown,
    dtUndefined,
    dtDigital,
    dtLine,
    dtMonitor,
    dtSpeakers,
    dtHeadphones,
    dtTelephone,
    dtWaveIn,
    dtVoiceIn,
};

enum class TMixerControlType : std::uint8_t {
    ctCustom,
    ctBass,
    ctEqualizer,
    ctFader,
    ctTreble,
    ctVolume,
    ctMixer,
    ctMultipleSelect,
    ctMux,
    ctSingleSelect,
    ctBooleanMeter,
    ctPeakMeter,
    ctSignedMeter,
    ctUnsignedMeter,
    ctDecibels,
    ctPercent,
    ctSigned,
    ctUnsigned,
    ctPan,
    ctQsoundPan,
    ctSlider,
    ctBoolean,
    ctButton,
    ctLoudness,
    ctMono,
    ctMute,
    ctOnOff,
    ctStereoEnh,
    ctMicroTime,
    ctMilliTime,
    ctUnknown,
};

// The first eight skip copying that part of a record during a scan; the last stops GetVolume
// from refreshing the balance ratio.
enum class TMixerOption : std::uint8_t {
    moNoDeviceName,
    moNoLineName,
    moNoLineShortName,
    moNoControlName,
    moNoControlShortName,
    moNoTargetName,
    moNoControlBounds,
    moNoControlMetrics,
    moNoBalanceAutoUpdate,
};

// A set of members of one of the enumerations above (at most 64 members).
template <typename Enum>
class EnumSet
{
public:
    constexpr EnumSet() = default;
    constexpr EnumSet(std::initializer_list<Enum> members)
    {
        for (Enum member : members)
            Insert(member);
    }

    constexpr bool Contains(Enum member) const { return (bits_ & Bit(member)) != 0; }
    constexpr void Insert(Enum member) { bits_ |= Bit(member); }
    constexpr void Erase(Enum member) { bits_ &= ~Bit(member); }
    constexpr bool Empty() const { return bits_ == 0; }
    friend constexpr bool operator==(EnumSet, EnumSet) = default;

private:
    static constexpr std::uint64_t Bit(Enum member)
    {
        return std::uint64_t{1} << static_cast<unsigned>(member);
    }

    std::uint64_t bits_ = 0;
};

// Result codes of the mixer calls, numbered as the original platform's (the error messages
// are keyed by them).
namespace MixerResult {
inline constexpr int NoError = 0;
inline constexpr int Error = 1; // unspecified failure
inline constexpr int BadDeviceId = 2;
inline constexpr int InvalidHandle = 5;
inline constexpr int NoDriver = 6;
inline constexpr int NoMemory = 7;
inline constexpr int InvalidFlag = 10;
inline constexpr int InvalidParameter = 11;
inline constexpr int InvalidLine = 1024;
inline constexpr int InvalidControl = 1025;
} // namespace MixerResult

// Full scale of a volume control's channel value.
inline constexpr std::uint32_t MixerVolumeFullScale = 65535;

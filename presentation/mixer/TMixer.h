#pragma once

#include "presentation/mixer/MixerBackend.h"
#include "presentation/mixer/MixerTypes.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QSocketNotifier;
struct TMixerDev;
struct TMixerItem;

// One control of a line, as the scan found it. Texts are code page 932.
struct TMixerCtrl
{
    std::uint32_t id = 0;
    TMixerControlType type = TMixerControlType::ctUnknown;
    bool uniform = false; // one value for all channels (always so for a mute control)
    std::string name;
    std::string shortName;
    std::int64_t minimum = 0;
    std::int64_t maximum = 0;
    std::uint32_t steps = 0;
    TMixerItem* item = nullptr; // the line that owns it
};

// One line, destination or source, with the controls the scan kept.
struct TMixerItem
{
    std::uint32_t lineId = 0;
    TMixerLineType type = TMixerLineType::ltUnknown;
    std::string name;
    std::string shortName;
    int channels = 1;
    int firstControl = -1; // index of its first control in its device's list; -1 without one
    std::vector<TMixerCtrl*> controls;
    double balanceRatio = 1.0;         // right / left, kept by GetVolume and used by SetVolume
    TMixerItem* destination = nullptr; // the destination of a source line; null for a destination
    TMixerDev* device = nullptr;

    // The first control of the type; null without one.
    TMixerCtrl* Control(TMixerControlType wanted) const;
};

// One opened device with its lines (each destination followed by its sources) and controls.
struct TMixerDev
{
    int handle = -1; // the backend's device number
    std::string name;
    std::vector<std::unique_ptr<TMixerItem>> items;
    std::vector<std::unique_ptr<TMixerCtrl>> controls;
};

// Which lines and controls a scan keeps.
struct TMixerTarget
{
    EnumSet<TMixerLineType> LineType{TMixerLineType::ltLine,        TMixerLineType::ltSynthesizer,
                                     TMixerLineType::ltCompactDisk, TMixerLineType::ltWaveOut,
                                     TMixerLineType::dtSpeakers,    TMixerLineType::dtWaveIn};
    EnumSet<TMixerControlType> ControlType{TMixerControlType::ctVolume, TMixerControlType::ctMute};
};

// The mixer component: scans the devices, lines and controls of a mixer backend, reads and
// sets the volume of the speakers line in percent keeping its left/right balance, and passes
// the devices' change notifications on, always on the main thread. A failing control read or
// write raises EMixerError (EMixerError.h). Owned by the window that creates it.
class TMixer : public QObject, private MixerBackend::Listener
{
    Q_OBJECT

public:
    explicit TMixer(std::unique_ptr<MixerBackend> backend, QObject* parent = nullptr);
    ~TMixer() override;
    TMixer(const TMixer&) = delete;
    TMixer& operator=(const TMixer&) = delete;

    // The component's settings, read by Scan and GetVolume.
    bool EnableInvalidItem = false; // keep lines without a kept control
    EnumSet<TMixerOption> Options;
    TMixerTarget Target;

    // Called on the main thread when another program (or this one) changed a control or a
    // line of an opened device. Either may be empty.
    std::function<void(TMixer& sender, TMixerDev& dev, TMixerItem& item, TMixerCtrl& ctrl)>
        OnControlChange;
    std::function<void(TMixer& sender, TMixerDev& dev, TMixerItem& item)> OnLineChange;

    // Frees what an earlier scan found and builds the device, line and control lists for
    // Target. Devices and lines whose calls fail are skipped silently.
    void Scan();
    const std::vector<std::unique_ptr<TMixerDev>>& Devices() const { return devices_; }

    // The first dtSpeakers line of the first device, and its first volume control; null
    // without them.
    TMixerItem* SpeakersLine() const;
    TMixerCtrl* SpeakersVolumeControl() const;

    // The speakers volume in percent (refreshing the balance ratio unless
    // moNoBalanceAutoUpdate); -1 without a speakers line or volume control.
    int GetVolume();
    // Sets the speakers volume in percent, clamped to 0..100, keeping the balance ratio; writes
    // only when a channel value changes. Nothing without a speakers line or volume control.
    void SetVolume(int percent);

    // A control's values (one per channel, one for a uniform control). A control that does not
    // belong to the line, or a wrong number of values, raises EMixerError with
    // MixerResult::InvalidParameter.
    std::vector<std::uint32_t> GetControlValues(const TMixerItem& item, const TMixerCtrl& ctrl);
    void SetControlValues(const TMixerItem& item, const TMixerCtrl& ctrl,
                          const std::vector<std::uint32_t>& values);

private:
    void ControlChanged(int device, std::uint32_t controlId) override;
    void LineChanged(int device, std::uint32_t lineId) override;
    void DeliverControlChange(int device, std::uint32_t controlId);
    void DeliverLineChange(int device, std::uint32_t lineId);

    void CloseDevices();
    void ScanDevice(int handle, const MixerDeviceInfo& info);
    TMixerItem* AddLine(TMixerDev& dev, const MixerLineInfo& line, TMixerItem* destination);
    TMixerDev* DeviceByHandle(int handle) const;
    static int ValueCount(const TMixerItem& item, const TMixerCtrl& ctrl);

    std::unique_ptr<MixerBackend> backend_;
    std::vector<std::unique_ptr<TMixerDev>> devices_;
    std::vector<QSocketNotifier*> notifiers_;
};

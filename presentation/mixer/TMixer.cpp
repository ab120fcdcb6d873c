#include "presentation/mixer/TMixer.h"

#include "presentation/mixer/EMixerError.h"
#include "presentation/mixer/MixerArithmetic.h"

#include <QMetaObject>
#include <QSocketNotifier>

#include <algorithm>

namespace {

// A line found by the scan, with its kept controls, before it is known whether it stays.
struct PendingLine
{
    std::unique_ptr<TMixerItem> item;
    std::vector<std::unique_ptr<TMixerCtrl>> controls;
};

} // namespace

TMixerCtrl* TMixerItem::Control(TMixerControlType wanted) const
{
    const auto found =
        std::find_if(controls.begin(), controls.end(),
                     [wanted](const TMixerCtrl* ctrl) { return ctrl->type == wanted; });
    return found == controls.end() ? nullptr : *found;
}

TMixer::TMixer(std::unique_ptr<MixerBackend> backend, QObject* parent)
    : QObject(parent), backend_(std::move(backend))
{}

TMixer::~TMixer()
{
    CloseDevices();
}

void TMixer::CloseDevices()
{
    for (QSocketNotifier* notifier : notifiers_)
        delete notifier;
    notifiers_.clear();
    for (const std::unique_ptr<TMixerDev>& dev : devices_)
        backend_->Close(dev->handle);
    devices_.clear();
}

void TMixer::Scan()
{
    CloseDevices();
    if (!backend_)
        return;
    const int count = backend_->DeviceCount();
    for (int handle = 0; handle < count; ++handle) {
        MixerDeviceInfo info;
        if (!backend_->Open(handle, this, info))
            continue;
        ScanDevice(handle, info);
        for (int descriptor : backend_->NotificationDescriptors(handle)) {
            auto* notifier = new QSocketNotifier(descriptor, QSocketNotifier::Read, this);
            connect(notifier, &QSocketNotifier::activated, this, [this, handle, notifier] {
                // A broken descriptor stays readable: stop watching it rather than spin.
                if (!backend_->HandleNotifications(handle))
                    notifier->setEnabled(false);
            });
            notifiers_.push_back(notifier);
        }
    }
}

void TMixer::ScanDevice(int handle, const MixerDeviceInfo& info)
{
    auto dev = std::make_unique<TMixerDev>();
    dev->handle = handle;
    if (!Options.Contains(TMixerOption::moNoDeviceName))
        dev->name = info.name;

    // Builds a line and its kept controls; the device lists take them only if they stay.
    auto pending = [this, &dev](const MixerLineInfo& line) {
        PendingLine result;
        result.item = std::make_unique<TMixerItem>();
        TMixerItem& item = *result.item;
        item.lineId = line.id;
        item.type = line.type;
        if (!Options.Contains(TMixerOption::moNoLineName))
            item.name = line.name;
        if (!Options.Contains(TMixerOption::moNoLineShortName))
            item.shortName = line.shortName;
        item.channels = std::max(line.channels, 1);
        item.device = dev.get();
        for (const MixerControlInfo& control : line.controls) {
            if (!Target.ControlType.Contains(control.type))
                continue;
            auto ctrl = std::make_unique<TMixerCtrl>();
            ctrl->id = control.id;
            ctrl->type = control.type;
            ctrl->uniform = control.uniform || control.type == TMixerControlType::ctMute;
            if (!Options.Contains(TMixerOption::moNoControlName))
                ctrl->name = control.name;
            if (!Options.Contains(TMixerOption::moNoControlShortName))
                ctrl->shortName = control.shortName;
            if (!Options.Contains(TMixerOption::moNoControlBounds)) {
                ctrl->minimum = control.minimum;
                ctrl->maximum = control.maximum;
            }
            if (!Options.Contains(TMixerOption::moNoControlMetrics))
                ctrl->steps = control.steps;
            ctrl->item = &item;
            item.controls.push_back(ctrl.get());
            result.controls.push_back(std::move(ctrl));
        }
        return result;
    };
    auto commit = [&dev](PendingLine& line) {
        if (!line.controls.empty())
            line.item->firstControl = static_cast<int>(dev->controls.size());
        for (std::unique_ptr<TMixerCtrl>& ctrl : line.controls)
            dev->controls.push_back(std::move(ctrl));
        dev->items.push_back(std::move(line.item));
    };

    for (const MixerDestinationInfo& destination : info.destinations) {
        if (!Target.LineType.Contains(destination.type))
            continue;
        PendingLine head = pending(destination);
        std::vector<PendingLine> sources;
        for (const MixerLineInfo& source : destination.sources) {
            if (!Target.LineType.Contains(source.type))
                continue;
            if (source.controls.empty() && !EnableInvalidItem)
                continue;
            PendingLine line = pending(source);
            if (line.controls.empty() && !EnableInvalidItem)
                continue;
            line.item->destination = head.item.get();
            sources.push_back(std::move(line));
        }
        if (head.controls.empty() && sources.empty() && !EnableInvalidItem)
            continue;
        commit(head);
        for (PendingLine& source : sources)
            commit(source);
    }
    devices_.push_back(std::move(dev));
}

TMixerItem* TMixer::SpeakersLine() const
{
    if (devices_.empty())
        return nullptr;
    for (const std::unique_ptr<TMixerItem>& item : devices_.front()->items) {
        if (item->type == TMixerLineType::dtSpeakers)
            return item.get();
    }
    return nullptr;
}

TMixerCtrl* TMixer::SpeakersVolumeControl() const
{
    const TMixerItem* line = SpeakersLine();
    return line ? line->Control(TMixerControlType::ctVolume) : nullptr;
}

int TMixer::GetVolume()
{
    TMixerItem* line = SpeakersLine();
    const TMixerCtrl* volume = SpeakersVolumeControl();
    if (!line || !volume)
        return -1;
    const std::vector<std::uint32_t> values = GetControlValues(*line, *volume);
    if (values.size() > 1 && !Options.Contains(TMixerOption::moNoBalanceAutoUpdate))
        line->balanceRatio = RefreshedBalanceRatio(line->balanceRatio, values[0], values[1]);
    return VolumePercent(values);
}

void TMixer::SetVolume(int percent)
{
    const TMixerItem* line = SpeakersLine();
    const TMixerCtrl* volume = SpeakersVolumeControl();
    if (!line || !volume)
        return;
    const std::vector<std::uint32_t> wanted =
        VolumeChannelValues(percent, ValueCount(*line, *volume), line->balanceRatio);
    if (GetControlValues(*line, *volume) != wanted)
        SetControlValues(*line, *volume, wanted);
}

int TMixer::ValueCount(const TMixerItem& item, const TMixerCtrl& ctrl)
{
    return ctrl.uniform ? 1 : item.channels;
}

std::vector<std::uint32_t> TMixer::GetControlValues(const TMixerItem& item, const TMixerCtrl& ctrl)
{
    if (ctrl.item != &item || !item.device)
        throw EMixerError(MixerResult::InvalidParameter, ctrl.name);
    const int count = ValueCount(item, ctrl);
    std::vector<std::uint32_t> values;
    const int result = backend_->GetValues(item.device->handle, ctrl.id, count, values);
    if (result != MixerResult::NoError)
        throw EMixerError(result, ctrl.name);
    if (static_cast<int>(values.size()) != count)
        throw EMixerError(MixerResult::InvalidParameter, ctrl.name);
    return values;
}

void TMixer::SetControlValues(const TMixerItem& item, const TMixerCtrl& ctrl,
                              const std::vector<std::uint32_t>& values)
{
    if (ctrl.item != &item || !item.device ||
        static_cast<int>(values.size()) != ValueCount(item, ctrl))
        throw EMixerError(MixerResult::InvalidParameter, ctrl.name);
    const int result = backend_->SetValues(item.device->handle, ctrl.id, values);
    if (result != MixerResult::NoError)
        throw EMixerError(result, ctrl.name);
}

// The backend may report from any thread: the news travel as queued calls, like window
// messages, and are looked up when they arrive (a scan in between may have dropped them).
void TMixer::ControlChanged(int device, std::uint32_t controlId)
{
    QMetaObject::invokeMethod(
        this, [this, device, controlId] { DeliverControlChange(device, controlId); },
        Qt::QueuedConnection);
}

void TMixer::LineChanged(int device, std::uint32_t lineId)
{
    QMetaObject::invokeMethod(
        this, [this, device, lineId] { DeliverLineChange(device, lineId); }, Qt::QueuedConnection);
}

TMixerDev* TMixer::DeviceByHandle(int handle) const
{
    for (const std::unique_ptr<TMixerDev>& dev : devices_) {
        if (dev->handle == handle)
            return dev.get();
    }
    return nullptr;
}

void TMixer::DeliverControlChange(int device, std::uint32_t controlId)
{
    TMixerDev* dev = DeviceByHandle(device);
    if (!dev || !OnControlChange)
        return;
    for (const std::unique_ptr<TMixerCtrl>& ctrl : dev->controls) {
        if (ctrl->id == controlId) {
            // A copy: the handler may replace or clear the event.
            const auto handler = OnControlChange;
            handler(*this, *dev, *ctrl->item, *ctrl);
            return;
        }
    }
}

void TMixer::DeliverLineChange(int device, std::uint32_t lineId)
{
    TMixerDev* dev = DeviceByHandle(device);
    if (!dev || !OnLineChange)
        return;
    for (const std::unique_ptr<TMixerItem>& item : dev->items) {
        if (item->lineId == lineId) {
            const auto handler = OnLineChange;
            handler(*this, *dev, *item);
            return;
        }
    }
}

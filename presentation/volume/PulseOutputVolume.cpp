#include "presentation/volume/PulseOutputVolume.h"

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/mainloop.h>
#include <pulse/operation.h>
#include <pulse/volume.h>

#include <algorithm>
#include <cmath>

namespace {

using Clock = std::chrono::steady_clock;

// The server resolves this name to its default sink at each request.
constexpr const char* kDefaultSink = "@DEFAULT_SINK@";

void OnSuccess(pa_context*, int success, void* data)
{
    *static_cast<bool*>(data) = success != 0;
}

} // namespace

struct PulseOutputVolume::DefaultSink
{
    bool found = false;
    std::uint32_t index = PA_INVALID_INDEX;
    pa_cvolume volume{};
};

PulseOutputVolume::PulseOutputVolume(std::chrono::milliseconds timeout) : timeout_(timeout) {}

PulseOutputVolume::~PulseOutputVolume()
{
    Close();
}

std::unique_ptr<PulseOutputVolume> PulseOutputVolume::Connect(std::chrono::milliseconds timeout)
{
    std::unique_ptr<PulseOutputVolume> volume(new PulseOutputVolume(timeout));
    if (!volume->Open())
        return nullptr;
    return volume;
}

bool PulseOutputVolume::Open()
{
    Close();
    loop_ = pa_mainloop_new();
    if (!loop_)
        return false;
    context_ = pa_context_new(pa_mainloop_get_api(loop_), "Corvella");
    // No autospawn: a missing server means no output volume service, not a new server.
    if (!context_ || pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        Close();
        return false;
    }
    const Deadline deadline = Clock::now() + timeout_;
    for (;;) {
        const pa_context_state_t state = pa_context_get_state(context_);
        if (state == PA_CONTEXT_READY)
            return true;
        if (!PA_CONTEXT_IS_GOOD(state) || !Iterate(deadline)) {
            Close();
            return false;
        }
    }
}

void PulseOutputVolume::Close()
{
    if (context_) {
        pa_context_disconnect(context_);
        pa_context_unref(context_);
        context_ = nullptr;
    }
    if (loop_) {
        pa_mainloop_free(loop_);
        loop_ = nullptr;
    }
}

bool PulseOutputVolume::Connected() const
{
    return context_ && pa_context_get_state(context_) == PA_CONTEXT_READY;
}

bool PulseOutputVolume::EnsureConnected()
{
    return Connected() || Open();
}

// One round of the main loop, waiting at most until the deadline.
bool PulseOutputVolume::Iterate(Deadline deadline)
{
    const auto left =
        std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now());
    if (left.count() <= 0)
        return false;
    const int wait = static_cast<int>(std::min<long long>(left.count(), 1'000'000'000));
    return pa_mainloop_prepare(loop_, wait) >= 0 && pa_mainloop_poll(loop_) >= 0 &&
           pa_mainloop_dispatch(loop_) >= 0;
}

// Runs the loop until the operation is done; cancels it when the time runs out or the
// connection breaks (its callback is then never called).
bool PulseOutputVolume::Wait(pa_operation* operation, Deadline deadline)
{
    if (!operation)
        return false;
    bool done = true;
    while (pa_operation_get_state(operation) == PA_OPERATION_RUNNING) {
        if (!Iterate(deadline) || !Connected()) {
            pa_operation_cancel(operation);
            done = false;
            break;
        }
    }
    done = done && pa_operation_get_state(operation) == PA_OPERATION_DONE;
    pa_operation_unref(operation);
    if (!done && !Connected())
        Close();
    return done;
}

bool PulseOutputVolume::QueryDefaultSink(DefaultSink& sink, Deadline deadline)
{
    const auto onInfo = [](pa_context*, const pa_sink_info* info, int eol, void* data) {
        auto* found = static_cast<DefaultSink*>(data);
        if (eol != 0 || !info)
            return;
        found->found = true;
        found->index = info->index;
        found->volume = info->volume;
    };
    return Wait(pa_context_get_sink_info_by_name(context_, kDefaultSink, onInfo, &sink),
                deadline) &&
           sink.found && pa_cvolume_valid(&sink.volume);
}

bool PulseOutputVolume::GetLevel(float& level)
{
    if (!EnsureConnected())
        return false;
    DefaultSink sink;
    if (!QueryDefaultSink(sink, Clock::now() + timeout_))
        return false;
    const double loudest = pa_cvolume_max(&sink.volume);
    level = static_cast<float>(std::min(loudest / PA_VOLUME_NORM, 1.0));
    return true;
}

bool PulseOutputVolume::SetLevel(float level)
{
    if (!(level >= 0.0f && level <= 1.0f) || !EnsureConnected())
        return false;
    const Deadline deadline = Clock::now() + timeout_;
    DefaultSink sink;
    if (!QueryDefaultSink(sink, deadline))
        return false;
    const auto target = static_cast<pa_volume_t>(std::lround(level * double{PA_VOLUME_NORM}));
    pa_cvolume volume = sink.volume;
    // Scaling keeps the channels' balance; a silent sink has none to keep.
    if (pa_cvolume_max(&volume) == PA_VOLUME_MUTED)
        pa_cvolume_set(&volume, volume.channels, target);
    else
        pa_cvolume_scale(&volume, target);
    bool success = false;
    return Wait(pa_context_set_sink_volume_by_index(context_, sink.index, &volume, &OnSuccess,
                                                    &success),
                deadline) &&
           success;
}

std::unique_ptr<OutputVolumeControl> ObtainOutputVolumeControl()
{
    return PulseOutputVolume::Connect();
}

#pragma once

#include "presentation/sound/OutputVolumeControl.h"

#include <chrono>
#include <memory>

struct pa_context;
struct pa_mainloop;
struct pa_operation;

// The master volume of the sound server's default output (its default sink) through libpulse,
// on a PulseAudio or PipeWire server: 0.0 .. 1.0 of the sink's normal volume (PA_VOLUME_NORM,
// "100 %"), all channels scaled together so the balance stays. Every call runs the client's
// main loop on the calling thread until the server answers or the time runs out; a lost
// connection is opened again on the next call.
class PulseOutputVolume final : public OutputVolumeControl
{
public:
    // Connected to the server, or null when none answers within the time (no server, or one
    // that refuses the client): the platform's "no output volume service".
    static std::unique_ptr<PulseOutputVolume>
    Connect(std::chrono::milliseconds timeout = std::chrono::milliseconds(2000));

    ~PulseOutputVolume() override;
    PulseOutputVolume(const PulseOutputVolume&) = delete;
    PulseOutputVolume& operator=(const PulseOutputVolume&) = delete;

    // A level above the sink's normal volume reads as 1.0. False without a default sink.
    bool GetLevel(float& level) override;
    // False for a level outside 0.0 .. 1.0 or without a default sink.
    bool SetLevel(float level) override;

private:
    using Deadline = std::chrono::steady_clock::time_point;
    struct DefaultSink;

    explicit PulseOutputVolume(std::chrono::milliseconds timeout);
    bool Open();
    void Close();
    bool Connected() const;
    bool EnsureConnected();
    bool Iterate(Deadline deadline);
    bool Wait(pa_operation* operation, Deadline deadline);
    bool QueryDefaultSink(DefaultSink& sink, Deadline deadline);

    std::chrono::milliseconds timeout_;
    pa_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
};

// The system's output volume control: the sound server's default sink, or null when no server
// answers.
std::unique_ptr<OutputVolumeControl> ObtainOutputVolumeControl();

#include "platform/sound/PulseSoundOutput.h"

#include <pulse/context.h>
#include <pulse/stream.h>
#include <pulse/timeval.h>

#include <algorithm>
#include <cmath>

namespace tarvi {

namespace {

constexpr std::size_t kFrameBytes = SoundOutput::kChannels * sizeof(float);

double secondsOf(std::uint64_t samples) {
    return static_cast<double>(samples / SoundOutput::kChannels) / SoundOutput::kRate;
}

// Runs an operation asked of the server without waiting for its answer.
void ask(pa_operation* operation) {
    if (operation != nullptr) pa_operation_unref(operation);
}

}  // namespace

PulseSoundOutput::PulseSoundOutput(const Clock& clock) : clock_(clock) {
    connection_ = std::make_unique<PulseConnection>(
        "Tarvi", [this](PulseConnection& connection, PulseConnection::State state) {
            connectionChanged(connection, state);
        });
}

PulseSoundOutput::~PulseSoundOutput() {
    {
        PulseConnection::Lock lock(*connection_);
        stream_.reset();
    }
    connection_.reset();
}

void PulseSoundOutput::connectionChanged(PulseConnection& connection, PulseConnection::State state) {
    if (state != PulseConnection::State::ready) return;
    const pa_sample_spec sampleFormat{.format = PA_SAMPLE_FLOAT32NE, .rate = kRate, .channels = kChannels};
    stream_.reset(pa_stream_new(connection.context(), "Preview", &sampleFormat, nullptr));
    if (!stream_) {
        streamFailed_ = true;
        return;
    }
    pa_stream_set_state_callback(
        stream_.get(), [](pa_stream*, void* self) { static_cast<PulseSoundOutput*>(self)->streamChanged(); }, this);
    pa_stream_set_write_callback(
        stream_.get(), [](pa_stream*, std::size_t, void* self) { static_cast<PulseSoundOutput*>(self)->handOn(); },
        this);
    const auto latencyBytes = static_cast<std::uint32_t>(kLatency * kRate) * kFrameBytes;
    // The server picks the rest; before play it waits for a whole latency's worth, and after
    // running dry for a moment it waits for as much again, so that the sound stops and goes on
    // whole rather than in scraps.
    pa_buffer_attr buffer{.maxlength = static_cast<std::uint32_t>(-1),
                          .tlength = static_cast<std::uint32_t>(latencyBytes),
                          .prebuf = static_cast<std::uint32_t>(-1),
                          .minreq = static_cast<std::uint32_t>(-1),
                          .fragsize = static_cast<std::uint32_t>(-1)};
    // The time heard is reckoned from the server's reports, asked for as the server asks for sound
    // (see askForTiming), and carried on with the wall clock between them.
    const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_START_CORKED | PA_STREAM_AUTO_TIMING_UPDATE |
                                                      PA_STREAM_ADJUST_LATENCY);
    if (pa_stream_connect_playback(stream_.get(), nullptr, &buffer, flags, nullptr, nullptr) < 0)
        streamFailed_ = true;
}

void PulseSoundOutput::streamChanged() {
    switch (pa_stream_get_state(stream_.get())) {
        case PA_STREAM_READY:
            streamReady_ = true;
            handOn();
            break;
        case PA_STREAM_FAILED:
        case PA_STREAM_TERMINATED:
            streamReady_ = false;
            streamFailed_ = true;
            break;
        default:
            break;
    }
}

void PulseSoundOutput::askForTiming() {
    if (timingAsked_) return;
    pa_operation* asked = pa_stream_update_timing_info(
        stream_.get(), [](pa_stream*, int, void* self) { static_cast<PulseSoundOutput*>(self)->timingAsked_ = false; },
        this);
    timingAsked_ = asked != nullptr;
    ask(asked);
}

bool PulseSoundOutput::failed() const {
    return streamFailed_ || connection_->state() == PulseConnection::State::failed;
}

bool PulseSoundOutput::streaming() const {
    PulseConnection::Lock lock(*connection_);
    return streamReady_;
}

void PulseSoundOutput::start() {
    const double now = clock_.now();
    PulseConnection::Lock lock(*connection_);
    running_ = true;
    startedAt_ = now;
    heard_ = 0;
    waiting_.clear();
    handed_ = 0;
    taken_ = 0;
    if (streamReady_) askForTiming();
}

void PulseSoundOutput::stop() {
    PulseConnection::Lock lock(*connection_);
    running_ = false;
    heard_ = 0;
    waiting_.clear();
    handed_ = 0;
    taken_ = 0;
    if (!streamReady_) return;
    // Paused at once, and what the server still holds dropped: the next run starts from silence.
    ask(pa_stream_cork(stream_.get(), 1, nullptr, nullptr));
    ask(pa_stream_flush(stream_.get(), nullptr, nullptr));
    corked_ = true;
}

std::size_t PulseSoundOutput::write(std::span<const float> samples) {
    const double now = clock_.now();
    PulseConnection::Lock lock(*connection_);
    if (!running_) return 0;
    const double ahead = secondsOf(taken_) - heardAt(now);
    const auto room = static_cast<std::size_t>(std::max(0.0, kAhead - ahead) * kRate) * kChannels;
    const std::size_t taken = std::min(room, samples.size()) / kChannels * kChannels;
    taken_ += taken;
    // Without a server the sound is dropped as it is taken, and the clock counts it heard.
    if (failed()) return taken;
    waiting_.insert(waiting_.end(), samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(taken));
    handOn();
    return taken;
}

double PulseSoundOutput::dropUnsent() {
    const double now = clock_.now();
    PulseConnection::Lock lock(*connection_);
    if (!running_) return 0;
    if (failed()) {
        // Without a server what was taken counts as heard as the clock passes it.
        const auto heard = static_cast<std::uint64_t>(std::max(0.0, heardAt(now)) * kRate) * kChannels;
        taken_ = std::min(taken_, heard);
    } else {
        waiting_.clear();
        taken_ = handed_;
    }
    return secondsOf(taken_);
}

void PulseSoundOutput::handOn() {
    if (!running_ || !streamReady_) return;
    askForTiming();
    if (waiting_.empty()) return;
    const std::size_t room = pa_stream_writable_size(stream_.get());
    if (room == static_cast<std::size_t>(-1)) return;
    std::size_t bytes = std::min(room / kFrameBytes, waiting_.size() / kChannels) * kFrameBytes;
    if (bytes == 0) return;
    void* buffer = nullptr;
    if (pa_stream_begin_write(stream_.get(), &buffer, &bytes) < 0 || buffer == nullptr) return;
    const std::size_t samples = bytes / kFrameBytes * kChannels;
    auto* out = static_cast<float*>(buffer);
    const auto end = waiting_.begin() + static_cast<std::ptrdiff_t>(samples);
    std::transform(waiting_.begin(), end, out, [gain = volume_](float sample) { return sample * gain; });
    if (pa_stream_write(stream_.get(), buffer, samples * sizeof(float), nullptr, 0, PA_SEEK_RELATIVE) < 0) {
        pa_stream_cancel_write(stream_.get());
        return;
    }
    waiting_.erase(waiting_.begin(), end);
    handed_ += samples;
    // Set going only once it holds the run's first sound: the server then mixes it in at once,
    // rather than after what the device was already given (a sink just woken by another program
    // renders its first two seconds in one block, and a stream that joins it empty waits for it).
    if (corked_) {
        ask(pa_stream_cork(stream_.get(), 0, nullptr, nullptr));
        corked_ = false;
    }
}

std::optional<double> PulseSoundOutput::heardByServer() const {
    if (!streamReady_) return std::nullopt;
    const pa_timing_info* timing = pa_stream_get_timing_info(stream_.get());
    if (timing == nullptr || timing->write_index_corrupt || timing->read_index_corrupt) return std::nullopt;
    constexpr double kBytesPerSecond = static_cast<double>(kRate) * kFrameBytes;
    // The stream's indexes count every byte since it was made; this run's first sample went in
    // where the samples handed on since then end.
    const double runStart = static_cast<double>(timing->write_index) / kBytesPerSecond - secondsOf(handed_);
    // The sample at the read index when the report was made is heard the sink's latency later,
    // and the server played on since, unless it was waiting for sound.
    double heard = static_cast<double>(timing->read_index) / kBytesPerSecond - runStart -
                   static_cast<double>(timing->sink_usec) / 1e6;
    if (timing->playing != 0) heard += static_cast<double>(pa_timeval_age(&timing->timestamp)) / 1e6;
    return std::clamp(heard, 0.0, secondsOf(handed_));
}

double PulseSoundOutput::heardAt(double now) const {
    double heard = 0;
    if (const std::optional<double> server = heardByServer())
        heard = *server;
    else if (failed())
        heard = now - startedAt_;
    else
        heard = now - startedAt_ - kStallSlack;
    heard_ = std::max(heard_, heard);
    return heard_;
}

double PulseSoundOutput::played() const {
    const double now = clock_.now();
    PulseConnection::Lock lock(*connection_);
    return running_ ? heardAt(now) : 0;
}

double PulseSoundOutput::queued() const {
    const double now = clock_.now();
    PulseConnection::Lock lock(*connection_);
    return running_ ? std::max(0.0, secondsOf(taken_) - heardAt(now)) : 0;
}

void PulseSoundOutput::setVolume(float volume) {
    PulseConnection::Lock lock(*connection_);
    volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}

}  // namespace tarvi

/*
 * Records a PulseAudio monitor through callbacks on the connection's thread, and measures where a
 * recording holds sound. The constructor connects and then waits until the callbacks report the
 * outcome in `started_` or `failed_`. From then on the read callback appends samples and dates
 * them by the steady clock, while the public functions read the results under `lock_`.
 * heardStretch() stands apart: it works on a plain span of samples and needs no recorder.
 */
#include "app/Support/SoundRecorder.h"

#include <pulse/context.h>
#include <pulse/stream.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <limits>

namespace tarvi {

namespace {

constexpr int kRate = 48000;
constexpr int kChannels = 2;
// 240 frames, so 480 interleaved floats.
constexpr int kWindow = kRate / 200;  // 5 ms

}  // namespace

double steadyNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

SoundRecorder::SoundRecorder(int latencyMilliseconds, Sink sink)
    : latencyMilliseconds_(latencyMilliseconds), sink_(sink) {
    // Without a monitor to record there is no connection at all: recording() stays false and the
    // destructor has nothing to undo.
    if (std::getenv("TARVI_PRIVATE_SOUND_MONITOR") == nullptr) return;
    connection_ = std::make_unique<PulseConnection>("Tarvi test recorder");
    {
        PulseConnection::Lock lock(*connection_);
        // The present state is also handed over by hand, so that a connection already up or
        // already failed is acted on too. Both steps hold the connection's lock because
        // connectionChanged() sets `stream_`, which the callbacks use.
        following_ = connection_->follow([this](PulseConnection::State state) { connectionChanged(state); });
        connectionChanged(connection_->state());
    }
    // The connection's lock is released by now, which lets its thread run the callbacks that set
    // the flags. When neither is set within five seconds the constructor returns all the same, and
    // recording() says false.
    std::unique_lock guard(lock_);
    settled_.wait_for(guard, std::chrono::seconds(5), [this] { return started_ || failed_; });
}

SoundRecorder::~SoundRecorder() {
    if (!connection_) return;
    {
        // The callbacks carry a bare `this`, so they are cut off before any member goes. The
        // stream belongs to the connection's context and therefore goes before the connection.
        PulseConnection::Lock lock(*connection_);
        following_.end();
        stream_.reset();
    }
    connection_.reset();
}

void SoundRecorder::connectionChanged(PulseConnection::State state) {
    if (state == PulseConnection::State::connecting) return;
    if (state == PulseConnection::State::failed) {
        std::lock_guard guard(lock_);
        failed_ = true;
        settled_.notify_all();
        return;
    }
    const pa_sample_spec sampleFormat{.format = PA_SAMPLE_FLOAT32LE, .rate = kRate, .channels = kChannels};
    stream_.reset(pa_stream_new(connection_->context(), "recorder", &sampleFormat, nullptr));
    if (!stream_) return;
    pa_stream_set_state_callback(
        stream_.get(), [](pa_stream*, void* self) { static_cast<SoundRecorder*>(self)->streamChanged(); }, this);
    pa_stream_set_read_callback(
        stream_.get(), [](pa_stream*, std::size_t, void* self) { static_cast<SoundRecorder*>(self)->arrived(); },
        this);
    pa_stream_set_suspended_callback(
        stream_.get(), [](pa_stream*, void* self) { static_cast<SoundRecorder*>(self)->suspendedChanged(); }, this);
    // In bytes: 10 ms gives 10 * 48000 / 1000 = 480 frames, times 2 channels and 4 bytes a sample,
    // 3840.
    const auto fragment =
        static_cast<std::uint32_t>(latencyMilliseconds_ * kRate / 1000 * kChannels * static_cast<int>(sizeof(float)));
    // The largest value leaves a field to the server's default. Only the fragment size is chosen
    // here; `tlength`, `prebuf` and `minreq` matter to playback alone.
    pa_buffer_attr buffer{.maxlength = static_cast<std::uint32_t>(-1),
                          .tlength = static_cast<std::uint32_t>(-1),
                          .prebuf = static_cast<std::uint32_t>(-1),
                          .minreq = static_cast<std::uint32_t>(-1),
                          .fragsize = fragment};
    auto flags = PA_STREAM_ADJUST_LATENCY;
    if (sink_ == Sink::leftToSleep)
        flags = static_cast<pa_stream_flags_t>(flags | PA_STREAM_DONT_INHIBIT_AUTO_SUSPEND);
    // A refusal at once is told like a later failure, so the constructor does not sit out its five
    // seconds.
    if (pa_stream_connect_record(stream_.get(), std::getenv("TARVI_PRIVATE_SOUND_MONITOR"), &buffer, flags) < 0) {
        std::lock_guard guard(lock_);
        failed_ = true;
        settled_.notify_all();
    }
}

void SoundRecorder::streamChanged() {
    const pa_stream_state_t state = pa_stream_get_state(stream_.get());
    // The states on the way to ready settle nothing. A stream that ends after it was ready sets
    // `failed_` beside `started_`, and recording() is false from then on.
    if (state != PA_STREAM_READY && state != PA_STREAM_FAILED && state != PA_STREAM_TERMINATED) return;
    std::lock_guard guard(lock_);
    (state == PA_STREAM_READY ? started_ : failed_) = true;
    settled_.notify_all();
}

void SoundRecorder::suspendedChanged() {
    // What the sink played before it slept may still arrive after it was told asleep; what it
    // plays once awake arrives only after it was told awake.
    if (pa_stream_is_suspended(stream_.get()) != 0) return;
    std::lock_guard guard(lock_);
    woke_ = true;
}

void SoundRecorder::arrived() {
    const void* data = nullptr;
    std::size_t bytes = 0;
    while (pa_stream_readable_size(stream_.get()) > 0) {
        // Zero bytes means that the buffer is empty, and PulseAudio wants no drop after such a
        // peek. A hole is different: it has a length but no data, and must be dropped like data.
        if (pa_stream_peek(stream_.get(), &data, &bytes) < 0 || bytes == 0) return;
        // Taken before `lock_`, as waiting for a samples() copy to finish would make the arrival
        // look later than it was.
        const double now = steadyNow();
        std::lock_guard guard(lock_);
        const std::size_t first = samples_.size() / kChannels;
        const std::size_t count = bytes / sizeof(float);
        // A hole in the recording (data null) is silence.
        if (data != nullptr) {
            const auto* samples = static_cast<const float*>(data);
            samples_.insert(samples_.end(), samples, samples + count);
        } else {
            samples_.resize(samples_.size() + count, 0.0f);
        }
        pa_stream_drop(stream_.get());
        // With `now` 10.0, `end` 960 and a first frame of 480, from() gives 10.0 - 480 / 48000 =
        // 9.99. A late arrival can only make this larger, so the smallest value seen in a stretch
        // is kept.
        const std::size_t end = samples_.size() / kChannels;
        // When the stretch's first frame played, were this arrival the first to tell.
        const auto from = [&](std::size_t firstFrame) { return now - static_cast<double>(end - firstFrame) / kRate; };
        if (stretches_.empty() || woke_) {
            stretches_.push_back({first, from(first)});
            woke_ = false;
        } else {
            stretches_.back().playedAt = std::min(stretches_.back().playedAt, from(stretches_.back().firstFrame));
        }
    }
}

bool SoundRecorder::recording() const {
    std::lock_guard guard(lock_);
    return started_ && !failed_;
}

std::vector<float> SoundRecorder::samples() const {
    std::lock_guard guard(lock_);
    return samples_;
}

double SoundRecorder::playedAt(std::size_t frame) const {
    std::lock_guard guard(lock_);
    // Stretches lie in order of their first frames, so the one before the first that starts later
    // holds the frame. With stretches from 0 and 4800, frame 4799 falls in the first and 4800 in
    // the second. A frame not recorded yet is reckoned onwards from the last stretch.
    const auto after =
        std::upper_bound(stretches_.begin(), stretches_.end(), frame,
                         [](std::size_t frame, const Stretch& stretch) { return frame < stretch.firstFrame; });
    // The first stretch starts at frame 0, so this happens only while there are none.
    if (after == stretches_.begin()) return std::numeric_limits<double>::infinity();
    const Stretch& stretch = *std::prev(after);
    return stretch.playedAt + static_cast<double>(frame - stretch.firstFrame) / kRate;
}

std::size_t SoundRecorder::frames() const {
    std::lock_guard guard(lock_);
    return samples_.size() / kChannels;
}

double secondsRecorded(const SoundRecorder& recorder) { return static_cast<double>(recorder.frames()) / kRate; }

HeardStretch heardStretch(std::span<const float> samples, double floor) {
    // A remainder shorter than a window is left out: 1000 samples make two windows, and the last
    // 40 are not looked at.
    const std::size_t windows = samples.size() / (kChannels * kWindow);
    std::vector<bool> heard(windows);
    for (std::size_t window = 0; window < windows; ++window) {
        double sum = 0;
        for (const float sample : samples.subspan(window * kChannels * kWindow, kChannels * kWindow))
            sum += static_cast<double>(sample) * sample;
        // The level is taken over both channels together. A steady 0.06 in one channel alone gives
        // sqrt(0.0036 / 2), about 0.042, and does not pass a floor of 0.05.
        heard[window] = std::sqrt(sum / (kChannels * kWindow)) > floor;
    }
    HeardStretch stretch;
    const auto seconds = [](std::size_t windows) { return static_cast<double>(windows * kWindow) / kRate; };
    for (std::size_t window = 0; window < windows; ++window) {
        if (!heard[window]) continue;
        // With windows 2, 3 and 5 heard, `first` is 0.010, `last` is 0.030 (the end of window 5)
        // and `heard` is 0.015: the silent window 4 lies inside the stretch but is not counted.
        // The -1 that `first` starts with marks that nothing was heard yet.
        if (stretch.first < 0) stretch.first = seconds(window);
        stretch.last = seconds(window + 1);
        stretch.heard += seconds(1);
    }
    return stretch;
}

}  // namespace tarvi

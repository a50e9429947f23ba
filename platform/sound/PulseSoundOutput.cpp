#include "platform/sound/PulseSoundOutput.h"

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/stream.h>
#include <pulse/timeval.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sound/StreamReport.h"

namespace tarvi {

namespace {

constexpr std::size_t kFrameBytes = SoundOutput::kChannels * sizeof(float);
constexpr double kBytesPerSecond = static_cast<double>(SoundOutput::kRate) * kFrameBytes;

double secondsOf(std::uint64_t samples) {
    return static_cast<double>(samples / SoundOutput::kChannels) / SoundOutput::kRate;
}

// The first sample of the frame heard `seconds` into a run.
std::uint64_t sampleAt(double seconds) {
    // A day of sound bounds the count, and a time not yet begun or not a number is its start.
    constexpr double kLongest = 86400.0 * SoundOutput::kRate;
    const double frames = std::floor(seconds * SoundOutput::kRate);
    if (!(frames > 0)) return 0;
    return static_cast<std::uint64_t>(std::min(frames, kLongest)) * SoundOutput::kChannels;
}

// The bytes of the whole frames of `seconds` of sound.
std::size_t bytesOf(double seconds) {
    return static_cast<std::size_t>(sampleAt(seconds) / SoundOutput::kChannels) * kFrameBytes;
}

// How long a sample the server hands the device waits there to be heard, as `timing` tells, up to
// the longest latency a device is taken to have.
double deviceLatencyOf(const pa_timing_info& timing) {
    return std::min(static_cast<double>(timing.sink_usec) / 1e6, kLongestDeviceLatency);
}

// The name of the sink `stream` plays on, empty while the server has not told it.
std::string_view sinkOf(pa_stream* stream) {
    const char* name = pa_stream_get_device_name(stream);
    return name != nullptr ? name : "";
}

// Runs an operation asked of the server without waiting for its answer.
void ask(pa_operation* operation) {
    if (operation != nullptr) pa_operation_unref(operation);
}

}  // namespace

PulseSoundOutput::PulseSoundOutput(const Clock& clock, std::string name, std::shared_ptr<PulseConnection> connection)
    : clock_(clock), name_(std::move(name)), connection_(std::move(connection)) {
    PulseConnection::Lock lock(*connection_);
    following_ = connection_->follow([this](PulseConnection::State state) { connectionChanged(state); });
    connectionChanged(connection_->state());
}

PulseSoundOutput::~PulseSoundOutput() {
    PulseConnection::Lock lock(*connection_);
    following_.end();
    remake_.cancel();
    timing_.reset();
    stream_.reset();
}

void PulseSoundOutput::note(const char* message) const { std::fprintf(stderr, "tarvi: %s\n", message); }

void PulseSoundOutput::connectionChanged(PulseConnection::State state) {
    if (state == PulseConnection::State::ready)
        makeStream();
    else if (state == PulseConnection::State::failed)
        lose();
}

void PulseSoundOutput::makeStream() {
    remake_.cancel();
    timing_.reset();
    stream_.reset();
    streamReady_ = false;
    streamReadyAt_.reset();
    corked_ = true;
    const pa_sample_spec sampleFormat{.format = PA_SAMPLE_FLOAT32NE, .rate = kRate, .channels = kChannels};
    stream_.reset(pa_stream_new(connection_->context(), name_.c_str(), &sampleFormat, nullptr));
    if (!stream_) {
        streamFailed();
        return;
    }
    pa_stream_set_state_callback(
        stream_.get(), [](pa_stream*, void* self) { static_cast<PulseSoundOutput*>(self)->streamChanged(); }, this);
    pa_stream_set_write_callback(
        stream_.get(), [](pa_stream*, std::size_t, void* self) { static_cast<PulseSoundOutput*>(self)->handOn(); },
        this);
    pa_stream_set_latency_update_callback(
        stream_.get(), [](pa_stream*, void* self) { static_cast<PulseSoundOutput*>(self)->reportArrived(); }, this);
    const auto latencyBytes = static_cast<std::uint32_t>(kLatency * kRate) * kFrameBytes;
    // The server picks the rest; before play it waits for a whole latency's worth, and after
    // running dry for a moment it waits for as much again, so that the sound stops and goes on
    // whole rather than in scraps (a run's last sound is set going by finish()).
    pa_buffer_attr buffer{.maxlength = static_cast<std::uint32_t>(-1),
                          .tlength = static_cast<std::uint32_t>(latencyBytes),
                          .prebuf = static_cast<std::uint32_t>(-1),
                          .minreq = static_cast<std::uint32_t>(-1),
                          .fragsize = static_cast<std::uint32_t>(-1)};
    // The time heard is reckoned from the server's reports, asked for as the server asks for sound
    // and as the time is asked, and carried on with the wall clock between them.
    const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_START_CORKED | PA_STREAM_AUTO_TIMING_UPDATE |
                                                      PA_STREAM_ADJUST_LATENCY);
    if (pa_stream_connect_playback(stream_.get(), nullptr, &buffer, flags, nullptr, nullptr) < 0) streamFailed();
}

void PulseSoundOutput::streamChanged() {
    switch (pa_stream_get_state(stream_.get())) {
        case PA_STREAM_READY:
            streamReady_ = true;
            streamReadyAt_ = clock_.now();
            if (streamMissed_) note(("the stream \"" + name_ + "\" is made again: its sound goes on").c_str());
            streamMissed_ = false;
            if (running_ && probing_)
                probe();
            else if (running_)
                beginSegment(clock_.now());
            break;
        case PA_STREAM_FAILED:
        case PA_STREAM_TERMINATED:
            streamFailed();
            break;
        default:
            break;
    }
}

void PulseSoundOutput::streamFailed() {
    // The connection stands (a server on its way down fails it too, and a new connection brings a
    // new stream): the server ended this stream alone, from outside or refusing it, and every
    // other output on the connection plays on.
    const int error = pa_context_errno(connection_->context());
    // A stream that stood went for a reason of its own, and is tried again soon; one refused at
    // once waits ever longer.
    if (streamReadyAt_ && clock_.now() - *streamReadyAt_ >= PulseConnection::kStood) remakeDelays_.restart();
    lose();
    if (!streamMissed_)
        note(("the sound server ended the stream \"" + name_ + "\" (" + pa_strerror(error) +
              "): its sound goes on silent until it is made again")
                 .c_str());
    streamMissed_ = true;
    remake_.set(*connection_, remakeDelays_.next(), [this] {
        if (connection_->state() == PulseConnection::State::ready) makeStream();
    });
}

void PulseSoundOutput::lose() {
    everLost_ = true;
    if (running_) heard_.leave();
    inSegment_ = false;
    probing_ = false;
    streamReady_ = false;
    streamReadyAt_.reset();
    corked_ = true;
    remake_.cancel();
    // Safe inside the stream's own callbacks: libpulse holds the stream while it calls them. The
    // answer awaited goes first, as it holds the stream beyond its disconnection and calls this
    // output when it comes.
    timing_.reset();
    stream_.reset();
}

void PulseSoundOutput::beginSegment(double now) {
    heard_.at(now, std::nullopt, false);
    dropUpTo(sampleAt(heard_.join(now, playingDeviceLatency_)));
    segmentFrom_ = waitingFrom_;
    segmentAt_ = now;
    inSegment_ = true;
    probing_ = false;
    triggered_ = false;
    handOn();
}

void PulseSoundOutput::askForTiming() const {
    if (timing_ || !streamReady_) return;
    timing_.reset(pa_stream_update_timing_info(
        stream_.get(),
        [](pa_stream*, int, void* self) { static_cast<PulseSoundOutput*>(self)->timingArrived(); },
        const_cast<PulseSoundOutput*>(this)));
}

void PulseSoundOutput::timingArrived() {
    // Answered: let go (cancelling what was answered does nothing more).
    timing_.reset();
    // A server that stopped playing the run and plays again (the sound it held moves on) takes
    // the run on from the place reached meanwhile, on a new stream: the old one holds sound of the
    // past. One that answers and still plays nothing of the stream after a while may have left it
    // behind (a stream made as the server started): a new one is tried too.
    if (!running_ || !streamReady_ || inSegment_) return;
    const pa_timing_info* timing = pa_stream_get_timing_info(stream_.get());
    const double now = clock_.now();
    const bool playsAgain = timing != nullptr && !timing->read_index_corrupt && timing->read_index > readWhenStalled_;
    if (!playsAgain && now - stalledAt_ < kRemakeStalled) return;
    if (playsAgain) note("the sound server plays again: sound goes on");
    stalledAt_ = now;
    probing_ = !playsAgain;
    makeStream();
}

void PulseSoundOutput::reportArrived() {
    const pa_timing_info* timing = pa_stream_get_timing_info(stream_.get());
    if (timing == nullptr) return;
    // Its age by the time of day it was timed with, as it comes: the steady clock counts on.
    timeval wall{};
    pa_gettimeofday(&wall);
    const double age = static_cast<double>(wall.tv_sec - timing->timestamp.tv_sec) +
                       static_cast<double>(wall.tv_usec - timing->timestamp.tv_usec) / 1e6;
    arrival_ = {.at = clock_.now(), .age = age};
    if (inSegment_ && timing->playing != 0) playingDeviceLatency_ = deviceLatencyOf(*timing);
    if (pa_stream_is_suspended(stream_.get()) != 0) return;
    const std::string_view sink = sinkOf(stream_.get());
    if (sink != mostLatencySink_) {
        mostLatencySink_ = sink;
        mostDeviceLatency_ = 0;
    }
    mostDeviceLatency_ = std::max(mostDeviceLatency_, deviceLatencyOf(*timing));
}

void PulseSoundOutput::probe() {
    readWhenStalled_ = 0;
    const std::vector<float> silence(static_cast<std::size_t>(kRate / 100) * kChannels, 0.0f);
    if (pa_stream_write(stream_.get(), silence.data(), silence.size() * sizeof(float), nullptr, 0, PA_SEEK_RELATIVE) <
        0)
        return;
    ask(pa_stream_cork(stream_.get(), 0, nullptr, nullptr));
    corked_ = false;
    ask(pa_stream_trigger(stream_.get(), nullptr, nullptr));
}

bool PulseSoundOutput::streaming() const {
    PulseConnection::Lock lock(*connection_);
    return streamReady_;
}

void PulseSoundOutput::forgetRun() {
    waiting_.clear();
    waitingFrom_ = 0;
    taken_ = 0;
    finishing_ = false;
    inSegment_ = false;
}

void PulseSoundOutput::start() {
    const double now = clock_.now();
    PulseConnection::Lock lock(*connection_);
    running_ = true;
    forgetRun();
    // Until a server first answers or fails, the time waits for it as for a stream that is there.
    heard_.start(now, streamReady_ || (!everLost_ && connection_->state() == PulseConnection::State::connecting));
    if (streamReady_) beginSegment(now);
}

void PulseSoundOutput::stop() {
    PulseConnection::Lock lock(*connection_);
    running_ = false;
    forgetRun();
    // A stream being made to listen for a stalled server takes the next run on as any new stream
    // does: that run need not wait for the server to play a probe's silence first.
    probing_ = false;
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
    const double heard = heardAt(now);
    // What the device holds on its way to being heard is taken besides: a device with a long
    // latency would otherwise run dry before the run's first sound is heard. So is what a sleeping
    // device takes at once as it wakes, before any report tells its latency.
    const double ahead = secondsOf(taken_) - heard - std::max(deviceLatency(), wakeGulp());
    const std::size_t room = sampleAt(kAhead - ahead);
    const std::size_t taken = std::min(room, samples.size()) / kChannels * kChannels;
    const std::uint64_t first = taken_;
    taken_ += taken;
    // What the time already passed (waiting for a server) is dropped as it comes.
    const std::uint64_t passed = waitingFrom_ > first ? std::min<std::uint64_t>(taken, waitingFrom_ - first) : 0;
    waiting_.insert(waiting_.end(), samples.begin() + static_cast<std::ptrdiff_t>(passed),
                    samples.begin() + static_cast<std::ptrdiff_t>(taken));
    if (!inSegment_ && heard_.byClock()) dropUpTo(sampleAt(heard));
    handOn();
    return taken;
}

double PulseSoundOutput::dropUnsent() {
    const double now = clock_.now();
    PulseConnection::Lock lock(*connection_);
    if (!running_) return 0;
    if (inSegment_) {
        // What the server holds plays on; what waits behind it goes.
        taken_ = waitingFrom_;
    } else {
        // On the clock what was taken counts as heard as the clock passes it.
        taken_ = std::min(taken_, sampleAt(heardAt(now)));
        waitingFrom_ = std::max(waitingFrom_, taken_);
    }
    waiting_.clear();
    // What is written next is a new end of the run, set going once finish() tells it is all there.
    finishing_ = false;
    triggered_ = false;
    return secondsOf(taken_);
}

void PulseSoundOutput::finish() {
    PulseConnection::Lock lock(*connection_);
    if (!running_) return;
    finishing_ = true;
    handOn();
}

void PulseSoundOutput::dropUpTo(std::uint64_t position) {
    if (position <= waitingFrom_) return;
    const auto dropped = static_cast<std::size_t>(std::min<std::uint64_t>(position - waitingFrom_, waiting_.size()));
    waiting_.erase(waiting_.begin(), waiting_.begin() + static_cast<std::ptrdiff_t>(dropped));
    waitingFrom_ = position;
}

void PulseSoundOutput::handOn() {
    if (!running_ || !streamReady_ || !inSegment_) return;
    askForTiming();
    std::size_t room = roomOnServer();
    while (room >= kFrameBytes && !waiting_.empty()) {
        std::size_t bytes = std::min(room / kFrameBytes, waiting_.size() / kChannels) * kFrameBytes;
        void* buffer = nullptr;
        if (pa_stream_begin_write(stream_.get(), &buffer, &bytes) != 0 || buffer == nullptr || bytes < kFrameBytes)
            break;
        const std::size_t samples = bytes / kFrameBytes * kChannels;
        auto* out = static_cast<float*>(buffer);
        const auto end = waiting_.begin() + static_cast<std::ptrdiff_t>(samples);
        std::transform(waiting_.begin(), end, out, [gain = volume_](float sample) { return sample * gain; });
        if (pa_stream_write(stream_.get(), buffer, samples * sizeof(float), nullptr, 0, PA_SEEK_RELATIVE) < 0) {
            pa_stream_cancel_write(stream_.get());
            break;
        }
        waiting_.erase(waiting_.begin(), end);
        waitingFrom_ += samples;
        room -= samples * sizeof(float);
    }
    // Set going only once it holds the run's first sound: the server then mixes it in at once,
    // rather than after what the device was already given (a sink just woken by another program
    // renders its first two seconds in one block, and a stream that joins it empty waits for it).
    // A sink that sleeps wakes as it is set going: that waits for the server to hold what the
    // sink takes at once as it wakes, or the run's end, for kWakeFill at most.
    const bool filled = wakeGulp() <= 0 || room < kFrameBytes || (finishing_ && waiting_.empty()) ||
                        clock_.now() - segmentAt_ >= kWakeFill;
    if (corked_ && waitingFrom_ > segmentFrom_ && filled) {
        ask(pa_stream_cork(stream_.get(), 0, nullptr, nullptr));
        corked_ = false;
    }
    // The run's last sound plays however short it is, rather than waiting to fill the buffer.
    if (finishing_ && waiting_.empty() && !corked_ && !triggered_) {
        ask(pa_stream_trigger(stream_.get(), nullptr, nullptr));
        triggered_ = true;
    }
}

std::size_t PulseSoundOutput::roomOnServer() const {
    const std::size_t asked = pa_stream_writable_size(stream_.get());
    if (asked == static_cast<std::size_t>(-1)) return 0;
    const double gulp = wakeGulp();
    if (gulp <= 0) return asked;
    // While its sink sleeps, the server holds besides what the sink takes at once as it wakes:
    // the stream would otherwise run dry as the sink fills the device, which then plays a hole of
    // silence. What it holds: as its last report tells, with what was written since, or else all
    // that was handed on in the run.
    const pa_timing_info* timing = pa_stream_get_timing_info(stream_.get());
    const bool told = timing != nullptr && !timing->write_index_corrupt && !timing->read_index_corrupt;
    const double held = told ? static_cast<double>(timing->write_index - timing->read_index) / kBytesPerSecond
                             : secondsOf(waitingFrom_ - segmentFrom_);
    return std::max(asked, bytesOf(kLatency + gulp - held));
}

std::optional<double> PulseSoundOutput::heardByServer(double now) const {
    if (!streamReady_ || !inSegment_) return std::nullopt;
    const pa_timing_info* timing = pa_stream_get_timing_info(stream_.get());
    if (timing == nullptr || timing->write_index_corrupt || timing->read_index_corrupt) return std::nullopt;
    const StreamReport report{.written = static_cast<double>(timing->write_index) / kBytesPerSecond,
                              .read = static_cast<double>(timing->read_index) / kBytesPerSecond,
                              .sinkLatency = static_cast<double>(timing->sink_usec) / 1e6,
                              .playing = timing->playing != 0,
                              .sinceUnderrun = static_cast<double>(timing->since_underrun) / kBytesPerSecond,
                              .age = reportAge(arrival_, now)};
    return heardOf(report, secondsOf(segmentFrom_), secondsOf(waitingFrom_));
}

double PulseSoundOutput::deviceLatency() const {
    if (!streamReady_ || !inSegment_) return 0;
    const pa_timing_info* timing = pa_stream_get_timing_info(stream_.get());
    return timing != nullptr ? deviceLatencyOf(*timing) : 0;
}

double PulseSoundOutput::wakeGulp() const {
    const bool sleeps = streamReady_ && pa_stream_is_suspended(stream_.get()) == 1;
    return sleeps && sinkOf(stream_.get()) == mostLatencySink_ ? mostDeviceLatency_ : 0;
}

double PulseSoundOutput::heardAt(double now) const {
    // While the server plays the run its requests for sound bring reports enough (see handOn);
    // after the run's last sound, and while it plays none of it, they are asked for here.
    if (finishing_ || !inSegment_) askForTiming();
    const bool wasByClock = heard_.byClock();
    if (streamReady_ && inSegment_ && pa_stream_get_timing_info(stream_.get()) != nullptr)
        heard_.reported(now - reportAge(arrival_, now), pa_stream_is_suspended(stream_.get()) == 0);
    const std::optional<double> server = heardByServer(now);
    // Nothing waits, and the server played all it was given, or was given nothing yet.
    const bool drained =
        waiting_.empty() && server && (*server >= secondsOf(waitingFrom_) || waitingFrom_ == segmentFrom_);
    const double heard = heard_.at(now, server, drained);
    if (inSegment_ && !wasByClock && heard_.byClock()) {
        // The server holds sound of the run and plays none of it: the run goes on silent until it
        // plays again, when its stream moves on from here.
        inSegment_ = false;
        const pa_timing_info* timing = pa_stream_get_timing_info(stream_.get());
        readWhenStalled_ = timing != nullptr ? timing->read_index : 0;
        stalledAt_ = now;
        // What it holds plays even if short of what the server waits for before it plays (as
        // handed on since the stream was set going): only its playing tells that it plays again.
        ask(pa_stream_trigger(stream_.get(), nullptr, nullptr));
        note("the sound server stopped playing: sound goes on silent until it plays");
    }
    return heard;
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

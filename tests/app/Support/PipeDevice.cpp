#include "app/Support/PipeDevice.h"

#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "app/Support/SoundRecorder.h"

namespace tarvi {

namespace {

constexpr int kDeviceRate = 48000;
constexpr int kDeviceChannels = 2;
constexpr int kDeviceFrameBytes = kDeviceChannels * static_cast<int>(sizeof(std::int16_t));


}  // namespace

PipeDevice::PipeDevice(int pipeBytes, DeviceWaking waking) : pipeBytes_(pipeBytes), waking_(waking) {
    const char* path = std::getenv("TARVI_PRIVATE_SOUND_PIPE");
    if (path == nullptr) return;
    pipe_ = FileDescriptor(::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!pipe_.valid()) return;
    // The sink refills the pipe as it is drained: a try may find more in it than the new size.
    std::array<std::uint8_t, 16384> scratch{};
    for (int attempt = 0; attempt < 100 && !playing_; ++attempt) {
        while (::read(pipe_.get(), scratch.data(), scratch.size()) > 0) {
        }
        playing_ = ::fcntl(pipe_.get(), F_SETPIPE_SZ, pipeBytes) == pipeBytes;
    }
    if (!playing_) return;
    startedAt_ = steadyNow();
    thread_ = std::thread([this] { play(); });
}

PipeDevice::~PipeDevice() {
    stopping_ = true;
    if (thread_.joinable()) thread_.join();
}

double PipeDevice::latency() const { return static_cast<double>(pipeBytes_) / (kDeviceFrameBytes * kDeviceRate); }

void PipeDevice::play() {
    // A device plays at its own clock's pace whatever else the machine does. Given the means (a
    // root user, as in CI, or a real-time limit), the drain runs ahead of every ordinary thread,
    // and never waits for one: what it played goes to `samples_` whenever the lock is free, so
    // that a reader of `samples_` kept from a processor on a busy machine holds it up no longer
    // than a hardware device would be held up.
    const sched_param priority{.sched_priority = 10};
    pthread_setschedparam(pthread_self(), SCHED_FIFO, &priority);
    std::vector<float> fresh;
    const auto hand = [&](std::unique_lock<std::mutex> guard) {
        if (!guard.owns_lock()) return;
        samples_.insert(samples_.end(), fresh.begin(), fresh.end());
        fresh.clear();
    };
    // The device's clock: a tick every millisecond, each playing the frames due by then.
    const FileDescriptor ticks(::timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC));
    const itimerspec every{.it_interval = {0, 1'000'000}, .it_value = {0, 1'000'000}};
    if (!ticks.valid() || ::timerfd_settime(ticks.get(), 0, &every, nullptr) != 0) return;
    std::vector<std::uint8_t> bytes;
    // Bytes of a frame the pipe gave only part of, kept for the next tick.
    std::size_t carried = 0;
    std::size_t played = 0;
    // The last tick that found the pipe holding all it was to play, and when a device woken by
    // sound that came while it slept plays it.
    double lastFull = steadyNow();
    std::optional<double> wakesAt;
    while (!stopping_) {
        std::uint64_t expirations = 0;
        if (::read(ticks.get(), &expirations, sizeof(expirations)) < 0 && errno != EINTR) break;
        const double now = steadyNow();
        const auto due = static_cast<std::size_t>((now - startedAt_) * kDeviceRate);
        if (due <= played) continue;
        if (!wakesAt && asleep_) {
            int waiting = 0;
            if (::ioctl(pipe_.get(), FIONREAD, &waiting) == 0 && waiting > 0) wakesAt = now + waking_.takes;
        }
        if (wakesAt && now < *wakesAt) {
            // Waking: it plays silence, and what comes waits in the pipe.
            fresh.resize(fresh.size() + (due - played) * kDeviceChannels, 0.0f);
            played = due;
            hand(std::unique_lock(lock_, std::try_to_lock));
            continue;
        }
        wakesAt.reset();
        const std::size_t wanted = (due - played) * kDeviceFrameBytes;
        bytes.resize(wanted);
        std::size_t got = carried;
        while (got < wanted) {
            const ssize_t more = ::read(pipe_.get(), bytes.data() + got, wanted - got);
            if (more <= 0) break;
            got += static_cast<std::size_t>(more);
        }
        if (got == wanted) lastFull = now;
        asleep_ = now - lastFull >= waking_.rest;
        const std::size_t whole = got / kDeviceFrameBytes * kDeviceFrameBytes;
        for (std::size_t at = 0; at < whole; at += sizeof(std::int16_t)) {
            std::int16_t sample = 0;
            std::memcpy(&sample, bytes.data() + at, sizeof(sample));
            fresh.push_back(static_cast<float>(sample) / 32768.0f);
        }
        // What the sink did not have ready in time plays as silence.
        fresh.resize(fresh.size() + (wanted - whole) / sizeof(std::int16_t), 0.0f);
        carried = got - whole;
        std::memmove(bytes.data(), bytes.data() + whole, carried);
        played = due;
        hand(std::unique_lock(lock_, std::try_to_lock));
    }
    hand(std::unique_lock(lock_));
}

std::vector<float> PipeDevice::samples() const {
    std::lock_guard guard(lock_);
    return samples_;
}

std::size_t PipeDevice::frames() const {
    std::lock_guard guard(lock_);
    return samples_.size() / kDeviceChannels;
}

double PipeDevice::playedAt(std::size_t frame) const { return startedAt_ + static_cast<double>(frame) / kDeviceRate; }

}  // namespace tarvi

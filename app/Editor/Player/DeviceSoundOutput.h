#pragma once

#include <QAudioDevice>
#include <QAudioFormat>
#include <QObject>
#include <QThread>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>

#include "app/Editor/Clock.h"
#include "app/Editor/Player/SoundClock.h"
#include "app/Editor/Player/SoundOutput.h"

namespace tarvi {

// Sound out through a device with Qt's audio sink, on a thread of its own, so that nothing the
// main thread does (drawing a heavy picture, a busy moment) leaves the device without sound.
//
// Thread rules. The public functions are called on the thread that made the output (the main
// thread). The sink is made, started, fed, stopped and destroyed on the output's sound thread,
// which runs an event loop of its own and hands sound on to the device every few milliseconds.
// The two threads meet only in the shared state under `lock_`: the sound written and waiting to
// be handed on, and what the sound thread last saw of the device (when it first handed sound on,
// the device's count of what it played). The main thread's time heard is reckoned from that
// with a SoundClock of its own.
class DeviceSoundOutput final : public SoundOutput {
public:
    // How much sound write() takes ahead of what the device has taken: what carries the sound
    // through a main thread that is held up.
    static constexpr double kAhead = 0.5;
    // How often the sound thread hands sound on to the device.
    static constexpr int kFeedMilliseconds = 5;
    // How long after start() the time goes on without the device having taken any sound (a
    // sound server that stopped), so that the picture never freezes for want of it.
    static constexpr double kStallSlack = 0.25;

    DeviceSoundOutput(const QAudioDevice& device, const Clock& clock);
    // 48 kHz stereo float.
    static QAudioFormat format();
    ~DeviceSoundOutput() override;
    DeviceSoundOutput(const DeviceSoundOutput&) = delete;
    DeviceSoundOutput& operator=(const DeviceSoundOutput&) = delete;

    void start() override;
    void stop() override;
    std::size_t write(std::span<const float> samples) override;
    double played() const override;
    double queued() const override;
    void setVolume(float volume) override;

private:
    class Sink;

    // Shared by the two threads, under `lock_`.
    struct Shared {
        // Numbers the runs from start() to stop(); the sound thread serves the run it was told.
        std::uint64_t run = 0;
        bool running = false;
        // Interleaved samples written and not yet handed on.
        std::deque<float> waiting;
        // What the sound thread saw of the present run: when it first handed sound on, and the
        // device's count of seconds played with when it was first seen.
        std::optional<double> handedOn;
        double count = 0;
        double countAt = 0;
        // Seconds handed on to the device and not yet played by it.
        double inDevice = 0;
    };

    // Sound thread: hands what waits on to `sink` and notes what it saw, when `run` is the run
    // asked for.
    void feed(std::uint64_t run, Sink& sink);

    const Clock& clock_;
    mutable std::mutex lock_;
    Shared shared_;
    // Main thread: when the present run started, and the time heard in it once sound has been
    // handed on (or the device has kept it waiting for longer than kStallSlack).
    double startedAt_ = 0;
    mutable std::optional<SoundClock> heard_;
    QThread thread_;
    // Lives on the sound thread: calls for it are queued there.
    QObject onSoundThread_;
    // Made, used and destroyed on the sound thread.
    std::unique_ptr<Sink> sink_;
};

}  // namespace tarvi

#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>

#include "platform/sound/PulseConnection.h"
#include "platform/sound/SoundOutput.h"
#include "platform/system/Clock.h"

namespace tarvi {

// Sound out through the sound server on one stream that lasts as long as the output: corked
// (paused, costing the server nothing and leaving an idle device free to sleep) while at rest,
// emptied and set going when play starts. The same stream serves play 1 and play 100: nothing
// about it is asked for again between plays, so nothing drifts from one play to the next. The
// time heard is the server's own account of the stream (what was written less what it reports
// still to be played), so the picture paced by it follows the sound the device really plays.
//
// The server asks for sound as it plays; it is answered on the connection's thread from what
// write() queued, so a main thread held up for a while leaves no hole in the sound. Where no
// server answers (or it goes away), the output runs on the clock, silent.
//
// Thread rules. The public functions are called on the thread that made the output (the main
// thread). They meet the connection's thread only under the connection's lock, which guards
// everything below `connection_`'s callbacks touch: the queue, the stream and the run's counts.
class PulseSoundOutput final : public SoundOutput {
public:
    // How much sound write() takes ahead of what the server has taken: what carries the sound
    // through a main thread that is held up.
    static constexpr double kAhead = 0.5;
    // The stream's target latency: from a sample handed to the server to its being heard, split
    // by the server between the stream's buffer and the device's. Short, so that play starts and
    // a pause falls silent at once, and long enough for the connection's thread to be kept from a
    // processor for a while on a busy machine; the queue above carries the sound through a main
    // thread held up for longer.
    static constexpr double kLatency = 0.15;
    // How long after start() the time goes on without the server having told of the stream, so
    // that the picture never freezes for want of a server that stopped answering.
    static constexpr double kStallSlack = 0.25;

    explicit PulseSoundOutput(const Clock& clock);
    ~PulseSoundOutput() override;
    PulseSoundOutput(const PulseSoundOutput&) = delete;
    PulseSoundOutput& operator=(const PulseSoundOutput&) = delete;

    void start() override;
    void stop() override;
    std::size_t write(std::span<const float> samples) override;
    double dropUnsent() override;
    double played() const override;
    double queued() const override;
    void setVolume(float volume) override;

    // Whether the server took the stream (false while connecting, and where there is none).
    bool streaming() const;

private:

    // Connection's thread, locked.
    void connectionChanged(PulseConnection& connection, PulseConnection::State state);
    void streamChanged();
    // Hands what waits on to the server, as much as it asks for. Locked, on either thread.
    void handOn();
    // Asks the server how far it has played, unless an answer is awaited: asked as often as the
    // server asks for sound (every few milliseconds while playing), the reports leave the time
    // heard little to carry on between them. Locked.
    void askForTiming();
    // Seconds of this run the server has played, when it can tell. Locked.
    std::optional<double> heardByServer() const;
    // Seconds of this run heard at clock time `now`: as the server tells, else on the clock. Locked.
    double heardAt(double now) const;
    bool failed() const;

    const Clock& clock_;
    std::deque<float> waiting_;
    PulseStream stream_;
    bool streamReady_ = false;
    bool timingAsked_ = false;
    // Whether the stream is paused: at rest, and in a run until its first sound is handed on.
    bool corked_ = true;
    bool streamFailed_ = false;
    bool running_ = false;
    float volume_ = 1;
    // Samples of the present run handed to the server, and taken by write().
    std::uint64_t handed_ = 0;
    std::uint64_t taken_ = 0;
    // When the present run started, and the most heard in it so far (the time heard never goes
    // back).
    double startedAt_ = 0;
    mutable double heard_ = 0;
    // Made last, once everything its callbacks use exists; gone first.
    std::unique_ptr<PulseConnection> connection_;
};

}  // namespace tarvi

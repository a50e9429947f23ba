#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "platform/sound/HeardTime.h"
#include "platform/sound/PulseConnection.h"
#include "platform/sound/RetryDelays.h"
#include "platform/sound/SoundOutput.h"
#include "platform/sound/StreamReport.h"
#include "platform/system/Clock.h"

namespace tarvi {

// Sound out through the sound server on one stream, named for what it plays, that lasts as long
// as the server does: corked (paused, costing the server nothing and leaving an idle device free
// to sleep) while at rest, emptied and set going when play starts. The same stream serves play 1 and play 100: nothing
// about it is asked for again between plays, so nothing drifts from one play to the next. The
// time heard is the server's own account of the stream (what was written less what it reports
// still to be played), so the picture paced by it follows the sound the device really plays.
//
// The server asks for sound as it plays; it is answered on the connection's thread from what
// write() queued, so a main thread held up for a while leaves no hole in the sound.
//
// Where no server answers, the time runs on the clock, silent, and what is written is dropped as
// the clock passes it. When the server goes away, the program's connection is made again (see
// PulseConnection, which tells the log) and a new stream with it. When the server ends this stream
// alone (a mixer, `pacmd kill-sink-input`, a stream it refuses), the connection and the other
// outputs on it play on, and this stream is made again alone a while later (RetryDelays), the log
// told once of its loss and once of its return. Either way a run going on
// then is heard again from the place the clock reaches as its sound comes out (HeardTime::join:
// the place reached, and the device's latency). A server that stops playing without failing
// holds the time at most HeardTime::kStallSlack, beyond the sound it had already taken, which the
// device plays out; the picture, which moves by whole frames, then stands still that long and one
// frame more at most. The time then runs on the clock until the server plays again, and a new
// stream then takes the run on as above. What the stopped stream still held plays first, as the
// server goes on: a frozen server plays it before it reads anything asked of it since, so no
// request can drop it. A device with a long latency holds the time as
// long as its latency at the start of a run, while the server's account counts down to its first
// sound: the picture then waits for the sound, which leads.
//
// Thread rules. The public functions are called on the thread that made the output (the main
// thread). They meet the connection's thread only under the connection's lock, which guards
// everything the connection's callbacks touch: this output's fields and those of every other
// output on the same connection. Every callback given this output (its stream's, the connection's
// news, an answer awaited, the remaking of a stream) is cleared or cancelled under that lock before
// the output goes and before its stream is replaced: the connection outlives the output and the
// server may answer late.
class PulseSoundOutput final : public SoundOutput {
public:
    // How much sound write() takes ahead of what was heard, besides what the device holds: what
    // carries the sound through a main thread that is held up.
    static constexpr double kAhead = 0.5;
    // The stream's target latency: from a sample handed to the server to its being heard, split
    // by the server between the stream's buffer and the device's. Short, so that play starts and
    // a pause falls silent at once, and long enough for the connection's thread to be kept from a
    // processor for a while on a busy machine; the queue above carries the sound through a main
    // thread held up for longer.
    static constexpr double kLatency = 0.15;
    // How long a server that answers may play nothing of a stream that holds sound before a new
    // stream is tried. The new one only listens for the server playing again (see probe()): the
    // time heard goes on by the clock meanwhile, rather than waiting for it as for a server that
    // plays.
    static constexpr double kRemakeStalled = 2.0;
    // How long a run from rest may wait, its stream not yet set going, for the server to hold what
    // its sleeping sink takes at once as it wakes: a few of the player's turns.
    static constexpr double kWakeFill = 0.1;

    // `name` is the stream's, as a desktop's volume mixer shows it beside the program's.
    PulseSoundOutput(const Clock& clock, std::string name,
                     std::shared_ptr<PulseConnection> connection = PulseConnection::forProgram());
    ~PulseSoundOutput() override;
    PulseSoundOutput(const PulseSoundOutput&) = delete;
    PulseSoundOutput& operator=(const PulseSoundOutput&) = delete;

    void start() override;
    void stop() override;
    std::size_t write(std::span<const float> samples) override;
    double dropUnsent() override;
    void finish() override;
    double played() const override;
    double queued() const override;
    void setVolume(float volume) override;

    // Whether the server took the stream (false while connecting, and where there is none).
    bool streaming() const;

private:
    // Connection's thread, locked.
    void connectionChanged(PulseConnection::State state);
    void makeStream();
    void streamChanged();
    // The server ended the stream, or refused it: made again alone a while later. Locked.
    void streamFailed();
    void timingArrived();
    // A timing report came, asked for or not: when, on the steady clock. Locked.
    void reportArrived();
    // The server is gone or ended the stream: the time goes on by the clock. Locked.
    void lose();
    // The stream takes the run on from the place reached, fed from there. Locked.
    void beginSegment(double now);
    // The stream, tried anew for a server that answers and plays nothing, carries a moment of
    // silence set going at once: its read index moving tells that the server plays again. Locked.
    void probe();
    // Hands what waits on to the server, as much as it has room for. Locked, on either thread.
    void handOn();
    // How many bytes the server is to be given now: what it asks for, and while its sink sleeps
    // what the sink takes at once as it wakes besides. Locked.
    std::size_t roomOnServer() const;
    // Asks the server how far it has played, unless an answer is awaited. Locked.
    void askForTiming() const;
    // How long a sample the server hands the device waits there to be heard, as the server last
    // told. Locked.
    double deviceLatency() const;
    // What the stream's sink takes at once as it wakes, while it sleeps: as much as the device
    // holds at the most its reports told (a deep pipe, a network sink's far end filled as it
    // starts); nothing while it is awake. Locked.
    double wakeGulp() const;
    // The server's account of this run at `now`, when it can tell. Locked.
    std::optional<double> heardByServer(double now) const;
    // Seconds of this run heard at clock time `now`; notes a server that stopped playing it.
    // Locked.
    double heardAt(double now) const;
    // Forgets what was written and handed on for the run, at its start and at its stop. Locked.
    void forgetRun();
    // Drops what waits up to `position` (samples from the run's start). Locked.
    void dropUpTo(std::uint64_t position);
    void note(const char* message) const;

    const Clock& clock_;
    const std::string name_;
    // Held first and let go last: whatever else goes, goes while it stands.
    const std::shared_ptr<PulseConnection> connection_;
    // Samples of the run from `waitingFrom_` on, taken by write() and not yet handed to the
    // server; `waitingFrom_` may lie past what was taken, when the time passed it.
    std::deque<float> waiting_;
    std::uint64_t waitingFrom_ = 0;
    // Samples of the run taken by write().
    std::uint64_t taken_ = 0;
    PulseStream stream_;
    // The report on the stream asked for and not yet come: it calls this output when it comes.
    mutable PulseOperation timing_;
    bool streamReady_ = false;
    // A stream the server ended is made again when this comes, the waits growing while it fails
    // again soon after (as PulseConnection's tries do).
    PulseConnection::Timer remake_;
    RetryDelays remakeDelays_;
    // When the present stream became ready (the clock's time), until it goes.
    std::optional<double> streamReadyAt_;
    // Whether the log was told the server ended the stream, and not of its return since.
    bool streamMissed_ = false;
    // How the stream's latest timing report came, and the longest latency a sink of the output's
    // streams reported while awake, with the sink's name: it tells what that sink takes, and no
    // other (the stream moves to another as headphones are plugged in or out).
    ReportArrival arrival_;
    double mostDeviceLatency_ = 0;
    std::string mostLatencySink_;
    // The latency the sink reported last while the stream played a run's sound: what a run the
    // clock carried meanwhile is taken on ahead by. A report that comes as a stopped server goes
    // on may tell a device not yet filled again.
    double playingDeviceLatency_ = 0;
    // Whether the stream is paused: at rest, and in a run until its first sound is handed on.
    bool corked_ = true;
    bool running_ = false;
    // Whether the run's sound is all written, and the server was told to play what it has.
    bool finishing_ = false;
    bool triggered_ = false;
    float volume_ = 1;
    // Whether the stream carries the present run, from which sample of it on. The time heard
    // turns it off when the server stops playing.
    mutable bool inSegment_ = false;
    std::uint64_t segmentFrom_ = 0;
    // When the stream took the run on, on the clock.
    double segmentAt_ = 0;
    // Where the stream's read index stood when the server stopped playing the run, and when (or
    // when a new stream was last tried since).
    mutable std::int64_t readWhenStalled_ = 0;
    mutable double stalledAt_ = 0;
    // Whether the stream is being made, or was made, to listen for such a server playing again.
    bool probing_ = false;
    mutable HeardTime heard_;
    // Whether a stream was ever lost, or no server found: then a run starts on the clock.
    bool everLost_ = false;
    // Made last, once everything the connection's callbacks use exists.
    PulseConnection::Following following_;
};

}  // namespace tarvi

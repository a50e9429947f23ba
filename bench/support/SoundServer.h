#pragma once

// The private sound server (tests/support/private-sound) as the sound benchmarks drive it: its
// stops and starts, its sinks, and what a benchmark records of them.

#include <benchmark/benchmark.h>

#include <QString>
#include <QStringList>
#include <optional>

#include "app/Support/SoundRecorder.h"

namespace tarvi::bench {

// Runs `program` with `arguments`, the event loop going meanwhile as the editor's main thread
// goes on; whether it ended well within 30 s.
bool ran(const QString& program, const QStringList& arguments);

// Stops the private sound server or starts it again, or has it stop playing or play again, as
// tests/support/private-sound (named in TARVI_PRIVATE_SOUND_SERVER) takes `what`; a start returns
// once the server answers and its sink has gone to sleep, as an idle desktop's sink is. Whether
// it did.
bool soundServer(const QString& what);

// What the sound server's pactl prints when asked `arguments`, when it answers (within 5 s, the
// main thread held meanwhile).
std::optional<QString> pactl(const QStringList& arguments);

// The latency the server reports for its sink `sink` in a `pactl list sinks` listing, in
// seconds; none when the listing does not show it.
std::optional<double> sinkLatency(const QString& listing, const QString& sink);

// Whether the player has a sound device and what it plays is recorded; says why not when not.
bool recordingTheDevice(const SoundRecorder& recorder, benchmark::State& state);

// The recording's hold on the sink: on a desktop's server (tests/support/private-sound --desktop)
// it leaves the sink free to sleep, as nothing else plays there.
SoundRecorder::Sink sinkAsTheServerLeavesIt();

// The server's default sink made `sink` while this lasts, as a person who plays through their
// headphones has it; streams made meanwhile without a device named play there.
class DefaultSink {
public:
    explicit DefaultSink(const QString& sink);
    ~DefaultSink();
    DefaultSink(const DefaultSink&) = delete;
    DefaultSink& operator=(const DefaultSink&) = delete;

    // Whether the server took it.
    bool made() const { return before_.has_value(); }

private:
    std::optional<QString> before_;
};

}  // namespace tarvi::bench

/*
 * Runs the private server's script and pactl as child processes and turns their exit and output
 * into plain answers. ran() and soundServer() keep the event loop turning while they wait;
 * pactl(), and DefaultSink through it, holds the calling thread instead. Failure comes back as
 * false or as no value, not as an exception.
 */
#include "bench/support/SoundServer.h"

#include <QProcess>
#include <QRegularExpression>
#include <cstdlib>

#include "bench/support/EventLoop.h"

namespace tarvi::bench {

bool ran(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // After 30 s the process may still be running; it is then killed as the QProcess goes out of
    // scope.
    const bool ended = runUntil([&] { return process.state() == QProcess::NotRunning; }, 30000);
    return ended && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool soundServer(const QString& what) {
    const char* script = std::getenv("TARVI_PRIVATE_SOUND_SERVER");
    // Without the variable nothing is run and the answer is false.
    return script != nullptr && ran(script, {what});
}

std::optional<QString> pactl(const QStringList& arguments) {
    QProcess process;
    process.start("pactl", arguments);
    // A program that cannot start, one that takes over 5 s, a crash and a non-zero exit code all
    // give no value.
    if (!process.waitForFinished(5000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

std::optional<double> sinkLatency(const QString& listing, const QString& sink) {
    // Each sink's block starts at its "Sink #" line and names it in a "Name:" line.
    for (const QString& block : listing.split(QRegularExpression("^Sink #", QRegularExpression::MultilineOption))) {
        // The name is escaped and anchored to the whole line, so its dots match only dots and a
        // sink called "out" is not taken for "out.monitor".
        if (!block.contains(QRegularExpression("^\\s*Name: " + QRegularExpression::escape(sink) + "$",
                                               QRegularExpression::MultilineOption)))
            continue;
        const QRegularExpressionMatch latency =
            QRegularExpression("^\\s*Latency: (\\d+) usec", QRegularExpression::MultilineOption).match(block);
        // Microseconds to seconds: "Latency: 25000 usec" gives 0.025.
        if (latency.hasMatch()) return latency.captured(1).toDouble() / 1e6;
    }
    return std::nullopt;
}

bool recordingTheDevice(const SoundRecorder& recorder, benchmark::State& state) {
    if (!recorder.recording()) {
        state.SkipWithError("needs a sound server to play to and record: tests/support/private-sound");
        return false;
    }
    return true;
}

SoundRecorder::Sink sinkAsTheServerLeavesIt() {
    // Only the variable's presence counts; its value is not read.
    return std::getenv("TARVI_PRIVATE_SOUND_DESKTOP") != nullptr ? SoundRecorder::Sink::leftToSleep
                                                                 : SoundRecorder::Sink::keptAwake;
}

DefaultSink::DefaultSink(const QString& sink) {
    const std::optional<QString> before = pactl({"get-default-sink"});
    // Kept only when the old default was read and the new one was taken, so the destructor puts
    // back only what was really changed.
    if (before && pactl({"set-default-sink", sink})) before_ = before;
}

DefaultSink::~DefaultSink() {
    if (before_) pactl({"set-default-sink", *before_});
}

}  // namespace tarvi::bench

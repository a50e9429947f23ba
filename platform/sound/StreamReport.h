#pragma once

namespace tarvi {

// The longest latency a device is taken to have, in seconds: a report of more (no device has
// it) would have the picture wait that long for the first sound, and the output take that much
// sound ahead.
constexpr double kLongestDeviceLatency = 5;

// What the sound server tells of a playback stream, in seconds of the stream's sound.
struct StreamReport {
    // Where the stream's write index stands: everything written to it.
    double written = 0;
    // Where its read index stands: what the server took from it for the sink.
    double read = 0;
    // How long a sample the sink took waits in it before it is heard (kLongestDeviceLatency at
    // most is believed).
    double sinkLatency = 0;
    // Whether the server is taking sound from the stream (not run dry, paused or filling up).
    bool playing = false;
    // Playing: how much was taken since it last ran dry. Not playing: how much silence the sink was
    // given since then, which pushes the stream's last sound out of the sink; below 0 while the
    // stream has not played since it was set going.
    double sinceUnderrun = 0;
    // How long ago the report was made.
    double age = 0;
};

// When a report came, on the steady clock, and how old it was then by the time of day it was
// timed with (the server's or this machine's).
struct ReportArrival {
    double at = 0;
    double age = 0;
};

// How old the report that came as `arrival` tells is at `now` on the steady clock: a step of the
// time of day, before it came or after, moves the time heard by no more than the report's
// journey, which no server takes longer than a second over.
double reportAge(const ReportArrival& arrival, double now);

// The time heard in a run by `report`, when the last sound written to the stream is the run's
// from `from` to `to` seconds into it: what the server took less what still waits in the sink,
// and what the sink played out since the report while the server goes on taking sound or after
// the stream played all it was given, so that the run's end is told as it is heard however long
// the next report takes. At most `to`, and exactly `to` once the stream played all it was
// given; below `from` while the first of it is still on its way to being heard (the more so the
// longer that takes), so that a server that plays is seen to move on from the start.
double heardOf(const StreamReport& report, double from, double to);

}  // namespace tarvi

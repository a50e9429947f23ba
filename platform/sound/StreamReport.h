#pragma once

namespace tarvi {

// What the sound server tells of a playback stream, in seconds of the stream's sound.
struct StreamReport {
    // Where the stream's write index stands: everything written to it.
    double written = 0;
    // Where its read index stands: what the server took from it for the sink.
    double read = 0;
    // How long a sample the sink took waits in it before it is heard.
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

// The time heard in a run by `report`, when the last sound written to the stream is the run's
// from `from` to `to` seconds into it: what the server took less what still waits in the sink,
// and what the sink played out since the report while the server goes on taking sound or after
// the stream played all it was given, so that the run's end is told as it is heard however long
// the next report takes. At most `to`, and exactly `to` once the stream played all it was
// given; below `from` while the first of it is still on its way to being heard (the more so the
// longer that takes), so that a server that plays is seen to move on from the start.
double heardOf(const StreamReport& report, double from, double to);

}  // namespace tarvi

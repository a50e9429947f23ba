#pragma once

#include <optional>

namespace tarvi {

// The time heard in one run of a sound output, which paces the picture: the sound server's
// account while the server plays the run, and the clock's while there is no server or while the
// server stops playing without failing (frozen, or its sink suspended). It never goes back, goes
// on at the clock's pace from where it was when the server goes, and waits for a server whose
// account stands still at most kStallSlack. A device with a long latency (Bluetooth headphones, a
// network sink) is no stalled server: before its first sound is heard the server's account counts
// down to it, moving all the while, and the time waits for it however long the device takes.
// Nor is a device that wakes from sleep as a run starts (headphones, a speaker, whose sink slept
// since the last play): the server goes on answering while its account of the run's first sound
// stands still, and the time waits for it up to kWakeWait from the run's start. What tells the
// two apart is the server's answers: a server that stops answering, before the run's first sound
// is heard or after, or whose sink stays suspended, holds the time kStallSlack at most.
// Times in seconds; `now` on a steady clock. Not thread-safe: its owner guards it.
class HeardTime {
public:
    // How long the time waits for a server whose account stands still while it holds sound of
    // the run, so that the picture never freezes for want of it.
    static constexpr double kStallSlack = 0.25;
    // How long from its start a run waits for its first sound while the server answers and its
    // sink runs: the longest a device takes to wake.
    static constexpr double kWakeWait = 3;

    // A run starts at `now`: by the server's account when one is to take it, else by the clock.
    void start(double now, bool server);
    // The server takes the run on from `now` (its stream came, or it plays again after stopping):
    // its account leads from when it tells of the sound, and the time waits for it as it moves,
    // and at most kStallSlack where it stands. Where in the run the server's sound is to start:
    // the time heard, or for a run the clock carried (the server stopped playing or went) the
    // device's `latency` past it, as the pictures shown by the clock meanwhile went on silent:
    // the sound is then heard as the time reaches it, not a latency after its pictures.
    double join(double now, double latency = 0);
    // The server is gone: the time goes on by the clock from what it was at the last look.
    void leave();
    // The server's latest report on the run was made at `madeAt` (steady clock), the sink that
    // plays the run running or suspended then. A server that answers (its report no older than
    // kStallSlack) while its sink runs is waking a device when the run's first sound is late.
    void reported(double madeAt, bool sinkRuns);

    // The time heard at `now`. `server` is the server's account, when there is one; `drained`
    // tells that the server played all it was given and nothing more waits for it: the sound is
    // late, not the server, and the time waits for it. A server that holds sound and plays none
    // of it holds the time for kStallSlack at most; it then goes on by the clock (byClock()
    // turns true). An account below the time that moves on (the run's first
    // sound on its way through a device's latency) holds the time as long as it moves.
    double at(double now, std::optional<double> server, bool drained);

    // Whether the clock paces the time rather than the server.
    bool byClock() const { return byClock_; }

private:
    void goByClock(double from);
    // Whether the run's first sound is late because the device wakes for it.
    bool deviceWakes(double now) const;

    double heard_ = 0;
    bool byClock_ = true;
    // The clock's reckoning: `anchorHeard_` heard at `anchorAt_`.
    double anchorHeard_ = 0;
    double anchorAt_ = 0;
    // When at() last looked, and the server's account it saw last since the server took the run.
    double lastAt_ = 0;
    std::optional<double> lastServer_;
    // When the run started, and the time heard when the server took it on last.
    double startedAt_ = 0;
    double joinedHeard_ = 0;
    // The server's latest report.
    std::optional<double> reportedAt_;
    bool sinkRuns_ = false;
};

}  // namespace tarvi

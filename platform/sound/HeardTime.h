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
// Times in seconds; `now` on a steady clock. Not thread-safe: its owner guards it.
class HeardTime {
public:
    // How long the time waits for a server whose account stands still while it holds sound of
    // the run, so that the picture never freezes for want of it.
    static constexpr double kStallSlack = 0.25;

    // A run starts at `now`: by the server's account when one is to take it, else by the clock.
    void start(double now, bool server);
    // The server takes the run on from `now` (its stream came, or it plays again after stopping):
    // its account leads from when it tells of the sound, and the time waits for it as it moves,
    // and at most kStallSlack where it stands.
    void join(double now);
    // The server is gone: the time goes on by the clock from what it was at the last look.
    void leave();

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

    double heard_ = 0;
    bool byClock_ = true;
    // The clock's reckoning: `anchorHeard_` heard at `anchorAt_`.
    double anchorHeard_ = 0;
    double anchorAt_ = 0;
    // When at() last looked, and the server's account it saw last since the server took the run.
    double lastAt_ = 0;
    std::optional<double> lastServer_;
};

}  // namespace tarvi

#pragma once

#include <optional>

namespace tarvi {

// The time heard in one run of a sound output, which paces the picture: the sound server's
// account while the server plays the run, and the clock's while there is no server or while the
// server stops playing without failing (frozen, or its sink suspended). It never goes back, goes
// on at the clock's pace from where it was when the server goes, and waits at most kStallSlack
// for a server that does not play. Times in seconds; `now` on a steady clock. Not thread-safe:
// its owner guards it.
class HeardTime {
public:
    // How long the time waits for a server that takes the run and does not play it, so that the
    // picture never freezes for want of it.
    static constexpr double kStallSlack = 0.25;

    // A run starts at `now`: by the server's account when one is to take it, else by the clock.
    void start(double now, bool server);
    // The server takes the run on from `now` (its stream came, or it plays again after stopping):
    // its account leads from when it tells of the sound, and the time waits at most kStallSlack.
    void join(double now);
    // The server is gone: the time goes on by the clock from what it was at the last look.
    void leave();

    // The time heard at `now`. `server` is the server's account, when there is one; `drained`
    // tells that the server played all it was given and nothing more waits for it: the sound is
    // late, not the server, and the time waits for it. A server that holds sound and plays none
    // of it, or whose sound is slow to come out, holds the time for kStallSlack at most; it then
    // goes on by the clock (byClock() turns true).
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
    // When at() last looked.
    double lastAt_ = 0;
};

}  // namespace tarvi

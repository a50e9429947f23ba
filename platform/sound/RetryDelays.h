#pragma once

namespace tarvi {

// How long a connection to the sound server waits before each try while there is no server: soon
// at first, as a server being restarted is back within a fraction of a second, then twice as long
// each time for as long as it stays away, so that a program left running without one costs
// itself and the machine next to nothing (each try reads the client's configuration again). A
// server that starts where libpulse looks for it first is tried at once (ServerSocketWatch); one
// named elsewhere is still found within the longest wait. A sound output waits as long before it
// makes again a stream the server ended. Not thread-safe: its owner guards it.
class RetryDelays {
public:
    static constexpr double kFirst = 0.1;
    static constexpr double kLongest = 15.0;

    // The wait before the next try, in seconds; each call answers twice the one before, up to
    // kLongest.
    double next();
    // The next wait is the first again: a server that stood went, or one appeared.
    void restart() { next_ = kFirst; }

private:
    double next_ = kFirst;
};

}  // namespace tarvi

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/sound/ServerSocketWatch.h"

struct pa_context;
struct pa_stream;
struct pa_threaded_mainloop;
struct pa_time_event;

namespace tarvi {

// A connection to the sound server (PulseAudio, or PipeWire serving its protocol), kept by a
// thread of libpulse's own. The connection is made in the background and made again whenever it
// fails or there is no server: a failed context cannot connect again, so each try makes a new
// one, a while after the last one failed. It never starts a server of its own, and nothing here
// waits for the server.
//
// Thread rules. libpulse calls back on the connection's thread with the connection locked; any
// other thread holds a `Lock` around every call into libpulse for this connection and the streams
// made on it, and around whatever state it shares with those callbacks.
class PulseConnection {
public:
    enum class State { connecting, ready, failed };

    // How long after a failure the next try starts: soon at first, as a server being restarted is
    // back within a fraction of a second, then twice as long each time up to kRetryDelay while it
    // stays away; a try costs the server and this process little. A server that starts where
    // libpulse looks for it first is tried at once (ServerSocketWatch).
    static constexpr double kFirstRetryDelay = 0.1;
    static constexpr double kRetryDelay = 1.0;

    // `onChange` runs on the connection's thread, locked, each time the state changes (failed,
    // then connecting and ready again as a later try succeeds); it may run before the constructor
    // returns, and is handed the connection.
    PulseConnection(const char* applicationName, std::function<void(PulseConnection&, State)> onChange);
    ~PulseConnection();
    PulseConnection(const PulseConnection&) = delete;
    PulseConnection& operator=(const PulseConnection&) = delete;

    // Holds the connection locked for as long as it lives. Never taken on the connection's own
    // thread (its callbacks already hold it).
    class Lock {
    public:
        explicit Lock(const PulseConnection& connection);
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        pa_threaded_mainloop* loop_;
    };

    // Locked.
    State state() const { return state_; }
    pa_context* context() const { return context_.get(); }
    // Gives up the present context as failed and tries anew a while later, without telling
    // `onChange`: for a stream that failed on a context that still stands (ended from outside, or
    // by a server on its way down). Locked; the caller lets go of the streams it made on it.
    void reconnect();

private:
    struct LoopDeleter {
        void operator()(pa_threaded_mainloop* loop) const;
    };
    struct ContextDeleter {
        void operator()(pa_context* context) const;
    };

    // Locked.
    void connect();
    void changed();
    void fail();
    void retryLater();
    void serverAppeared();
    void setState(State state);

    std::string applicationName_;
    std::unique_ptr<pa_threaded_mainloop, LoopDeleter> loop_;
    std::unique_ptr<pa_context, ContextDeleter> context_;
    std::function<void(PulseConnection&, State)> onChange_;
    State state_ = State::connecting;
    // The next try, while one waits, and how long the one after a failure waits.
    pa_time_event* retry_ = nullptr;
    double retryDelay_ = kFirstRetryDelay;
    // When the present context became ready (libpulse's monotonic clock), until it fails.
    std::optional<std::uint64_t> readyAt_;
    std::unique_ptr<ServerSocketWatch> watch_;
};

// A stream made on a connection, let go disconnected from the server and with none of its
// callbacks left to call. Reset with the connection locked.
struct PulseStreamDeleter {
    void operator()(pa_stream* stream) const;
};
using PulseStream = std::unique_ptr<pa_stream, PulseStreamDeleter>;

}  // namespace tarvi

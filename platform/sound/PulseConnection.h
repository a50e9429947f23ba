#pragma once

#include <functional>
#include <memory>

struct pa_context;
struct pa_stream;
struct pa_threaded_mainloop;

namespace tarvi {

// A connection to the sound server (PulseAudio, or PipeWire serving its protocol), kept by a
// thread of libpulse's own. The connection is made in the background: nothing here waits for the
// server.
//
// Thread rules. libpulse calls back on the connection's thread with the connection locked; any
// other thread holds a `Lock` around every call into libpulse for this connection and the streams
// made on it, and around whatever state it shares with those callbacks.
class PulseConnection {
public:
    enum class State { connecting, ready, failed };

    // `onChange` runs on the connection's thread, locked, each time the state changes; it may
    // run before the constructor returns, and is handed the connection.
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

private:
    struct LoopDeleter {
        void operator()(pa_threaded_mainloop* loop) const;
    };
    struct ContextDeleter {
        void operator()(pa_context* context) const;
    };

    void changed();

    std::unique_ptr<pa_threaded_mainloop, LoopDeleter> loop_;
    std::unique_ptr<pa_context, ContextDeleter> context_;
    std::function<void(PulseConnection&, State)> onChange_;
    State state_ = State::connecting;
};

// A stream made on a connection, let go disconnected from the server and with none of its
// callbacks left to call. Reset with the connection locked.
struct PulseStreamDeleter {
    void operator()(pa_stream* stream) const;
};
using PulseStream = std::unique_ptr<pa_stream, PulseStreamDeleter>;

}  // namespace tarvi

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sound/RetryDelays.h"
#include "platform/sound/ServerSocketWatch.h"

struct pa_context;
struct pa_mainloop_api;
struct pa_operation;
struct pa_stream;
struct pa_threaded_mainloop;
struct pa_time_event;

namespace tarvi {

// A connection to the sound server (PulseAudio, or PipeWire serving its protocol), kept by a
// thread of libpulse's own, on which any number of streams are made: the program holds one
// (forProgram()), shared by all its sound outputs, so that the server sees one client whose
// streams are named for what they play. The connection is made in the background and made again
// whenever it fails or there is no server: a failed context cannot connect again, so each try
// makes a new one, a while after the last one failed (RetryDelays). It never starts a server of
// its own, and nothing here waits for the server.
//
// Thread rules. libpulse calls back on the connection's thread with the connection locked; any
// other thread holds a `Lock` around every call into libpulse for this connection and the streams
// made on it, and around whatever state it shares with those callbacks. Followers are told on the
// connection's thread, locked, one after another. In the program two threads meet here: the main
// thread, where every output is made, called and let go (the players' sound workers and the
// listen's decoder hand their sound to the main thread, never to an output), and the
// connection's. The one lock serves every output, so an output's call waits out the callbacks of
// any other; none of them waits for the server while it holds the lock.
class PulseConnection {
public:
    enum class State { connecting, ready, failed };

    // A connection that stood at least this long went with its server, which may be back soon:
    // the tries start quick again. One that failed sooner (a server that takes no client) does
    // not bring the quick tries back.
    static constexpr double kStood = 1.0;

    // `tell` writes a line to the log when the server goes away or is first missed (once, however
    // long it stays away and whatever the streams on it do), and when it answers again; none tells
    // nothing.
    explicit PulseConnection(std::string applicationName, std::function<void(const char*)> tell = {});
    ~PulseConnection();
    PulseConnection(const PulseConnection&) = delete;
    PulseConnection& operator=(const PulseConnection&) = delete;

    // The program's one connection, named for it and telling its log: made when first asked
    // for, gone when the last holder lets it go. Any thread.
    static std::shared_ptr<PulseConnection> forProgram();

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

    // A follower's place: told of each change of state until it is let go.
    class Following {
    public:
        Following() = default;
        Following(PulseConnection& connection, std::uint64_t id) : connection_(&connection), id_(id) {}
        // Takes the lock itself; on any thread but the connection's.
        ~Following();
        Following(Following&& other) noexcept;
        Following& operator=(Following&& other) noexcept;
        Following(const Following&) = delete;
        Following& operator=(const Following&) = delete;

        // Tells no more, from now on. Locked.
        void end();

    private:
        PulseConnection* connection_ = nullptr;
        std::uint64_t id_ = 0;
    };

    // A call to come on the connection's thread, locked, a while after it is set, unless it is
    // cancelled or let go first. Set, cancelled and let go locked, or on the connection's thread.
    class Timer {
    public:
        Timer() = default;
        ~Timer() { cancel(); }
        Timer(const Timer&) = delete;
        Timer& operator=(const Timer&) = delete;

        // `call` comes `seconds` from now, in place of any call set before.
        void set(const PulseConnection& connection, double seconds, std::function<void()> call);
        void cancel();
        bool isSet() const { return event_ != nullptr; }

    private:
        pa_mainloop_api* api_ = nullptr;
        pa_time_event* event_ = nullptr;
        std::function<void()> call_;
    };

    // `onChange` is told each later change of state (failed, then connecting and ready again as a
    // later try succeeds), locked, on the connection's thread; the follower reads the present
    // state itself. It neither follows nor lets go of a follower while it is told. Locked.
    [[nodiscard]] Following follow(std::function<void(State)> onChange);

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
    struct Follower {
        std::uint64_t id;
        std::function<void(State)> onChange;
    };

    // Locked.
    void connect();
    void changed();
    void fail();
    void retryLater();
    void serverAppeared();
    void setState(State state);
    void forget(std::uint64_t id);

    std::string applicationName_;
    std::function<void(const char*)> tell_;
    std::unique_ptr<pa_threaded_mainloop, LoopDeleter> loop_;
    std::unique_ptr<pa_context, ContextDeleter> context_;
    std::vector<Follower> followers_;
    std::uint64_t lastFollower_ = 0;
    State state_ = State::connecting;
    // Whether the log was told the server is missing, and not of its return since.
    bool missed_ = false;
    // The next try, while one waits, and how long the ones after a failure wait.
    Timer retry_;
    RetryDelays delays_;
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

// An answer asked of the server with a callback, until it comes: let go before then, it is
// cancelled, so that its callback never runs for what it was given (an output gone, a stream
// replaced), however long the server takes. Libpulse would otherwise call it when the answer
// comes, as the connection outlives every output. Reset with the connection locked.
struct PulseOperationCanceller {
    void operator()(pa_operation* operation) const;
};
using PulseOperation = std::unique_ptr<pa_operation, PulseOperationCanceller>;

}  // namespace tarvi

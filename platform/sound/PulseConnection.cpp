/*
 * Keeps a libpulse context connected on a threaded loop and tells followers how it fares.
 * connect() makes a context whose state callback runs changed(); that announces ready or goes to
 * fail(), which sets a timer leading back to connect(). The socket watch cuts that wait short
 * through serverAppeared(). All of this runs under the loop's lock, which callbacks already hold
 * and other threads take through Lock.
 */
#include "platform/sound/PulseConnection.h"

#include <pulse/context.h>
#include <pulse/mainloop-api.h>
#include <pulse/operation.h>
#include <pulse/proplist.h>
#include <pulse/rtclock.h>
#include <pulse/stream.h>
#include <pulse/thread-mainloop.h>
#include <pulse/timeval.h>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <utility>

namespace tarvi {

// Stopping joins the loop's thread, so this must run unlocked and on another thread: a callback
// waiting for the lock could never end.
void PulseConnection::LoopDeleter::operator()(pa_threaded_mainloop* loop) const {
    pa_threaded_mainloop_stop(loop);
    pa_threaded_mainloop_free(loop);
}

// The callback goes before the disconnection, which itself moves the context to terminated:
// changed() would otherwise take that for a failure and set another try.
void PulseConnection::ContextDeleter::operator()(pa_context* context) const {
    pa_context_set_state_callback(context, nullptr, nullptr);
    pa_context_disconnect(context);
    pa_context_unref(context);
}

PulseConnection::PulseConnection(std::string applicationName, std::function<void(const char*)> tell)
    : applicationName_(std::move(applicationName)), tell_(std::move(tell)), loop_(pa_threaded_mainloop_new()) {
    if (!loop_) {
        state_ = State::failed;
        return;
    }
    pa_threaded_mainloop_set_name(loop_.get(), "sound server");
    // With no loop left, Lock and Timer::set() do nothing and the state stays failed: no try
    // follows.
    if (pa_threaded_mainloop_start(loop_.get()) < 0) {
        state_ = State::failed;
        loop_.reset();
        return;
    }
    Lock lock(*this);
    watch_ = std::make_unique<ServerSocketWatch>(pa_threaded_mainloop_get_api(loop_.get()),
                                                 [this] { serverAppeared(); });
    connect();
}

std::shared_ptr<PulseConnection> PulseConnection::forProgram() {
    static std::mutex guard;
    static std::weak_ptr<PulseConnection> program;
    const std::lock_guard hold(guard);
    std::shared_ptr<PulseConnection> connection = program.lock();
    if (!connection) {
        connection = std::make_shared<PulseConnection>(
            "Tarvi", [](const char* line) { std::fprintf(stderr, "tarvi: %s\n", line); });
        program = connection;
    }
    return connection;
}

PulseConnection::~PulseConnection() {
    if (loop_) {
        // What hangs on the loop goes while the loop still exists, and locked, as its thread may
        // be calling back. The lock ends with this block, before the loop is stopped.
        Lock lock(*this);
        retry_.cancel();
        watch_.reset();
        context_.reset();
    }
    // The loop's thread is stopped before the rest goes: no callback runs after this.
    loop_.reset();
}

PulseConnection::Lock::Lock(const PulseConnection& connection) : loop_(connection.loop_.get()) {
    if (loop_) pa_threaded_mainloop_lock(loop_);
}

PulseConnection::Lock::~Lock() {
    if (loop_) pa_threaded_mainloop_unlock(loop_);
}

PulseConnection::Following::~Following() {
    // Empty after end() or a move: an owner that already ended it under its own lock takes no
    // second one here.
    if (connection_ == nullptr) return;
    Lock lock(*connection_);
    end();
}

PulseConnection::Following::Following(Following&& other) noexcept
    : connection_(std::exchange(other.connection_, nullptr)), id_(other.id_) {}

PulseConnection::Following& PulseConnection::Following::operator=(Following&& other) noexcept {
    if (this != &other) {
        if (connection_ != nullptr) {
            Lock lock(*connection_);
            end();
        }
        connection_ = std::exchange(other.connection_, nullptr);
        id_ = other.id_;
    }
    return *this;
}

void PulseConnection::Following::end() {
    if (connection_ != nullptr) connection_->forget(id_);
    connection_ = nullptr;
}

PulseConnection::Following PulseConnection::follow(std::function<void(State)> onChange) {
    followers_.push_back(Follower{.id = ++lastFollower_, .onChange = std::move(onChange)});
    return Following(*this, lastFollower_);
}

void PulseConnection::forget(std::uint64_t id) {
    std::erase_if(followers_, [id](const Follower& follower) { return follower.id == id; });
}

void PulseStreamDeleter::operator()(pa_stream* stream) const {
    pa_stream_set_state_callback(stream, nullptr, nullptr);
    pa_stream_set_write_callback(stream, nullptr, nullptr);
    pa_stream_set_read_callback(stream, nullptr, nullptr);
    pa_stream_set_suspended_callback(stream, nullptr, nullptr);
    pa_stream_set_latency_update_callback(stream, nullptr, nullptr);
    pa_stream_disconnect(stream);
    pa_stream_unref(stream);
}

void PulseOperationCanceller::operator()(pa_operation* operation) const {
    if (pa_operation_get_state(operation) == PA_OPERATION_RUNNING) pa_operation_cancel(operation);
    pa_operation_unref(operation);
}

void PulseConnection::Timer::set(const PulseConnection& connection, double seconds, std::function<void()> call) {
    cancel();
    if (!connection.loop_) return;
    api_ = pa_threaded_mainloop_get_api(connection.loop_.get());
    call_ = std::move(call);
    timeval when{};
    // The loop takes a time of day, not a span: 0.5 seconds is 500000 microseconds added to the
    // present.
    pa_timeval_add(pa_gettimeofday(&when), static_cast<pa_usec_t>(seconds * PA_USEC_PER_SEC));
    event_ = api_->time_new(
        api_, &when,
        [](pa_mainloop_api* api, pa_time_event* event, const timeval*, void* self) {
            auto& timer = *static_cast<Timer*>(self);
            api->time_free(event);
            // Cleared before the call, so that retryLater() within it finds no timer set and
            // cancel() doesn't free the event twice.
            timer.event_ = nullptr;
            // The call may set the timer again.
            const std::function<void()> call = std::move(timer.call_);
            call();
        },
        this);
}

void PulseConnection::Timer::cancel() {
    if (event_ != nullptr) api_->time_free(event_);
    event_ = nullptr;
    call_ = nullptr;
}

void PulseConnection::connect() {
    context_.reset();
    std::unique_ptr<pa_proplist, decltype(&pa_proplist_free)> properties(pa_proplist_new(), pa_proplist_free);
    pa_proplist_sets(properties.get(), PA_PROP_APPLICATION_NAME, applicationName_.c_str());
    pa_proplist_sets(properties.get(), PA_PROP_APPLICATION_ID, "tarvi");
    context_.reset(pa_context_new_with_proplist(pa_threaded_mainloop_get_api(loop_.get()), applicationName_.c_str(),
                                                properties.get()));
    if (!context_) {
        fail();
        return;
    }
    // Set before the connection is tried: a failure at once then passes from connecting to failed,
    // which followers are told, where failed to failed would be dropped.
    setState(State::connecting);
    pa_context_set_state_callback(
        context_.get(), [](pa_context*, void* self) { static_cast<PulseConnection*>(self)->changed(); }, this);
    // Where no server runs, the editor plays silent rather than starting one of its own.
    if (pa_context_connect(context_.get(), nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) fail();
}

void PulseConnection::changed() {
    switch (pa_context_get_state(context_.get())) {
        case PA_CONTEXT_READY:
            readyAt_ = pa_rtclock_now();
            if (missed_ && tell_) tell_("the sound server answers again: sound goes on");
            missed_ = false;
            setState(State::ready);
            break;
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED:
            fail();
            break;
        default:
            break;
    }
}

// Running twice for one failure does no harm: the log line, the state and the timer each happen
// once. The failed context stays until connect() replaces it, as this can run inside its callback.
void PulseConnection::fail() {
    if (!missed_ && tell_) tell_("no sound server answers: sound goes on silent until one does");
    missed_ = true;
    setState(State::failed);
    retryLater();
}

void PulseConnection::retryLater() {
    if (retry_.isSet()) return;
    // Standing 3 seconds brings the quick tries back, 0.4 does not. A context that never got ready
    // has no time here, and the reset below keeps one standing from counting for later failures.
    if (readyAt_ && pa_rtclock_now() - *readyAt_ >= static_cast<pa_usec_t>(kStood * PA_USEC_PER_SEC))
        delays_.restart();
    readyAt_.reset();
    retry_.set(*this, delays_.next(), [this] { connect(); });
}

void PulseConnection::serverAppeared() {
    // A try under way may have come before the server listened: the next one comes soon too.
    delays_.restart();
    if (state_ != State::failed) return;
    // A waiting try left set would fire later and replace the connection made here.
    retry_.cancel();
    connect();
}

void PulseConnection::setState(State state) {
    if (state == state_) return;
    state_ = state;
    // The state is already stored, so a follower that reads state() sees the new one. The list is
    // walked in place: adding or removing a follower meanwhile would break the walk.
    for (const Follower& follower : followers_) follower.onChange(state);
}

}  // namespace tarvi

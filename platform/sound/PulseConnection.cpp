#include "platform/sound/PulseConnection.h"

#include <pulse/context.h>
#include <pulse/mainloop-api.h>
#include <pulse/proplist.h>
#include <pulse/rtclock.h>
#include <pulse/stream.h>
#include <pulse/thread-mainloop.h>
#include <pulse/timeval.h>

#include <algorithm>

namespace tarvi {

void PulseConnection::LoopDeleter::operator()(pa_threaded_mainloop* loop) const {
    pa_threaded_mainloop_stop(loop);
    pa_threaded_mainloop_free(loop);
}

void PulseConnection::ContextDeleter::operator()(pa_context* context) const {
    pa_context_set_state_callback(context, nullptr, nullptr);
    pa_context_disconnect(context);
    pa_context_unref(context);
}

PulseConnection::PulseConnection(const char* applicationName,
                                 std::function<void(PulseConnection&, State)> onChange)
    : applicationName_(applicationName), loop_(pa_threaded_mainloop_new()), onChange_(std::move(onChange)) {
    if (!loop_) {
        state_ = State::failed;
        return;
    }
    pa_threaded_mainloop_set_name(loop_.get(), "sound server");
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

PulseConnection::~PulseConnection() {
    if (loop_) {
        Lock lock(*this);
        if (retry_ != nullptr) pa_threaded_mainloop_get_api(loop_.get())->time_free(retry_);
        retry_ = nullptr;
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

void PulseStreamDeleter::operator()(pa_stream* stream) const {
    pa_stream_set_state_callback(stream, nullptr, nullptr);
    pa_stream_set_write_callback(stream, nullptr, nullptr);
    pa_stream_set_read_callback(stream, nullptr, nullptr);
    pa_stream_set_suspended_callback(stream, nullptr, nullptr);
    pa_stream_disconnect(stream);
    pa_stream_unref(stream);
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

void PulseConnection::fail() {
    setState(State::failed);
    retryLater();
}

void PulseConnection::reconnect() {
    state_ = State::failed;
    retryLater();
}

void PulseConnection::retryLater() {
    if (retry_ != nullptr) return;
    // A connection that stood a while went with its server, which may be back soon; one that
    // failed at once (a server that takes no stream) does not bring the quick tries back.
    if (readyAt_ && pa_rtclock_now() - *readyAt_ >= static_cast<pa_usec_t>(kRetryDelay * PA_USEC_PER_SEC))
        retryDelay_ = kFirstRetryDelay;
    readyAt_.reset();
    timeval when{};
    pa_timeval_add(pa_gettimeofday(&when), static_cast<pa_usec_t>(retryDelay_ * PA_USEC_PER_SEC));
    retryDelay_ = std::min(2 * retryDelay_, kRetryDelay);
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(loop_.get());
    retry_ = api->time_new(
        api, &when,
        [](pa_mainloop_api* api, pa_time_event* event, const timeval*, void* self) {
            auto& connection = *static_cast<PulseConnection*>(self);
            api->time_free(event);
            connection.retry_ = nullptr;
            connection.connect();
        },
        this);
}

void PulseConnection::serverAppeared() {
    // A try under way may have come before the server listened: the next one comes soon too.
    retryDelay_ = kFirstRetryDelay;
    if (state_ != State::failed) return;
    if (retry_ != nullptr) pa_threaded_mainloop_get_api(loop_.get())->time_free(retry_);
    retry_ = nullptr;
    connect();
}

void PulseConnection::setState(State state) {
    if (state == state_) return;
    state_ = state;
    if (onChange_) onChange_(*this, state);
}

}  // namespace tarvi

#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace tarvi {

// Time for the editor, its players and its host: the present moment and single-shot timers.
// Injected so that tests drive time by advancing a fake clock instead of sleeping. Timers fire on
// the thread that owns the clock (the main thread in the application).
class Clock {
public:
    // A scheduled action. Destroying or reassigning the handle cancels the action if it has not
    // fired yet, so a member holding the handle never fires after its owner is gone.
    class Timer {
    public:
        Timer() = default;
        Timer(Timer&&) noexcept = default;
        Timer& operator=(Timer&& other) noexcept {
            if (this != &other) {
                cancel();
                pending_ = std::move(other.pending_);
            }
            return *this;
        }
        Timer(const Timer&) = delete;
        Timer& operator=(const Timer&) = delete;
        ~Timer() { cancel(); }

        // Stops the action from firing; does nothing once it fired or was cancelled.
        void cancel() {
            if (pending_) *pending_ = false;
            pending_.reset();
        }
        // Whether the action is still waiting to fire.
        bool pending() const { return pending_ && *pending_; }

    private:
        friend class Clock;
        explicit Timer(std::shared_ptr<bool> pending) : pending_(std::move(pending)) {}
        std::shared_ptr<bool> pending_;
    };

    virtual ~Clock() = default;

    // Seconds on a steady clock whose origin is of no meaning; only differences count. Callable
    // from any thread: players' workers weigh their drawing times with it.
    virtual double now() const = 0;

    // Runs `action` once, `seconds` from now (at once, on the next turn, when not positive).
    [[nodiscard]] Timer after(double seconds, std::function<void()> action) {
        auto pending = std::make_shared<bool>(true);
        schedule(seconds, [pending, action = std::move(action)] {
            if (!*pending) return;
            *pending = false;
            action();
        });
        return Timer(std::move(pending));
    }

protected:
    // Runs `fire` once after `seconds`. `fire` itself skips a cancelled action.
    virtual void schedule(double seconds, std::function<void()> fire) = 0;
};

}  // namespace tarvi

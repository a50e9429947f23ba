#include "platform/media/PlaybackFirst.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "platform/system/ProcessEnd.h"

namespace tarvi::PlaybackFirst {

namespace {

std::mutex lock;
std::condition_variable released;
int claims = 0;   // under lock
int waiters = 0;  // under lock
// Read without the lock on every picture, so that decoding nobody claims against costs nothing.
std::atomic<bool> claimed{false};

thread_local bool givesWay = false;

// The process's end is a flag nobody signals: a waiter looks at it this often.
constexpr std::chrono::milliseconds kEndLooked{100};

}  // namespace

Claim::Claim() {
    const std::lock_guard guard(lock);
    ++claims;
    claimed.store(true, std::memory_order_relaxed);
}

Claim::~Claim() {
    {
        const std::lock_guard guard(lock);
        --claims;
        claimed.store(claims > 0, std::memory_order_relaxed);
    }
    released.notify_all();
}

GivingWay::GivingWay() : was_(givesWay) { givesWay = true; }

GivingWay::~GivingWay() { givesWay = was_; }

void giveWay() {
    if (!givesWay || !claimed.load(std::memory_order_relaxed)) return;
    std::unique_lock guard(lock);
    ++waiters;
    while (claims > 0 && !ProcessEnd::begun()) released.wait_for(guard, kEndLooked);
    --waiters;
}

int waiting() {
    const std::lock_guard guard(lock);
    return waiters;
}

}  // namespace tarvi::PlaybackFirst

/*
 * Runs the write function on its own thread with the lock released, so that wake() can flag
 * further changes while a slow write is under way.
 */
#include "platform/system/BackgroundWriter.h"

namespace tarvi {

BackgroundWriter::BackgroundWriter(std::function<void()> write)
    : write_(std::move(write)), thread_([this](std::stop_token stop) { loop(stop); }) {}

BackgroundWriter::~BackgroundWriter() {
    thread_.request_stop();
    thread_.join();
}

void BackgroundWriter::wake() {
    {
        std::lock_guard guard(lock_);
        asked_ = true;
    }
    wake_.notify_all();
}

void BackgroundWriter::flush() {
    std::unique_lock guard(lock_);
    done_.wait(guard, [this] { return !asked_ && !writing_; });
}

void BackgroundWriter::loop(std::stop_token stop) {
    std::unique_lock guard(lock_);
    for (;;) {
        // A stop is seen only with nothing asked, so every write asked for is made first.
        if (!wake_.wait(guard, stop, [this] { return asked_; })) return;
        asked_ = false;
        // Set under the same lock that cleared asked_, so flush() cannot find both flags down
        // between the request and its write.
        writing_ = true;
        guard.unlock();
        write_();
        guard.lock();
        writing_ = false;
        done_.notify_all();
    }
}

}  // namespace tarvi

#pragma once

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>

#include "app/Settings/KeyStore.h"
#include "platform/system/UserError.h"

namespace tarvi {

// A key store in memory that can hold its writes back and fail them on demand. Called from the
// settings' worker thread while the test reads it from the main thread.
class FakeKeyStore : public KeyStore {
public:
    std::optional<std::string> read() override {
        const std::lock_guard lock(mutex_);
        return key_;
    }

    void write(const std::optional<std::string>& key) override {
        std::unique_lock lock(mutex_);
        released_.wait(lock, [this] { return !holding_; });
        ++writes_;
        if (failure_) throw UserError(*failure_);
        key_ = key;
    }

    // Writes wait until release().
    void hold() {
        const std::lock_guard lock(mutex_);
        holding_ = true;
    }
    void release() {
        {
            const std::lock_guard lock(mutex_);
            holding_ = false;
        }
        released_.notify_all();
    }
    // Every write fails with the message, leaving the key as it is; nothing: writes work.
    void fail(std::optional<std::string> message) {
        const std::lock_guard lock(mutex_);
        failure_ = std::move(message);
    }
    void put(std::optional<std::string> key) {
        const std::lock_guard lock(mutex_);
        key_ = std::move(key);
    }
    int writes() const {
        const std::lock_guard lock(mutex_);
        return writes_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable released_;
    std::optional<std::string> key_;
    std::optional<std::string> failure_;
    bool holding_ = false;
    int writes_ = 0;
};

}  // namespace tarvi

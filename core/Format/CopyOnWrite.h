#pragma once

#include <atomic>
#include <memory>
#include <utility>

namespace tarvi {

// A value held behind a shared, immutable pointer, so that copying the holder costs one reference
// count and comparing two holders that share the pointer costs one pointer comparison. edit()
// clones the value first when another holder shares it, so holders behave as plain values.
//
// Threads: different holders may be copied, read, compared and destroyed on different threads at
// once, also when they share a value, because a shared value is never written. One holder is like
// any other value: it must not be edited on one thread while it is read or copied on another.
template <class T>
class CopyOnWrite {
public:
    CopyOnWrite() : value_(std::make_shared<T>()) {}
    CopyOnWrite(T value) : value_(std::make_shared<T>(std::move(value))) {}

    const T& operator*() const { return *value_; }
    const T* operator->() const { return value_.get(); }
    const T& get() const { return *value_; }

    // The value, to change in place; cloned first when another holder shares it.
    T& edit() {
        if (value_.use_count() != 1) value_ = std::make_shared<T>(*value_);
        // The last other holder may have let go on another thread: see its reads before writing.
        std::atomic_thread_fence(std::memory_order_acquire);
        return *value_;
    }

    // Whether both hold the same value object; then they are equal without looking inside.
    bool shares(const CopyOnWrite& other) const { return value_ == other.value_; }

    bool operator==(const CopyOnWrite& other) const { return shares(other) || *value_ == *other.value_; }

private:
    // Never null. Not const so that edit() can write to a value no one else holds.
    std::shared_ptr<T> value_;
};

}  // namespace tarvi

#pragma once

#include <atomic>
#include <memory>

#include <QThreadPool>

#include "app/Editor/Workers.h"

namespace tarvi {

// Holds every thread of the workers' pools until released: the work asked for meanwhile queues
// behind it, and once released finishes all at once.
class HeldPool {
public:
    HeldPool() {
        int threads = 0;
        for (QThreadPool* pool : {&Workers::pool(), &Workers::givingWayPool()}) {
            threads += pool->maxThreadCount();
            for (int i = 0; i < pool->maxThreadCount(); ++i)
                pool->start([gate = gate_] {
                    gate->holding.fetch_add(1);
                    gate->holding.notify_all();
                    gate->open.wait(false);
                });
        }
        for (int held = gate_->holding.load(); held < threads; held = gate_->holding.load()) gate_->holding.wait(held);
    }
    HeldPool(const HeldPool&) = delete;
    HeldPool& operator=(const HeldPool&) = delete;
    ~HeldPool() { release(); }

    void release() {
        gate_->open.store(true);
        gate_->open.notify_all();
    }

private:
    // Shared with the holding jobs, which may still be leaving it after the pool is gone.
    struct Gate {
        std::atomic<int> holding{0};
        std::atomic<bool> open{false};
    };
    std::shared_ptr<Gate> gate_ = std::make_shared<Gate>();
};

}  // namespace tarvi

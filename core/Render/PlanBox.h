#pragma once

#include <memory>
#include <mutex>

#include "core/Render/CaptionCache.h"
#include "core/Render/Plan.h"

namespace tarvi {

// The one changeable holder of a video's current render plan, shared by every instruction of a
// composition and by the editor's player. A plan put in shows from the next frame drawn; a frame
// being drawn keeps the copy it took. Thread-safe: one writer (the player), any number of
// drawing threads reading. The caption cache lives as long as the box, whatever plans pass
// through it.
class PlanBox {
public:
    explicit PlanBox(Plan plan) : current_(std::make_shared<const Plan>(std::move(plan))) {}

    // The current plan. Plans share their contents, so the copy is cheap and stays valid while a
    // new plan is put in.
    std::shared_ptr<const Plan> plan() const {
        std::lock_guard guard(lock_);
        return current_;
    }
    void setPlan(Plan plan) {
        auto next = std::make_shared<const Plan>(std::move(plan));
        std::lock_guard guard(lock_);
        current_ = std::move(next);
    }

    CaptionCache& captions() const { return captions_; }

private:
    mutable std::mutex lock_;
    std::shared_ptr<const Plan> current_;
    mutable CaptionCache captions_;
};

}  // namespace tarvi

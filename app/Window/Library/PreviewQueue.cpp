/*
 * Starts waiting drawings up to the limit; each result that comes back frees its slot and starts
 * the next, even when its owner is gone.
 */
#include "app/Window/Library/PreviewQueue.h"

#include <algorithm>
#include <utility>

#include "app/Editor/Handback.h"

namespace tarvi {

// At least 1, or no drawing would ever start.
PreviewQueue::PreviewQueue(int limit, QObject* parent) : QObject(parent), limit_(std::max(1, limit)) {}

void PreviewQueue::ask(Drawing drawing) {
    waiting_.push_back(std::move(drawing));
    next();
}

void PreviewQueue::next() {
    while (running_ < limit_ && !waiting_.empty()) {
        Drawing drawing = std::move(waiting_.front());
        waiting_.pop_front();
        if (!drawing.owner || !drawing.wanted()) continue;
        ++running_;
        Handback::whenDone(*this, drawing.start(),
                           [this, owner = drawing.owner, done = std::move(drawing.done)](QImage image) {
                               // Freed first, so a `done` that asks again can fill the slot at
                               // once.
                               --running_;
                               if (owner) done(std::move(image));
                               next();
                           });
    }
}

}  // namespace tarvi

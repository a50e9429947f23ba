#include "app/Editor/Player/SoundWorker.h"

namespace tarvi {

SoundWorker::SoundWorker() : thread_([this](std::stop_token stop) { loop(stop); }) {}

SoundWorker::~SoundWorker() {
    thread_.request_stop();
    wake_.notify_all();
}

void SoundWorker::start(std::shared_ptr<CompositionRenderer> renderer, double from) {
    {
        std::lock_guard guard(lock_);
        renderer_ = std::move(renderer);
        next_ = from;
        ready_.clear();
        ++run_;
    }
    wake_.notify_all();
}

void SoundWorker::stop() {
    std::lock_guard guard(lock_);
    renderer_.reset();
    ready_.clear();
    ++run_;
}

std::optional<std::vector<float>> SoundWorker::take() {
    std::optional<std::vector<float>> chunk;
    {
        std::lock_guard guard(lock_);
        if (ready_.empty()) return std::nullopt;
        chunk = std::move(ready_.front());
        ready_.pop_front();
    }
    wake_.notify_all();
    return chunk;
}

double SoundWorker::ready() {
    std::lock_guard guard(lock_);
    return static_cast<double>(ready_.size()) * kChunk;
}

void SoundWorker::loop(std::stop_token stop) {
    constexpr auto most = static_cast<std::size_t>(kAhead / kChunk);
    while (!stop.stop_requested()) {
        std::shared_ptr<CompositionRenderer> renderer;
        double from = 0;
        std::uint64_t run = 0;
        {
            std::unique_lock guard(lock_);
            wake_.wait(guard, stop, [this] { return renderer_ && ready_.size() < most; });
            if (stop.stop_requested()) return;
            renderer = renderer_;
            from = next_;
            run = run_;
        }
        std::vector<float> chunk;
        try {
            chunk = renderer->sound(from, from + kChunk);
        } catch (const std::exception&) {
            // A file that cannot be read is heard as silence.
            chunk.assign(static_cast<std::size_t>(kChunk * CompositionRenderer::kSoundRate) *
                             CompositionRenderer::kSoundChannels, 0.0F);
        }
        std::lock_guard guard(lock_);
        if (run != run_) continue;
        ready_.push_back(std::move(chunk));
        next_ = from + kChunk;
    }
}

}  // namespace tarvi

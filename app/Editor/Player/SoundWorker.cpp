#include "app/Editor/Player/SoundWorker.h"

namespace tarvi {

SoundWorker::SoundWorker() : thread_([this](std::stop_token stop) { loop(stop); }) {}

SoundWorker::~SoundWorker() {
    thread_.request_stop();
    wake_.notify_all();
}

void SoundWorker::start(std::shared_ptr<CompositionRenderer> renderer, std::shared_ptr<const AudioMix> mix,
                        double from) {
    {
        std::lock_guard guard(lock_);
        if (renderer_ && renderer_ == renderer && mix_ == mix && from_ == from && !taken_) return;
        renderer_ = std::move(renderer);
        mix_ = std::move(mix);
        from_ = from;
        taken_ = false;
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
        taken_ = true;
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
    constexpr auto frames = static_cast<std::size_t>(kChunk * SoundStream::kRate);
    // The stream of the present run, with the renderer whose composition it reads.
    std::shared_ptr<CompositionRenderer> renderer;
    std::optional<SoundStream> stream;
    std::uint64_t streaming = 0;
    while (!stop.stop_requested()) {
        std::uint64_t run = 0;
        {
            std::unique_lock guard(lock_);
            wake_.wait(guard, stop, [this] { return renderer_ && ready_.size() < most; });
            if (stop.stop_requested()) return;
            run = run_;
            if (run != streaming) {
                stream.reset();
                renderer = renderer_;
                stream.emplace(renderer->composition(), mix_, from_);
                streaming = run;
            }
        }
        std::vector<float> chunk = stream->read(frames);
        std::lock_guard guard(lock_);
        if (run == run_) ready_.push_back(std::move(chunk));
    }
}

}  // namespace tarvi

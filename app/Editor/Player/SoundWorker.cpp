#include "app/Editor/Player/SoundWorker.h"

#include <exception>

namespace tarvi {

namespace {

constexpr auto kMostSamples =
    static_cast<std::size_t>(SoundWorker::kAhead * SoundStream::kRate) * SoundStream::kChannels;

}  // namespace

SoundWorker::SoundWorker() : thread_([this](std::stop_token stop) { loop(stop); }) {}

SoundWorker::~SoundWorker() {
    thread_.request_stop();
    wake_.notify_all();
}

void SoundWorker::start(std::shared_ptr<CompositionRenderer> renderer, std::shared_ptr<const AudioMix> mix,
                        double from, double tempo) {
    {
        std::lock_guard guard(lock_);
        if (renderer_ && renderer_ == renderer && mix_ == mix && from_ == from && tempo_ == tempo && !taken_) return;
        renderer_ = std::move(renderer);
        mix_ = std::move(mix);
        from_ = from;
        tempo_ = tempo;
        taken_ = false;
        ready_.clear();
        readySamples_ = 0;
        ++run_;
    }
    wake_.notify_all();
}

void SoundWorker::stop() {
    std::lock_guard guard(lock_);
    renderer_.reset();
    ready_.clear();
    readySamples_ = 0;
    ++run_;
}

std::optional<std::vector<float>> SoundWorker::take() {
    std::optional<std::vector<float>> chunk;
    {
        std::lock_guard guard(lock_);
        if (ready_.empty()) return std::nullopt;
        chunk = std::move(ready_.front());
        ready_.pop_front();
        readySamples_ -= chunk->size();
        taken_ = true;
    }
    wake_.notify_all();
    return chunk;
}

double SoundWorker::ready() {
    std::lock_guard guard(lock_);
    return static_cast<double>(readySamples_ / SoundStream::kChannels) / SoundStream::kRate;
}

void SoundWorker::loop(std::stop_token stop) {
    constexpr auto frames = static_cast<std::size_t>(kChunk * SoundStream::kRate);
    // The stream of the present run, with the renderer whose composition it reads, and the stretch
    // that speeds it up away from normal speed.
    std::shared_ptr<CompositionRenderer> renderer;
    std::optional<SoundStream> stream;
    std::optional<TimeStretch> stretch;
    std::uint64_t streaming = 0;
    double tempo = 1;
    while (!stop.stop_requested()) {
        std::uint64_t run = 0;
        {
            std::unique_lock guard(lock_);
            wake_.wait(guard, stop, [this] { return renderer_ && readySamples_ < kMostSamples; });
            if (stop.stop_requested()) return;
            run = run_;
            if (run != streaming) {
                stream.reset();
                renderer = renderer_;
                stream.emplace(renderer->composition(), mix_, from_);
                tempo = tempo_;
                stretch.reset();
                try {
                    if (tempo != 1) stretch.emplace(tempo);
                } catch (const std::exception&) {
                    // Without its filters FFmpeg cannot stretch: that run is heard silent.
                }
                streaming = run;
            }
        }
        std::vector<float> chunk = stream->read(frames);
        if (stretch)
            chunk = stretch->push(chunk);
        else if (tempo != 1)
            chunk.assign(static_cast<std::size_t>(static_cast<double>(frames) / tempo) * SoundStream::kChannels, 0.0f);
        if (chunk.empty()) continue;
        std::lock_guard guard(lock_);
        if (run != run_) continue;
        readySamples_ += chunk.size();
        ready_.push_back(std::move(chunk));
    }
}

}  // namespace tarvi

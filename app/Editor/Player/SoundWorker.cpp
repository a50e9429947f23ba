/*
 * Mixes sound on a worker thread and queues it in chunks for another thread to take. Callers set a
 * run going under the lock and raise its number; the loop compares that number with the one it is
 * streaming, then reopens its stream or moves back within the sound it kept. Reading and
 * stretching go on without the lock, so the number is compared again before a chunk is queued.
 * Taking a chunk makes room and wakes the loop.
 */
#include "app/Editor/Player/SoundWorker.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <exception>

namespace tarvi {

namespace {

// 0.6 s at 48000 frames a second in stereo comes to 57600 samples. The loop tests this before it
// mixes, so the queue may run over by up to one chunk.
constexpr auto kMostSamples =
    static_cast<std::size_t>(SoundWorker::kAhead * SoundStream::kRate) * SoundStream::kChannels;
// The composition's sound kept behind what is stretched, for a change of tempo to go on from: what
// is ready here and a second more that an output may hold, at the present tempo.
std::size_t keptBehind(double tempo) {
    // Tempo multiplies the span because ready sound covers more of the composition when sped up:
    // 1.6 s is kept at tempo 1, twice that at tempo 2.
    const double seconds = (SoundWorker::kAhead + 1.0) * std::clamp(tempo, 1.0, TimeStretch::kFastest);
    return static_cast<std::size_t>(seconds * SoundStream::kRate) * SoundStream::kChannels;
}

}  // namespace

SoundWorker::SoundWorker() : thread_([this](std::stop_token stop) { loop(stop); }) {}

// The thread is joined by its own destructor. Being the last member it goes first, while the lock
// and the queue it uses still exist.
SoundWorker::~SoundWorker() {
    thread_.request_stop();
    wake_.notify_all();
}

void SoundWorker::start(std::shared_ptr<CompositionRenderer> renderer, std::shared_ptr<const AudioMix> mix,
                        double from, double tempo) {
    {
        std::lock_guard guard(lock_);
        // Once a chunk was taken, the queue no longer begins at `from`, so the same request then
        // needs a new run.
        if (renderer_ && renderer_ == renderer && mix_ == mix && from_ == from && tempo_ == tempo && !taken_) return;
        renderer_ = std::move(renderer);
        mix_ = std::move(mix);
        newRun(from, tempo, false);
    }
    wake_.notify_all();
}

void SoundWorker::changeTempo(double from, double tempo) {
    {
        std::lock_guard guard(lock_);
        if (!renderer_) return;
        newRun(from, tempo, true);
    }
    wake_.notify_all();
}

// Raising the run number also disowns the chunk the loop may be mixing at this moment.
void SoundWorker::newRun(double from, double tempo, bool goingOn) {
    from_ = from;
    tempo_ = tempo;
    taken_ = false;
    retempo_ = goingOn;
    ready_.clear();
    readySamples_ = 0;
    ++run_;
}

// Without a renderer the loop sleeps and changeTempo() does nothing. The loop's own stream stays
// as it is until another run replaces it.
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
    // The composition's sound the stream read lately, from sample frame `mixedFrom` on, kept for a
    // change of tempo; the frames from `next` on are still to be stretched.
    std::deque<float> mixed;
    std::int64_t mixedFrom = 0;
    std::size_t next = 0;
    while (!stop.stop_requested()) {
        std::uint64_t run = 0;
        {
            std::unique_lock guard(lock_);
            // Sleeps until there is a run and room for more; a stop request ends the wait too.
            wake_.wait(guard, stop, [this] { return renderer_ && readySamples_ < kMostSamples; });
            if (stop.stop_requested()) return;
            run = run_;
            if (run != streaming) {
                const double frame = std::round(from_ * SoundStream::kRate);
                const auto at = static_cast<std::int64_t>(std::clamp(frame, 0.0, 9.0e15));
                const auto mixedFrames = static_cast<std::int64_t>(mixed.size() / SoundStream::kChannels);
                // The flag is cleared whatever the other conditions say, so it counts for one run.
                // The kept sound serves if `at` lies within it or just at its end, where reading
                // simply goes on.
                if (std::exchange(retempo_, false) && stream && renderer == renderer_ && at >= mixedFrom &&
                    at <= mixedFrom + mixedFrames) {
                    // With sound kept from frame 96000 and a change at 2.5 s, frame 120000,
                    // stretching resumes at sample 48000.
                    next = static_cast<std::size_t>(at - mixedFrom) * SoundStream::kChannels;
                } else {
                    // The stream goes before the renderer whose composition it reads is let go.
                    stream.reset();
                    renderer = renderer_;
                    stream.emplace(renderer->composition(), mix_, from_);
                    mixed.clear();
                    mixedFrom = at;
                    next = 0;
                }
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
        // After a change of tempo the kept sound is used up first; the stream is read again when
        // none of it is left.
        if (next == mixed.size()) {
            const std::vector<float> read = stream->read(frames);
            mixed.insert(mixed.end(), read.begin(), read.end());
        }
        const std::size_t taking = std::min(mixed.size() - next, frames * SoundStream::kChannels);
        std::vector<float> chunk(mixed.begin() + static_cast<std::ptrdiff_t>(next),
                                 mixed.begin() + static_cast<std::ptrdiff_t>(next + taking));
        next += taking;
        const std::size_t keep = keptBehind(tempo);
        if (next > keep) {
            // Whole frames are dropped, so the channels stay in step, and `mixedFrom` moves along
            // with the front: it must remain the frame of the first sample kept, or a later change
            // of tempo would land in the wrong place.
            const std::size_t drop = (next - keep) / SoundStream::kChannels * SoundStream::kChannels;
            mixed.erase(mixed.begin(), mixed.begin() + static_cast<std::ptrdiff_t>(drop));
            mixedFrom += static_cast<std::int64_t>(drop / SoundStream::kChannels);
            next -= drop;
        }
        if (stretch)
            chunk = stretch->push(chunk);
        else if (tempo != 1)
            chunk.assign(static_cast<std::size_t>(static_cast<double>(chunk.size() / SoundStream::kChannels) / tempo) *
                             SoundStream::kChannels,
                         0.0f);
        if (chunk.empty()) continue;
        std::lock_guard guard(lock_);
        // Another run began, or the run was stopped, while this chunk was made. Queued now, it
        // would be heard at the wrong place or tempo.
        if (run != run_) continue;
        readySamples_ += chunk.size();
        ready_.push_back(std::move(chunk));
    }
}

}  // namespace tarvi

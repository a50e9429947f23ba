#include "app/Window/Library/PcmListenerBackend.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <limits>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

#include "platform/media/MediaError.h"
#include "platform/media/PcmReader.h"
#include "platform/sound/SoundOutput.h"

namespace tarvi {

namespace {

// How much sound is decoded ahead of what the output took.
constexpr double kAhead = 1.0;

}  // namespace

// The backend's sound output, and which of its previews plays on it: the latest one made.
struct PcmListenerBackend::Output {
    std::unique_ptr<SoundOutput> sound;
    const void* player = nullptr;
};

namespace {

class PcmPreview final : public ListenerBackend::Preview {
public:
    PcmPreview(PcmReader reader, double from, std::shared_ptr<PcmListenerBackend::Output> output, float volume)
        : from_(from), output_(std::move(output)), sound_(*output_->sound) {
        output_->player = this;
        sound_.setVolume(volume);
        sound_.start();
        decoder_ = std::jthread([this, reader = std::move(reader)](std::stop_token stop) mutable {
            decode(reader, stop);
        });
    }

    ~PcmPreview() override {
        decoder_.request_stop();
        decoder_ = {};
        if (!current()) return;
        sound_.stop();
        output_->player = nullptr;
    }

    void feed() override {
        {
            std::lock_guard hold(lock_);
            while (!decoded_.empty()) {
                pending_.insert(pending_.end(), decoded_.front().begin(), decoded_.front().end());
                decoded_.pop_front();
            }
            waiting_ = 0;
        }
        wake_.notify_all();
        if (!current()) return;
        if (!pending_.empty()) {
            const std::size_t taken = sound_.write(pending_);
            pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(taken));
        }
        // All of the file handed on: the output plays it to its end, however short it is.
        if (pending_.empty() && decodedAll()) sound_.finish();
    }

    bool playing() const override {
        if (!current()) return false;
        return !(decodedAll() && pending_.empty() && sound_.queued() <= 0);
    }

    double time() const override { return from_ + (current() ? sound_.played() : 0); }

private:
    // Whether the output still plays this preview, rather than a later one of the backend's.
    bool current() const { return output_->player == this; }

    bool decodedAll() const {
        std::lock_guard hold(lock_);
        return finished_ && decoded_.empty();
    }

    void decode(PcmReader& reader, std::stop_token stop) {
        try {
            while (!stop.stop_requested()) {
                const std::span<const std::uint8_t> bytes = reader.read();
                if (bytes.empty()) break;
                std::vector<float> stereo(bytes.size() / sizeof(float));
                std::memcpy(stereo.data(), bytes.data(), stereo.size() * sizeof(float));
                std::unique_lock hold(lock_);
                waiting_ += stereo.size();
                decoded_.push_back(std::move(stereo));
                wake_.wait(hold, stop, [this] { return waiting_ < kAhead * SoundOutput::kRate * SoundOutput::kChannels; });
            }
        } catch (const MediaError&) {
            // A damaged stretch ends the preview where it is.
        }
        std::lock_guard hold(lock_);
        finished_ = true;
    }

    const double from_;
    const std::shared_ptr<PcmListenerBackend::Output> output_;
    SoundOutput& sound_;
    mutable std::mutex lock_;
    std::condition_variable_any wake_;
    std::deque<std::vector<float>> decoded_;  // guarded by lock_
    std::size_t waiting_ = 0;                 // samples decoded and not yet taken; guarded by lock_
    bool finished_ = false;                   // guarded by lock_
    std::vector<float> pending_;              // main thread: taken, not yet written
    std::jthread decoder_;
};

}  // namespace

PcmListenerBackend::PcmListenerBackend(const Clock& clock)
    : output_(std::make_shared<Output>(Output{.sound = SoundOutput::standard(clock, "Sound Browser")})) {}

PcmListenerBackend::~PcmListenerBackend() = default;

std::unique_ptr<ListenerBackend::Preview> PcmListenerBackend::play(const Path& file, double from, float volume) {
    try {
        // In the file's own channels, as the player plays them.
        auto reader = PcmReader::open(file, SampleLayout::float32, SoundChannels::stereo, SoundOutput::kRate,
                                      TimeSpan{std::max(0.0, from), std::numeric_limits<double>::infinity()});
        if (!reader) return nullptr;
        return std::make_unique<PcmPreview>(std::move(*reader), from, output_, volume);
    } catch (const MediaError&) {
        return nullptr;
    }
}

}  // namespace tarvi

/*
 * Mixes and encodes a movie's sound on a thread of its own, paced by the pictures. run() waits for
 * permission to go on, reads a piece of up to a second, cuts it into encoder frames and collects
 * the packets, which it hands over under the lock for take() or finish() to fetch. A failure on
 * that thread is kept and rethrown from those two calls.
 */
#include "platform/media/MovieSound.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <string>
#include <utility>

#include "platform/media/MovieError.h"

namespace tarvi {

namespace {

// The sound is mixed in pieces of a second, each going on where the last ended.
constexpr double kPiece = 1.0;
// How far the sound may run ahead of the pictures: a piece being encoded while the next one is
// mixed, and the muxer holds the packets only until the pictures catch up.
constexpr double kLead = 2.0;

constexpr int kChannels = CompositionRenderer::kSoundChannels;

// The sample frame at a time of the movie, which is never negative nor beyond a long movie.
std::int64_t frameAt(double seconds) { return std::llround(seconds * CompositionRenderer::kSoundRate); }

}  // namespace

MovieSound::MovieSound(const CompositionRenderer& renderer, AVCodecContext& encoder, std::filesystem::path movie)
    : encoder_(encoder), movie_(std::move(movie)), duration_(secondsOf(renderer.composition().duration())),
      stream_(renderer.composition(), renderer.audioMix(), 0), allowedTo_(kLead),
      thread_([this](std::stop_token stop) { run(stop); }) {}

// The thread notices a stop only once it has used up what it was allowed, so the join can take a
// few pieces.
MovieSound::~MovieSound() = default;

void MovieSound::picturesReach(double seconds) {
    std::lock_guard guard(lock_);
    if (seconds + kLead > allowedTo_) {
        allowedTo_ = seconds + kLead;
        changed_.notify_all();
    }
}

std::vector<ffmpeg::PacketPtr> MovieSound::take() {
    std::lock_guard guard(lock_);
    if (failure_) std::rethrow_exception(failure_);
    return std::exchange(ready_, {});
}

std::vector<ffmpeg::PacketPtr> MovieSound::finish() {
    std::unique_lock guard(lock_);
    // Without a limit the thread runs to the end of the sound by itself. done_ is set after a
    // failure too, so the wait below ends either way.
    allowedTo_ = std::numeric_limits<double>::infinity();
    changed_.notify_all();
    changed_.wait(guard, [this] { return done_; });
    if (failure_) std::rethrow_exception(failure_);
    return std::exchange(ready_, {});
}

void MovieSound::run(std::stop_token stop) {
    std::exception_ptr failure;
    try {
        double reached = 0;
        // Runs at least once, so a movie of no length still drains the encoder.
        do {
            {
                std::unique_lock guard(lock_);
                // Starting from a limit of 2 s, pieces to 1 s and 2 s are made at once; pictures
                // reaching 0.5 s allow a third, to 3 s. False means a stop came with nothing more
                // allowed.
                if (!changed_.wait(guard, stop, [&] { return allowedTo_ > reached; })) return;
            }
            const double next = std::min(duration_, reached + kPiece);
            // Rounding both ends rather than the length keeps pieces adjoining without drift. The
            // lock is not held here, so take() does not wait for the mixing.
            encode(stream_.read(static_cast<std::size_t>(frameAt(next) - frameAt(reached))), next >= duration_);
            reached = next;
            std::lock_guard guard(lock_);
            std::move(made_.begin(), made_.end(), std::back_inserter(ready_));
            made_.clear();
        } while (reached < duration_);
    } catch (...) {
        failure = std::current_exception();
    }
    std::lock_guard guard(lock_);
    failure_ = failure;
    done_ = true;
    changed_.notify_all();
}

void MovieSound::encode(const std::vector<float>& samples, bool last) {
    pending_.insert(pending_.end(), samples.begin(), samples.end());
    const auto frameSamples = static_cast<std::size_t>(encoder_.frame_size);
    const std::size_t frameValues = frameSamples * kChannels;
    // What is encoded goes from the front at once, not a frame at a time.
    std::size_t used = 0;
    // With frames of 1,024 samples, a piece of 48,000 gives 46 and leaves 896 for the next call.
    for (; pending_.size() - used >= frameValues; used += frameValues) encodeFrame(pending_.data() + used, frameSamples);
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(used));
    if (!last) return;
    // Only the last frame may be shorter than the encoder's size.
    if (!pending_.empty()) encodeFrame(pending_.data(), pending_.size() / kChannels);
    pending_.clear();
    send(nullptr);
}

void MovieSound::encodeFrame(const float* interleaved, std::size_t samples) {
    ffmpeg::FramePtr frame = ffmpeg::makeFrame();
    frame->format = AV_SAMPLE_FMT_FLTP;
    frame->sample_rate = CompositionRenderer::kSoundRate;
    frame->nb_samples = static_cast<int>(samples);
    check("preparing sound", av_channel_layout_copy(&frame->ch_layout, &encoder_.ch_layout));
    check("preparing sound", av_frame_get_buffer(frame.get(), 0));
    for (int channel = 0; channel < kChannels; ++channel) {
        auto* plane = reinterpret_cast<float*>(frame->data[channel]);
        // Interleaved to planar: with two channels, sample 2 of channel 1 is value 5.
        for (std::size_t i = 0; i < samples; ++i) plane[i] = interleaved[i * kChannels + channel];
    }
    // Stamps count samples, so frames follow one another without gaps.
    frame->pts = position_;
    position_ += static_cast<std::int64_t>(samples);
    send(frame.get());
}

void MovieSound::send(const AVFrame* frame) {
    check("encoding", avcodec_send_frame(&encoder_, frame));
    for (;;) {
        ffmpeg::PacketPtr packet = ffmpeg::makePacket();
        const int code = avcodec_receive_packet(&encoder_, packet.get());
        if (code == AVERROR(EAGAIN) || code == AVERROR_EOF) return;
        check("encoding", code);
        made_.push_back(std::move(packet));
    }
}

void MovieSound::check(const char* action, int code) const {
    if (code < 0) throw MovieError(movie_, std::string(action) + " failed (" + ffmpeg::errorText(code) + ")");
}

}  // namespace tarvi

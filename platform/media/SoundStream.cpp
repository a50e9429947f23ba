#include "platform/media/SoundStream.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/media/VolumeCursor.h"

namespace tarvi {

namespace {

std::int64_t sampleOf(Ticks ticks) { return ticks * SoundStream::kRate / kTicksPerSecond; }

// Samples in a sample frame.
constexpr auto kFrame = static_cast<std::size_t>(SoundStream::kChannels);

}  // namespace

// One sound track read on: the reader of the segment being heard, opened where the stream
// reached it, with the sample frames it decoded beyond what was asked. The reader is closed once
// its segment's last sample is mixed, so that a track holds its file open only while it is heard:
// a video cut from a few hundred sources has one track per source.
class SoundStream::Track {
public:
    Track(const CompositionTrack& track, const AudioMixInputParameters* parameters)
        : track_(track), volume_(parameters) {}

    // Adds the track's sound of composition samples [first, first + frames) into `out`.
    void mixInto(std::vector<float>& out, std::int64_t first, std::size_t frames) {
        const std::int64_t end = first + static_cast<std::int64_t>(frames);
        for (const auto& segment : track_.segments) {
            const std::int64_t from = std::max(first, sampleOf(segment.target.start));
            const std::int64_t to = std::min(end, sampleOf(segment.target.end()));
            if (from < to) mixSegment(segment, from, to, first, out);
        }
    }

private:
    void mixSegment(const TrackSegment& segment, std::int64_t from, std::int64_t to, std::int64_t origin,
                    std::vector<float>& out) {
        if (&segment != segment_ || from != next_) open(segment, from);
        std::int64_t position = from;
        while (position < to) {
            if (held_ == taken_ && !refill()) break;
            const auto count = std::min<std::int64_t>(to - position, static_cast<std::int64_t>(held_ - taken_));
            for (std::int64_t i = 0; i < count; ++i, ++position, ++taken_) {
                const double gain = volume_.at(static_cast<double>(position) / kRate);
                const auto at = static_cast<std::size_t>(position - origin) * kFrame;
                for (std::size_t channel = 0; channel < kFrame; ++channel)
                    out[at + channel] += static_cast<float>(samples_[taken_ * kFrame + channel] * gain);
            }
        }
        if (to == sampleOf(segment.target.end()))
            close();
        else
            next_ = to;
    }

    void open(const TrackSegment& segment, std::int64_t from) {
        close();
        segment_ = &segment;
        next_ = from;
        const double start = secondsOf(segment.sourceStart) +
                             static_cast<double>(from - sampleOf(segment.target.start)) / kRate;
        const double end = secondsOf(segment.sourceStart) + secondsOf(segment.target.duration);
        try {
            reader_ = PcmReader::open(segment.file, SampleLayout::float32, SoundChannels::stereo, kRate,
                                      TimeSpan{start, end});
        } catch (const std::exception&) {
            // Unreadable: the segment stays silent.
        }
    }

    void close() {
        segment_ = nullptr;
        held_ = taken_ = 0;
        reader_.reset();
    }

    // The reader's next chunk in place of the one used up; false at the end of the span. Whatever
    // happens nothing is left to take but what was read, so a read that fails (a damaged file, the
    // process ending) leaves the rest of the segment silent rather than the mix waiting on samples
    // that never come.
    bool refill() {
        held_ = taken_ = 0;
        if (!reader_) return false;
        try {
            const auto chunk = reader_->read();
            const std::size_t frames = chunk.size() / (sizeof(float) * kFrame);
            samples_.resize(frames * kFrame);
            if (frames > 0) std::memcpy(samples_.data(), chunk.data(), samples_.size() * sizeof(float));
            held_ = frames;
        } catch (const std::exception&) {
            // Silent from here.
        }
        if (held_ == 0) reader_.reset();
        return held_ > 0;
    }

    const CompositionTrack& track_;
    VolumeCursor volume_;
    const TrackSegment* segment_ = nullptr;
    std::int64_t next_ = 0;  // the composition sample the reader gives next
    std::optional<PcmReader> reader_;
    std::vector<float> samples_;  // interleaved
    std::size_t held_ = 0;        // sample frames
    std::size_t taken_ = 0;
};

SoundStream::SoundStream(const Composition& composition, std::shared_ptr<const AudioMix> mix, double from)
    : mix_(std::move(mix)), position_(std::isfinite(from) ? std::llround(from * kRate) : 0) {
    for (const auto& track : composition.tracks())
        if (track.kind == TrackKind::sound)
            tracks_.push_back(std::make_unique<Track>(track, mix_ ? mix_->parameters(track.id) : nullptr));
}

SoundStream::~SoundStream() = default;
SoundStream::SoundStream(SoundStream&&) noexcept = default;
SoundStream& SoundStream::operator=(SoundStream&&) noexcept = default;

std::vector<float> SoundStream::read(std::size_t frames) {
    std::vector<float> out(frames * kFrame, 0.0F);
    for (auto& track : tracks_) track->mixInto(out, position_, frames);
    limiter_.apply(out);
    position_ += static_cast<std::int64_t>(frames);
    return out;
}

}  // namespace tarvi

/*
 * Weighs the seconds written against the clock time since start(), so a run advances even when
 * nothing is written.
 */
#include "platform/sound/SilentSoundOutput.h"

#include <algorithm>

namespace tarvi {

void SilentSoundOutput::start() {
    running_ = true;
    startedAt_ = clock_.now();
    written_ = 0;
}

void SilentSoundOutput::stop() {
    running_ = false;
    written_ = 0;
}

double SilentSoundOutput::played() const { return running_ ? clock_.now() - startedAt_ : 0; }

double SilentSoundOutput::queued() const { return std::max(0.0, written_ - played()); }

double SilentSoundOutput::dropUnsent() {
    if (!running_) return 0;
    // At 2.0 s played, 2.4 written falls back to 2.1, while 1.7, behind the clock, rises to 2.0.
    written_ = std::clamp(written_, played(), played() + kHeld);
    return written_;
}

std::size_t SilentSoundOutput::write(std::span<const float> samples) {
    if (!running_) return 0;
    // Time that passed without sound counts as heard silence, as on a device that ran dry.
    written_ = std::max(written_, played());
    const double room = std::max(0.0, played() + kAhead - written_);
    // Rounds down to whole frames, so a stray half frame is left untaken; 0.25 s of room takes at
    // most 12000 frames, 24000 samples.
    const auto frames = std::min(samples.size() / kChannels, static_cast<std::size_t>(room * kRate));
    const auto taken = samples.first(frames * kChannels);
    written_ += static_cast<double>(frames) / kRate;
    if (listener_ && !taken.empty()) listener_(taken);
    return taken.size();
}

}  // namespace tarvi

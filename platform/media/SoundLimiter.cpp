/*
 * Walks the left/right pairs in order, raising one shared gain a step per pair and cutting it at
 * once where the louder side would pass 1.
 */
#include "platform/media/SoundLimiter.h"

#include <algorithm>
#include <cmath>

namespace tarvi {

SoundLimiter::SoundLimiter(int rate) : rise_(1.0 / (kRelease * std::max(rate, 1))) {}

void SoundLimiter::apply(std::span<float> frames) {
    for (std::size_t at = 0; at + 1 < frames.size(); at += 2) {
        float& left = frames[at];
        float& right = frames[at + 1];
        gain_ = std::min(1.0, gain_ + rise_);
        const double peak = std::max(std::fabs(left), std::fabs(right));
        // A peak of 2 cuts the gain to 0.5; at 48 kHz it needs about 4800 quiet frames to return.
        if (peak * gain_ > 1.0) gain_ = 1.0 / peak;
        // Exact comparison holds because std::min above pins a recovered gain to 1.0.
        if (gain_ == 1.0) continue;
        // The product may round a hair past full scale.
        left = std::clamp(static_cast<float>(left * gain_), -1.0F, 1.0F);
        right = std::clamp(static_cast<float>(right * gain_), -1.0F, 1.0F);
    }
}

}  // namespace tarvi

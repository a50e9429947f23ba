#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/media/AudioMix.h"
#include "platform/media/Composition.h"
#include "platform/media/PcmReader.h"
#include "platform/media/SoundLimiter.h"

namespace tarvi {

// The mixed sound of a composition read on from a time, as the preview plays it and the export
// writes it: each sound track keeps the file of the span it is hearing open and decodes on,
// instead of opening and seeking its file for every stretch, and lets it go at the span's end.
// 48 kHz, two channels, interleaved float samples: every track in its file's own channels (up to
// two) at its mix's volumes, the sum kept within full scale by one limiter. One stream belongs to
// one thread at a time; the composition must outlive it.
class SoundStream {
public:
    static constexpr int kRate = 48000;
    static constexpr int kChannels = 2;

    SoundStream(const Composition& composition, std::shared_ptr<const AudioMix> mix, double from);
    ~SoundStream();
    SoundStream(SoundStream&&) noexcept;
    SoundStream& operator=(SoundStream&&) noexcept;

    // The next `frames` sample frames. A file that cannot be read is heard as silence.
    std::vector<float> read(std::size_t frames);

private:
    class Track;

    std::vector<std::unique_ptr<Track>> tracks_;
    std::shared_ptr<const AudioMix> mix_;
    SoundLimiter limiter_{kRate};
    std::int64_t position_;  // the composition sample frame read next
};

}  // namespace tarvi

#pragma once

#include <span>

namespace tarvi {

// Keeps a stereo mix within full scale without clipping its waves: while no sample passes full
// scale it changes nothing; a sample frame that would pass it lowers the gain of both sides at
// once to exactly what brings that frame to full scale, and the gain then climbs back to 1 over at
// most kRelease seconds, from where the mix passes unchanged again. It works on the sum alone and
// never on a track's gain. It remembers its gain from one call to the next, so a mix read in
// pieces is limited as if read at once. One limiter belongs to one thread at a time.
class SoundLimiter {
public:
    static constexpr double kRelease = 0.2;

    explicit SoundLimiter(int rate);

    // Limits interleaved stereo sample frames in place.
    void apply(std::span<float> frames);

private:
    double rise_;  // per sample frame
    double gain_ = 1;
};

}  // namespace tarvi

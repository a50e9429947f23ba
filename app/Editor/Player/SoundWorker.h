#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/media/CompositionRenderer.h"
#include "platform/media/SoundStream.h"
#include "platform/media/TimeStretch.h"

namespace tarvi {

// Mixes a player's sound ahead of the playhead on a thread of its own, in short chunks, keeping
// a bounded stretch ready for the main thread to hand to the sound output. The files stay open
// from one chunk to the next. Thread-safe.
class SoundWorker {
public:
    // How much sound is mixed ahead of what the main thread took.
    static constexpr double kAhead = 0.6;
    // The length of one chunk of the composition's sound (at a faster tempo, a chunk plays in
    // that much less time).
    static constexpr double kChunk = 0.05;

    SoundWorker();
    ~SoundWorker();
    SoundWorker(const SoundWorker&) = delete;
    SoundWorker& operator=(const SoundWorker&) = delete;

    // Mixes the renderer's composition with `mix` from `from` on, forgetting what was mixed
    // before, `tempo` times faster than recorded with its pitch kept (1 to TimeStretch::kFastest).
    // The run going on is kept instead when it mixes the same renderer's composition with the
    // same mix from the same place at the same tempo and none of it was taken: a player that
    // readies its sound while it rests has it at once when play starts there, rather than after
    // the files are opened again.
    void start(std::shared_ptr<CompositionRenderer> renderer, std::shared_ptr<const AudioMix> mix, double from,
               double tempo = 1);
    // Goes on with the run going on from `from` at `tempo`, forgetting the chunks ready: the
    // composition's sound it mixed since `from` is stretched again rather than read again, so that
    // the first chunk at the new tempo comes without the files being opened and read up to there
    // (on a busy machine that took longer than the device holds). Where it no longer has the sound
    // from `from`, it opens the files there as start() does; without a run it does nothing.
    void changeTempo(double from, double tempo);
    void stop();
    // The next chunk (interleaved stereo at 48 kHz), or nothing when none is ready yet.
    std::optional<std::vector<float>> take();
    // Seconds mixed and not yet taken, as they play.
    double ready();

private:
    void loop(std::stop_token stop);
    // Sets a new run going from `from` at `tempo`, forgetting what is ready; `goingOn` from the
    // run before it at another tempo. Locked.
    void newRun(double from, double tempo, bool goingOn);

    std::mutex lock_;
    std::condition_variable_any wake_;
    std::shared_ptr<CompositionRenderer> renderer_;
    std::shared_ptr<const AudioMix> mix_;
    std::uint64_t run_ = 0;
    double from_ = 0;
    double tempo_ = 1;
    bool taken_ = false;  // whether a chunk of the present run was taken
    // Whether the present run goes on from the one before it at another tempo.
    bool retempo_ = false;
    std::deque<std::vector<float>> ready_;
    std::size_t readySamples_ = 0;
    std::jthread thread_;
};

}  // namespace tarvi

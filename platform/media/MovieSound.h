#pragma once

#include <condition_variable>
#include <exception>
#include <filesystem>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

#include "platform/media/CompositionRenderer.h"
#include "platform/media/FFmpeg.h"
#include "platform/media/SoundStream.h"

namespace tarvi {

// The sound of a movie being written: the renderer's mix read on as the preview plays it, a
// second at a time, encoded by an opened AAC encoder on a thread of its own, so that reading, mixing and encoding the sound run
// beside the pictures instead of holding up the thread that hands them to the picture encoder.
// The thread keeps at most a few seconds ahead of the pictures written, so what waits to be
// written stays small however long the movie. Packets carry time stamps in the encoder's time
// base. One thread (the writer's) calls the members; the encoder is the sound thread's from
// construction until finish() returns or the object goes, which stops the thread and waits for it.
class MovieSound {
public:
    // `movie` names the file in errors.
    MovieSound(const CompositionRenderer& renderer, AVCodecContext& encoder, std::filesystem::path movie);
    ~MovieSound();
    MovieSound(const MovieSound&) = delete;
    MovieSound& operator=(const MovieSound&) = delete;

    // The pictures written reach `seconds`: the sound may go on to its lead past them.
    void picturesReach(double seconds);
    // The packets encoded since the last call, in order. Rethrows what stopped the sound thread.
    std::vector<ffmpeg::PacketPtr> take();
    // Waits for the rest of the sound, the encoder drained, and gives its packets. Rethrows what
    // stopped the sound thread.
    std::vector<ffmpeg::PacketPtr> finish();

private:
    void run(std::stop_token stop);
    // Encodes the interleaved samples in the encoder's frames, keeping a short frame's worth
    // for the next call; with `last`, that too, and then drains the encoder.
    void encode(const std::vector<float>& samples, bool last);
    void encodeFrame(const float* interleaved, std::size_t samples);
    void send(const AVFrame* frame);
    void check(const char* action, int code) const;

    AVCodecContext& encoder_;
    const std::filesystem::path movie_;
    const double duration_;
    // The sound thread's own:
    SoundStream stream_;
    std::vector<float> pending_;
    std::int64_t position_ = 0;
    std::vector<ffmpeg::PacketPtr> made_;
    // Shared, under lock_:
    std::mutex lock_;
    std::condition_variable_any changed_;
    double allowedTo_ = 0;
    std::vector<ffmpeg::PacketPtr> ready_;
    bool done_ = false;
    std::exception_ptr failure_;
    // Last, so that it is stopped and joined before anything it uses goes.
    std::jthread thread_;
};

}  // namespace tarvi

#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <vector>

#include "platform/graphics/PixelBuffer.h"
#include "platform/media/AudioMix.h"
#include "platform/media/Composition.h"
#include "platform/media/DecoderCache.h"
#include "platform/media/FFmpeg.h"
#include "platform/media/TrackPictures.h"
#include "platform/media/VideoCompositionSettings.h"
#include "platform/system/ThreadPool.h"

namespace tarvi {

// Plays a composition: frame k drawn by the settings' compositor, and the mixed sound of any
// stretch, both by random access, for export and live preview alike. Source pictures are decoded
// ahead on a thread per source by the decoders of a bounded cache and handed on by reference;
// frames are drawn in parallel on a thread pool, each reading only the parts of its source
// pictures it shows. Thread-safe: frame(), sound() and setAudioMix() may be called from any
// thread.
class CompositionRenderer {
public:
    // The mixed sound: 48 kHz, two channels, interleaved float samples.
    static constexpr int kSoundRate = 48000;
    static constexpr int kSoundChannels = 2;

    // threads < 1 takes the number of processors the process may use. The decoders come from the
    // given cache, which several renderers may share to bound the decoders open among them; none
    // gives the renderer a cache of its own. The frames of runs (not stills) decode their source
    // pictures with `runDeblocking`: skipped for a renderer that draws them well below their size.
    CompositionRenderer(Composition composition, VideoCompositionSettings settings, std::optional<AudioMix> mix,
                        int threads = 0, std::shared_ptr<DecoderCache> decoders = {},
                        VideoDecoder::Deblocking runDeblocking = VideoDecoder::Deblocking::full);
    ~CompositionRenderer();

    // Takes over the open decoders of `before`, a renderer this one stands in for, that read a
    // file on a picture track this one reads it on, where they stand: a video rebuilt after an
    // edit plays on from where the run before got to, rather than decoding again from a key
    // picture. A decoder readying a picture for `before` stays its own: this renderer readies
    // what it needs itself, and could neither wait for nor stop readying it did not start. Call
    // before this renderer reads anything, while `before` reads nothing; nothing when the two do
    // not share a decoder cache.
    void takeOverDecoders(const CompositionRenderer& before);

    const Composition& composition() const { return composition_; }
    const VideoCompositionSettings& settings() const { return settings_; }

    // Frames that start before the composition's end.
    std::int64_t frameCount() const;
    // The composition time in seconds at which frame k shows.
    double frameTime(std::int64_t k) const;

    // Frame k as a still, alone: its source pictures read at once by decoders that only seek, and
    // drawn on all the drawing threads. With a tolerance, its source pictures may be any within
    // that many seconds of the frame's time, the ones cheapest to decode. Throws what the
    // compositor or a source file throws.
    graphics::PixelBuffer frame(std::int64_t k, double tolerance = 0);
    // The composition as it shows at `time` seconds, drawn as a still is: the moment itself, not
    // the start of its frame, so that what begins inside a frame (a shot put at a paused
    // playhead) shows. Throws as frame() does.
    graphics::PixelBuffer still(double time, double tolerance = 0);
    // Frame k of a run that reads every few frames and goes on with frame `next` (> k) or a later
    // one: source pictures that show only in between and that no other picture refers to are
    // not decoded. Drawn and thrown as frame() does.
    graphics::PixelBuffer runFrame(std::int64_t k, std::int64_t next);
    // Whether frame k of a run takes only source pictures decoded already, or kept by a still's
    // decoder just before the still's picture: drawing it decodes nothing.
    bool holds(std::int64_t k);
    // Has the run decoders of frame k's sources decode on to it while nobody waits, from their
    // key pictures, so that a run drawing it later (backward play from a place just shown) finds
    // it ready, or nearer; stops what was readied before. Opens the decoders: call it on a worker.
    void readyRunFrame(std::int64_t k);
    // Stops the decoding readyRunFrame() started where it has not ended.
    void stopReadying();
    // Waits until the decoding readyRunFrame() started has ended; false when `stop` came first.
    bool awaitReadied(std::stop_token stop);
    // Frames first … end − 1 drawn in parallel and handed to `deliver` in order, on the calling
    // thread, their sources read on a thread of their own. Throws Cancelled when stopped, or the
    // first failure of a frame.
    void frames(std::int64_t first, std::int64_t end, const std::function<void(std::int64_t, graphics::PixelBuffer&&)>& deliver,
                std::stop_token stop = {});
    // The same frames as the encoder takes them: YUV 4:2:0 pictures (BT.709, limited range) of
    // the render size with their index as time stamp, made on the drawing threads a band of rows
    // at a time, so that no frame-sized picture of pixels is ever made. Bands that show only
    // decoded pictures scaled and moved are sampled from their planes, without pixels at all, and
    // the ink of layers laid over them there (a caption, a sticker) is drawn alone and laid onto
    // the samples; such bands may differ from the frame drawn by a level here and there. The pictures' memory comes
    // back for later frames when `deliver` lets them go. Up to `ahead` pictures (and at least
    // the drawing threads' number and two) are held at once, being read, made or handed on, so
    // that a deliverer taking several in a row, as an encoder with frame threads does, finds them
    // ready.
    void pictures(std::int64_t first, std::int64_t end, const std::function<void(std::int64_t, ffmpeg::FramePtr&&)>& deliver,
                  std::stop_token stop = {}, int ahead = 0);

    // The mixed sound of the stretch [start, end) in seconds, as a SoundStream from `start`
    // reads it. Samples before 0 or past the end are silent; so is a file that cannot be read.
    std::vector<float> sound(double start, double end) const;
    // The sound mix heard now, if any.
    std::shared_ptr<const AudioMix> audioMix() const;
    // A new sound mix, heard from the next call of sound() on.
    void setAudioMix(std::optional<AudioMix> mix);

private:
    // How a frame's source pictures are decoded: a still, alone, at once by a decoder that only
    // seeks; a frame of a run by decoders that read ahead.
    enum class Use { still, run };

    // Reads the sources of the moment at `time` (in time order when called in time order) and
    // returns the drawing that remains, which may run on any thread. `next`: the time read next,
    // when the reader knows it and reads on.
    std::function<graphics::Image()> prepare(double time, Use use, double tolerance = 0,
                                             std::optional<double> next = std::nullopt);
    // The frame's pixels over the whole render size.
    graphics::PixelBuffer rendered(const graphics::Image& frame) const;
    // The same drawn a band of rows at a time on every drawing thread, for a frame wanted alone.
    // Never called from a drawing thread, which would wait on itself.
    graphics::PixelBuffer renderedInBands(const graphics::Image& frame);

    Composition composition_;
    VideoCompositionSettings settings_;
    std::shared_ptr<DecoderCache> decoders_;
    const std::uint64_t client_;
    const VideoDecoder::Deblocking runDeblocking_;
    std::map<int, std::unique_ptr<TrackPictures>> pictures_;
    mutable std::mutex mixLock_;
    std::shared_ptr<const AudioMix> mix_;
    ThreadPool pool_;
};

}  // namespace tarvi

#include "platform/media/CompositionRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/ImageNode.h"
#include "platform/media/InOrder.h"
#include "platform/media/InkLayers.h"
#include "platform/media/PictureConversion.h"
#include "platform/media/PicturePool.h"
#include "platform/media/SampledPlanes.h"
#include "platform/media/SoundStream.h"

namespace tarvi {

namespace {

// Frames are drawn a band of rows at a time, and every way of drawing one (a frame of a run, a
// frame wanted alone, the encoder's picture) uses the same bands: the samplers round positions in
// the band's own space, so other bands could differ by a unit in a channel here and there. The
// bands are small enough that a band's pixels stay in the processor's cache between drawing and
// conversion to the encoder's picture, and that the threads drawing one frame's bands together end
// together although some (a caption's) cost more than others; an even number of rows, as 4:2:0
// chroma pairs them.
constexpr int kBandRows = 64;

// The frame's band of rows from `top`, of a frame of that size, in the frame's y-up space: the
// band's lower edge lies `top + rows` below the top.
graphics::Rect bandArea(PixelSize size, int top) {
    const int rows = std::min(kBandRows, size.height - top);
    return {0, static_cast<double>(size.height - top - rows), static_cast<double>(size.width), static_cast<double>(rows)};
}

// The pixels of the frame's band of rows from `top`, of a frame of that size.
graphics::PixelBuffer bandOf(const graphics::Image& frame, PixelSize size, int top) {
    return frame.render(bandArea(size, top));
}

// The frame's band of rows from `top` in the encoder's picture: straight from the decoded
// pictures where the band shows nothing but them scaled and moved (a full or split layout), with
// the ink of any layer over them (a caption, a sticker) laid onto their samples; else drawn and
// converted.
void encodeBand(const graphics::Image& frame, PixelSize size, int top, AVFrame& picture) {
    // Kept by each thread: every band needs the same. The layers refer to the frame's pictures
    // and so go with the band.
    thread_local std::vector<graphics::SampledPart> parts;
    parts.clear();
    std::vector<graphics::InkLayer> layers;
    if (frame.sampledParts(bandArea(size, top), parts, &layers) && SampledPlanes::make(parts, picture)) {
        InkLayers::lay(layers, picture);
        return;
    }
    PictureConversion::toEncoderRows(bandOf(frame, size, top), top, picture);
}

// The frame's band of rows from `top` drawn into the same rows of `pixels`; whether it came out
// opaque. Bands touch only their own rows, so several may be drawn into one buffer at once.
bool drawBand(const graphics::Image& frame, int top, graphics::PixelBuffer& pixels) {
    const graphics::PixelBuffer band = bandOf(frame, {pixels.width(), pixels.height()}, top);
    const auto rowWords = static_cast<std::size_t>(pixels.width());
    for (int y = 0; y < band.height(); ++y) std::copy_n(band.row(y), rowWords, pixels.row(top + y));
    return band.opaque();
}

// Enough frames in flight to keep every drawing thread busy while the oldest is handed on.
std::size_t framesAhead(const ThreadPool& pool) { return static_cast<std::size_t>(pool.size()) + 2; }

}  // namespace

CompositionRenderer::CompositionRenderer(Composition composition, VideoCompositionSettings settings,
                                         std::optional<AudioMix> mix, int threads, std::shared_ptr<DecoderCache> decoders,
                                         VideoDecoder::Deblocking runDeblocking)
    : composition_(std::move(composition)), settings_(std::move(settings)),
      decoders_(decoders ? std::move(decoders) : std::make_shared<DecoderCache>()), client_(decoders_->newClient()),
      runDeblocking_(runDeblocking), pool_(threads) {
    for (const auto& track : composition_.tracks())
        if (track.kind == TrackKind::picture)
            pictures_.emplace(track.id, std::make_unique<TrackPictures>(track, *decoders_, client_));
    setAudioMix(std::move(mix));
}

CompositionRenderer::~CompositionRenderer() { decoders_->release(client_); }

void CompositionRenderer::takeOverDecoders(const CompositionRenderer& before) {
    if (before.decoders_ != decoders_ || &before == this) return;
    std::vector<std::shared_ptr<DecodeAhead>> readying;
    for (const auto& [track, pictures] : before.pictures_)
        if (auto decoder = pictures->readying()) readying.push_back(std::move(decoder));
    decoders_->handOver(before.client_, client_, [&](int track, const std::filesystem::path& file,
                                                     const DecodeAhead& decoder) {
        if (std::ranges::any_of(readying, [&decoder](const auto& each) { return each.get() == &decoder; }))
            return false;
        const auto reads = std::ranges::find_if(composition_.tracks(), [track](const CompositionTrack& each) {
            return each.id == track && each.kind == TrackKind::picture;
        });
        return reads != composition_.tracks().end() &&
               std::ranges::any_of(reads->segments, [&file](const TrackSegment& segment) { return segment.file == file; });
    });
}

std::int64_t CompositionRenderer::frameCount() const {
    // Frame k covers [k·d, (k+1)·d); in ticks d = value·600/timescale, kept as a fraction.
    const auto& duration = settings_.frameDuration;
    const std::int64_t numerator = composition_.duration() * duration.timescale;
    const std::int64_t denominator = duration.value * kTicksPerSecond;
    if (numerator <= 0 || denominator <= 0) return 0;
    return (numerator + denominator - 1) / denominator;
}

double CompositionRenderer::frameTime(std::int64_t k) const {
    return static_cast<double>(k) * settings_.frameDuration.seconds();
}

std::function<graphics::Image()> CompositionRenderer::prepare(double time, Use use, double tolerance,
                                                             std::optional<double> nextTime) {
    const auto threading = use == Use::still ? VideoDecoder::Threading::seeking : VideoDecoder::Threading::frames;
    const auto deblocking = use == Use::still ? VideoDecoder::Deblocking::full : runDeblocking_;
    const CompositionInstruction* instruction = settings_.instructionAt(ticksOf(time));
    auto sources = std::make_shared<std::map<int, std::optional<graphics::Image>>>();
    if (instruction != nullptr)
        for (int track : instruction->requiredSourceTrackIds) {
            const auto found = pictures_.find(track);
            (*sources)[track] = found == pictures_.end()
                                    ? std::nullopt
                                    : found->second->at(time, tolerance, threading, nextTime, deblocking);
        }
    return [this, instruction, time, sources] {
        const FrameRequest request(instruction, time, settings_.renderSize, [sources](int track) {
            const auto found = sources->find(track);
            return found == sources->end() ? std::nullopt : found->second;
        });
        return settings_.compositor(request);
    };
}

graphics::PixelBuffer CompositionRenderer::rendered(const graphics::Image& frame) const {
    const PixelSize size = settings_.renderSize;
    graphics::PixelBuffer pixels = graphics::PixelBuffer::uninitialised(size.width, size.height);
    bool opaque = true;
    for (int top = 0; top < size.height; top += kBandRows) opaque = drawBand(frame, top, pixels) && opaque;
    pixels.setOpaque(opaque && !pixels.empty());
    return pixels;
}

graphics::PixelBuffer CompositionRenderer::renderedInBands(const graphics::Image& frame) {
    const PixelSize size = settings_.renderSize;
    graphics::PixelBuffer pixels = graphics::PixelBuffer::uninitialised(size.width, size.height);
    std::vector<std::future<bool>> bands;
    for (int top = 0; top < size.height; top += kBandRows)
        bands.push_back(pool_.submit([&frame, &pixels, top] { return drawBand(frame, top, pixels); }));
    // Every job refers to `frame` and `pixels`: all must end before a failure leaves.
    for (auto& band : bands) band.wait();
    bool opaque = true;
    for (auto& band : bands) opaque = band.get() && opaque;
    pixels.setOpaque(opaque && !pixels.empty());
    return pixels;
}

graphics::PixelBuffer CompositionRenderer::frame(std::int64_t k, double tolerance) {
    return still(frameTime(k), tolerance);
}

graphics::PixelBuffer CompositionRenderer::still(double time, double tolerance) {
    return renderedInBands(prepare(time, Use::still, tolerance)());
}

graphics::PixelBuffer CompositionRenderer::runFrame(std::int64_t k, std::int64_t next) {
    return renderedInBands(prepare(frameTime(k), Use::run, 0, frameTime(next))());
}

bool CompositionRenderer::holds(std::int64_t k) {
    const double time = frameTime(k);
    const CompositionInstruction* instruction = settings_.instructionAt(ticksOf(time));
    if (instruction == nullptr) return true;
    return std::all_of(instruction->requiredSourceTrackIds.begin(), instruction->requiredSourceTrackIds.end(),
                       [&](int track) {
                           const auto found = pictures_.find(track);
                           return found == pictures_.end() ||
                                  found->second->holds(time, VideoDecoder::Threading::frames, runDeblocking_);
                       });
}

void CompositionRenderer::readyRunFrame(std::int64_t k) {
    stopReadying();
    const double time = frameTime(k);
    const CompositionInstruction* instruction = settings_.instructionAt(ticksOf(time));
    if (instruction == nullptr) return;
    for (int track : instruction->requiredSourceTrackIds)
        if (const auto found = pictures_.find(track); found != pictures_.end())
            found->second->readyAt(time, VideoDecoder::Threading::frames, runDeblocking_);
}

void CompositionRenderer::stopReadying() {
    for (auto& [track, pictures] : pictures_) pictures->stopReadying();
}

bool CompositionRenderer::awaitReadied(std::stop_token stop) {
    return std::all_of(pictures_.begin(), pictures_.end(),
                       [&stop](const auto& track) { return track.second->awaitReadied(stop); });
}

void CompositionRenderer::frames(std::int64_t first, std::int64_t end,
                                 const std::function<void(std::int64_t, graphics::PixelBuffer&&)>& deliver,
                                 std::stop_token stop) {
    const auto prepareRendered = [this](std::int64_t k) -> std::function<graphics::PixelBuffer()> {
        return [this, draw = prepare(frameTime(k), Use::run)] { return rendered(draw()); };
    };
    inOrder<graphics::PixelBuffer>(pool_, first, end, framesAhead(pool_), prepareRendered, deliver, stop);
}

void CompositionRenderer::pictures(std::int64_t first, std::int64_t end,
                                   const std::function<void(std::int64_t, ffmpeg::FramePtr&&)>& deliver,
                                   std::stop_token stop, int ahead) {
    const PixelSize size = settings_.renderSize;
    PicturePool memory(size);
    const auto prepareEncoded = [&](std::int64_t k) -> std::function<ffmpeg::FramePtr()> {
        return [draw = prepare(frameTime(k), Use::run), &memory, size, k] {
            const graphics::Image frame = draw();
            ffmpeg::FramePtr picture = memory.take();
            for (int top = 0; top < size.height; top += kBandRows) encodeBand(frame, size, top, *picture);
            picture->pts = k;
            return picture;
        };
    };
    const std::size_t wanted = ahead > 0 ? static_cast<std::size_t>(ahead) : 0;
    inOrder<ffmpeg::FramePtr>(pool_, first, end, std::max(wanted, framesAhead(pool_)), prepareEncoded, deliver, stop);
}

std::vector<float> CompositionRenderer::sound(double start, double end) const {
    const auto sampleOf = [](double seconds) {
        return std::isfinite(seconds) ? std::llround(seconds * kSoundRate) : 0LL;
    };
    const auto frames = std::max(0LL, sampleOf(end) - sampleOf(start));
    SoundStream stream(composition_, audioMix(), start);
    return stream.read(static_cast<std::size_t>(frames));
}

std::shared_ptr<const AudioMix> CompositionRenderer::audioMix() const {
    std::lock_guard guard(mixLock_);
    return mix_;
}

void CompositionRenderer::setAudioMix(std::optional<AudioMix> mix) {
    auto shared = mix ? std::make_shared<const AudioMix>(std::move(*mix)) : nullptr;
    std::lock_guard guard(mixLock_);
    mix_ = std::move(shared);
}

}  // namespace tarvi

#include "app/Editor/Player/PictureWorker.h"

#include <algorithm>
#include <cmath>

#include "app/Editor/Player/SourceComposition.h"

namespace tarvi {

namespace {

// Pictures a second worth drawing at fast rates; more would only be dropped.
constexpr double kShownRate = 30;

PixelSize scaled(PixelSize size, double scale) {
    const auto side = [scale](int length) {
        const double drawn = std::round(static_cast<double>(length) * scale);
        return drawn >= 2 ? static_cast<int>(drawn) : std::min(length, 2);
    };
    return {side(size.width), side(size.height)};
}

std::shared_ptr<CompositionRenderer> rendererOf(PlayerItem content, double scale) {
    // Two threads for a preview's own frame work: the main decoding threads belong to the codec.
    constexpr int threads = 2;
    if (auto* composition = std::get_if<VideoComposition>(&content)) {
        if (composition->asset.duration() < 0) return nullptr;
        VideoCompositionSettings settings = composition->video;
        settings.renderSize = scaled(settings.renderSize, scale);
        return std::make_shared<CompositionRenderer>(std::move(composition->asset), std::move(settings),
                                                     std::move(composition->audioMix), threads);
    }
    SourceComposition source = SourceComposition::make(std::get<std::filesystem::path>(content));
    source.video.renderSize = scaled(source.video.renderSize, scale);
    return std::make_shared<CompositionRenderer>(std::move(source.asset), std::move(source.video), std::nullopt,
                                                 threads);
}

// The frame showing at `time`.
std::int64_t frameAt(const CompositionRenderer& renderer, double time) {
    const double duration = renderer.settings().frameDuration.seconds();
    const std::int64_t last = std::max<std::int64_t>(0, renderer.frameCount() - 1);
    if (!std::isfinite(time) || !(duration > 0)) return 0;
    // A hair of slack keeps a time that lands on a frame's start in that frame.
    const double index = std::floor(time / duration + 1e-6);
    return std::clamp(static_cast<std::int64_t>(std::clamp(index, 0.0, 9.0e18)), std::int64_t{0}, last);
}

}  // namespace

PictureWorker::PictureWorker(Opened opened, Drawn drawn)
    : opened_(std::move(opened)), drawn_(std::move(drawn)), thread_([this](std::stop_token stop) { loop(stop); }) {}

PictureWorker::~PictureWorker() {
    thread_.request_stop();
    wake_.notify_all();
}

void PictureWorker::open(std::uint64_t item, PlayerItem content, double scale) {
    {
        std::lock_guard guard(lock_);
        opening_ = Opening{item, std::move(content), scale};
        drawing_.reset();
        halted_ = true;
    }
    wake_.notify_all();
}

void PictureWorker::draw(std::uint64_t request, Renderer renderer, double time, float rate) {
    {
        std::lock_guard guard(lock_);
        drawing_ = Drawing{request, std::move(renderer), time, rate};
        halted_ = true;
        queued_ = 0;
    }
    wake_.notify_all();
}

void PictureWorker::halt() {
    {
        std::lock_guard guard(lock_);
        drawing_.reset();
        halted_ = true;
    }
    wake_.notify_all();
}

void PictureWorker::taken() {
    {
        std::lock_guard guard(lock_);
        queued_ = std::max(0, queued_ - 1);
    }
    wake_.notify_all();
}

void PictureWorker::loop(std::stop_token stop) {
    while (!stop.stop_requested()) {
        std::optional<Opening> opening;
        std::optional<Drawing> drawing;
        {
            std::unique_lock guard(lock_);
            wake_.wait(guard, stop, [this] { return opening_ || drawing_; });
            if (stop.stop_requested()) return;
            halted_ = false;
            if (opening_) {
                opening.swap(opening_);
            } else {
                drawing.swap(drawing_);
            }
        }
        if (opening) openNow(std::move(*opening));
        if (drawing) drawNow(*drawing, stop);
    }
}

void PictureWorker::openNow(Opening opening) {
    Renderer renderer;
    try {
        renderer = rendererOf(std::move(opening.content), opening.scale);
    } catch (const std::exception&) {
        // An unreadable file opens as a failed item; the player says so through its readiness.
    }
    opened_(opening.item, std::move(renderer));
}

bool PictureWorker::interrupted(std::stop_token stop) {
    std::lock_guard guard(lock_);
    return stop.stop_requested() || halted_;
}

void PictureWorker::drawNow(const Drawing& drawing, std::stop_token stop) {
    CompositionRenderer& renderer = *drawing.renderer;
    if (renderer.frameCount() <= 0) return;
    const auto frame = [&](std::int64_t k) {
        try {
            return std::make_shared<const graphics::PixelBuffer>(renderer.frame(k));
        } catch (const std::exception&) {
            // A frame that cannot be drawn shows as black rather than stopping the preview.
            const PixelSize size = renderer.settings().renderSize;
            return std::make_shared<const graphics::PixelBuffer>(size.width, size.height);
        }
    };
    std::int64_t k = frameAt(renderer, drawing.time);
    if (drawing.rate == 0) {
        drawn_(drawing.request, renderer.frameTime(k), frame(k));
        return;
    }
    const double duration = renderer.settings().frameDuration.seconds();
    const double speed = std::abs(static_cast<double>(drawing.rate));
    const auto stride = std::max<std::int64_t>(1, std::llround(speed / (duration * kShownRate)));
    const std::int64_t step = drawing.rate > 0 ? stride : -stride;
    for (; k >= 0 && k < renderer.frameCount(); k += step) {
        {
            std::unique_lock guard(lock_);
            wake_.wait(guard, stop, [this] { return halted_ || queued_ < kQueued; });
            if (stop.stop_requested() || halted_) return;
        }
        // A frame the playhead has already passed would only be dropped: skip to the present.
        const double behind = drawing.rate > 0 ? playhead_ - renderer.frameTime(k) : renderer.frameTime(k) - playhead_;
        if (behind > duration) {
            const std::int64_t now = frameAt(renderer, playhead_);
            if ((now - k) / step > 0) k = now;
        }
        auto picture = frame(k);
        if (interrupted(stop)) return;
        {
            std::lock_guard guard(lock_);
            ++queued_;
        }
        drawn_(drawing.request, renderer.frameTime(k), std::move(picture));
    }
}

}  // namespace tarvi

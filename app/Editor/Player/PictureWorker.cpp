#include "app/Editor/Player/PictureWorker.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/Editor/Player/BackwardStretches.h"
#include "app/Editor/Player/KeyFrames.h"
#include "app/Editor/Player/RunBehind.h"
#include "app/Editor/Player/RunPacer.h"
#include "app/Editor/Player/SourceComposition.h"
#include "platform/media/PlaybackFirst.h"
#include "platform/system/ThreadPriority.h"

namespace tarvi {

namespace {

// Pictures a second worth drawing: the video's own rate, at least this many at fast rates, and
// no more than a screen shows; more would only be dropped.
constexpr double kFewestShown = 30;
constexpr double kMostShown = 60;

PixelSize scaled(PixelSize size, double scale) {
    const auto side = [scale](int length) {
        const double drawn = std::round(static_cast<double>(length) * scale);
        return drawn >= 2 ? static_cast<int>(drawn) : std::min(length, 2);
    };
    return {side(size.width), side(size.height)};
}

// Drawn at this part of their size or smaller, pictures show a pixel for every four decoded or
// more, and what the loop filter smooths is not seen: runs skip it, stills (which a person looks
// at closely, and compares with an export) never do.
constexpr double kShownSmall = 0.5;

std::shared_ptr<CompositionRenderer> rendererOf(PlayerItem content, double scale,
                                                const std::shared_ptr<DecoderCache>& decoders) {
    // Two threads for a preview's own frame work: the main decoding threads belong to the codec.
    constexpr int threads = 2;
    const auto deblocking = scale <= kShownSmall ? VideoDecoder::Deblocking::skipped : VideoDecoder::Deblocking::full;
    if (auto* composition = std::get_if<VideoComposition>(&content)) {
        if (composition->asset.duration() < 0) return nullptr;
        VideoCompositionSettings settings = composition->video;
        settings.renderSize = scaled(settings.renderSize, scale);
        return std::make_shared<CompositionRenderer>(std::move(composition->asset), std::move(settings),
                                                     std::move(composition->audioMix), threads, decoders, deblocking);
    }
    SourceComposition source = SourceComposition::make(std::get<std::filesystem::path>(content));
    source.video.renderSize = scaled(source.video.renderSize, scale);
    return std::make_shared<CompositionRenderer>(std::move(source.asset), std::move(source.video), std::nullopt,
                                                 threads, decoders, deblocking);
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

// A frame of the composition drawn by `draw`, a black one where it cannot be drawn, so that one
// bad frame does not stop the preview.
template <typename Draw>
std::shared_ptr<const graphics::PixelBuffer> drawnOrBlack(const CompositionRenderer& renderer, Draw draw) {
    try {
        return std::make_shared<const graphics::PixelBuffer>(draw());
    } catch (const std::exception&) {
        const PixelSize size = renderer.settings().renderSize;
        return std::make_shared<const graphics::PixelBuffer>(size.width, size.height);
    }
}

std::shared_ptr<const graphics::PixelBuffer> stillOf(CompositionRenderer& renderer, double time, double tolerance) {
    return drawnOrBlack(renderer, [&] { return renderer.still(time, tolerance); });
}

// The moment a still of frame k shows for the asked time: that time itself when it lies inside
// the frame, as a paused playhead between two frame starts shows what is in force there (a shot
// put at the playhead); the frame's start for a time beyond the video's ends.
double stillTime(const CompositionRenderer& renderer, std::int64_t k, double time) {
    const double start = renderer.frameTime(k);
    const double duration = renderer.settings().frameDuration.seconds();
    return std::isfinite(time) && time > start && time < start + duration ? time : start;
}

// Frame k of a run that goes on with frame `next` or a later one: the source pictures only
// between them are passed over where they can be.
std::shared_ptr<const graphics::PixelBuffer> runFrameOf(CompositionRenderer& renderer, std::int64_t k,
                                                        std::int64_t next) {
    return drawnOrBlack(renderer, [&] { return renderer.runFrame(k, next); });
}

// Has the renderer's run decoders decode on toward frame k; false where a file cannot be opened,
// which drawing the frame then shows as it does any frame that cannot be drawn.
bool startReadying(CompositionRenderer& renderer, std::int64_t k) {
    try {
        renderer.readyRunFrame(k);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The most frames between two pictures a still's decoder keeps sparsely, in strides: its file's
// pictures that others refer to, every second frame in most files, every fourth in some.
constexpr std::int64_t kMostSparseStep = 4;

// The pictures a still's decoder kept sparsely before the moment it keeps whole, from frame
// `last` back (or from the one before it that it kept), as a stretch of every `step` frames it
// keeps, `step` a whole number of strides; none where it keeps fewer than two. Every second frame
// where it can: where the file's pictures refer to the one before, that still shows them moving,
// at half the drawing; every frame only to join that rhythm (at the end of the moment kept whole).
// The last one kept is looked for back across what lies of the moment from frame `moment` on (the
// first stretch from rest), which of large pictures the decoder keeps only in part, letting go
// of the rest, and up to the widest step beyond.
std::optional<BackwardStretches::Stretch> keptSparselyBefore(CompositionRenderer& renderer, std::int64_t last,
                                                            std::int64_t stride, std::int64_t moment) {
    const auto held = [&renderer](std::int64_t k) { return k >= 0 && renderer.holds(k); };
    const std::int64_t furthest = std::min(last, moment) - kMostSparseStep * stride;
    std::int64_t end = last;
    while (end > furthest && !held(end)) --end;
    if (!held(end)) return std::nullopt;
    std::int64_t step = 0;
    for (const std::int64_t strides : {2, 1, 3, 4}) {
        if (held(end - strides * stride)) {
            step = strides * stride;
            break;
        }
    }
    if (step == 0) return std::nullopt;
    std::int64_t first = end - step;
    while (held(first - step)) first -= step;
    return BackwardStretches::Stretch{first, end, step};
}

// The moment before frame `last` + 1 that backward play from rest starts with where a still's
// decoder keeps it whole.
BackwardStretches::Stretch keptMoment(const BackwardStretches& plan, std::int64_t last) {
    return plan.first(last, BackwardStretches::Start::kept);
}

// The moment a still's decoder keeps whole before frame `last` + 1, as the first stretch of
// backward play from rest: the pictures it holds back from `last`, within the plan's kept moment,
// fewer where it keeps fewer (large pictures, of which it keeps what its bytes allow); none where
// it holds not even `last`.
std::optional<BackwardStretches::Stretch> keptBefore(CompositionRenderer& renderer, const BackwardStretches& plan,
                                                     std::int64_t last) {
    BackwardStretches::Stretch kept = keptMoment(plan, last);
    std::int64_t first = last + kept.step;
    while (first - kept.step >= kept.first && renderer.holds(first - kept.step)) first -= kept.step;
    if (first > last) return std::nullopt;
    kept.first = first;
    return kept;
}

std::size_t bytesOf(const graphics::PixelBuffer& picture) { return picture.pixels().size() * sizeof(std::uint32_t); }

// The bytes of one picture the renderer draws.
std::size_t pictureBytesOf(const CompositionRenderer& renderer) {
    const PixelSize size = renderer.settings().renderSize;
    return static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height) * sizeof(std::uint32_t);
}

// After a still, the stretch backward play from it shows after the moment kept before the still
// is drawn while the player rests, where its pictures lie this far or further from their key
// picture: reaching them would take longer than the kept moment shows (at 1080p on two cores
// about a tenth of a second for each second of pictures passed over). Once, bounded by a group's
// decoding and the seconds drawn, and stopped by any other request.
constexpr double kReadiedReach = 1.5;
// Seconds of pictures readied: while they show, the stretch before them is reached from its key
// picture and drawn.
constexpr double kReadiedSpan = 1;

// Bytes of the pictures a forward run keeps for a turn back: a second at a small viewer's size.
constexpr std::size_t kRecentBytes = 64u << 20;

}  // namespace

PictureWorker::PictureWorker(const Clock& clock, std::shared_ptr<DecoderCache> decoders, Opened opened, Drawn drawn)
    : clock_(clock),
      decoders_(std::move(decoders)),
      opened_(std::move(opened)),
      drawn_(std::move(drawn)),
      thread_([this](std::stop_token stop) { loop(stop); }) {}

PictureWorker::~PictureWorker() {
    thread_.request_stop();
    wake_.notify_all();
}

void PictureWorker::open(std::uint64_t item, PlayerItem content, double scale, Renderer before) {
    {
        std::lock_guard guard(lock_);
        opening_ = Opening{item, std::move(content), scale, std::move(before)};
        drawing_.reset();
        halted_ = true;
        resting_.request_stop();
    }
    wake_.notify_all();
}

void PictureWorker::draw(std::uint64_t request, Renderer renderer, double time, float rate, double tolerance) {
    {
        std::lock_guard guard(lock_);
        drawing_ = Drawing{request, std::move(renderer), time, rate, tolerance};
        halted_ = true;
        resting_.request_stop();
        queued_ = 0;
    }
    wake_.notify_all();
}

void PictureWorker::halt() {
    {
        std::lock_guard guard(lock_);
        drawing_.reset();
        halted_ = true;
        resting_.request_stop();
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
    // Late pictures are dropped, never the sound: where decoding keeps the processors busy (large
    // footage on few of them), the threads that mix the sound and hand it to the device, and the
    // main thread, take a processor from the drawing as soon as they wake, rather than waiting
    // their turn behind it while the device runs dry. The decoders this thread opens take that
    // priority over.
    ThreadPriority::runBehindPacedWork();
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
    forgetReadied();
    forgetRecent();
    Renderer renderer;
    try {
        renderer = rendererOf(std::move(opening.content), opening.scale, decoders_);
        if (renderer && opening.before) {
            renderer->takeOverDecoders(*opening.before);
            // A rebuild opened since, in place of the same video and itself replaced before it
            // showed anything (two edits in quick succession), took them over first.
            if (const auto since = lastOpened_.lock(); since && since != opening.before)
                renderer->takeOverDecoders(*since);
        }
    } catch (const std::exception&) {
        // An unreadable file opens as a failed item; the player says so through its readiness.
    }
    lastOpened_ = renderer;
    opened_(opening.item, std::move(renderer));
}

bool PictureWorker::interrupted(std::stop_token stop) {
    std::lock_guard guard(lock_);
    return stop.stop_requested() || halted_;
}

void PictureWorker::drawNow(const Drawing& drawing, std::stop_token stop) {
    CompositionRenderer& renderer = *drawing.renderer;
    if (renderer.frameCount() <= 0) return;
    const std::int64_t k = frameAt(renderer, drawing.time);
    if (drawing.rate == 0) {
        // A still means another place or another plan: pictures of the run before are stale, and
        // what was readied for going back from the place before is not wanted.
        forgetRecent();
        forgetReadied();
        renderer.stopReadying();
        const bool nearEnough =
            lastRenderer_.lock() == drawing.renderer && std::abs(lastTime_ - drawing.time) <= drawing.tolerance;
        if (drawing.tolerance > 0 && nearEnough) return;
        lastRenderer_ = drawing.renderer;
        lastTime_ = stillTime(renderer, k, drawing.time);
        const double started = clock_.now();
        {
            // A person waits for it, and one far from its key picture decodes a long way: the
            // strips' stills wait meanwhile.
            const PlaybackFirst::Claim watched;
            drawn_(drawing.request, lastTime_, stillOf(renderer, lastTime_, drawing.tolerance));
        }
        const double seconds = clock_.now() - started;
        stillReachEach_ = reachEach(drawing.renderer, k, seconds);
        costs_.still(readFor(drawing.renderer, k), seconds);
        // A place a skim passes is not one play starts from.
        if (drawing.tolerance == 0) readyGoingBack(drawing.renderer, k, stop);
        return;
    }
    const double duration = renderer.settings().frameDuration.seconds();
    const double speed = std::abs(static_cast<double>(drawing.rate));
    const double shownRate = duration > 0 ? std::clamp(1 / duration, kFewestShown, kMostShown) : kFewestShown;
    const double framesEach = duration > 0 ? speed / (duration * shownRate) : 1;
    const auto stride = std::llround(std::clamp(framesEach, 1.0, 1e6));
    if (drawing.rate > 0) {
        // From a moment inside a frame, which a still shows as it is there, the run goes on with
        // the next frame: the frame's start may not show yet what begins at the moment (a shot
        // put at the playhead), and would flash the picture back for a frame.
        renderer.stopReadying();
        forgetReadied();
        const bool inside = stillTime(renderer, k, drawing.time) > renderer.frameTime(k);
        drawForward(drawing, inside ? std::min(k + 1, renderer.frameCount() - 1) : k, stride, stop);
    } else {
        // Backward play decodes each stretch forward from its key picture while another shows:
        // the strips' stills wait meanwhile.
        const PlaybackFirst::Claim playing;
        drawBackward(drawing, k, stride, stop);
    }
}

bool PictureWorker::shownDownTo(int left, std::stop_token stop) {
    std::unique_lock guard(lock_);
    wake_.wait(guard, stop, [this, left] { return halted_ || queued_ <= left; });
    return !stop.stop_requested() && !halted_;
}

bool PictureWorker::roomToHandOn(std::stop_token stop) {
    std::unique_lock guard(lock_);
    wake_.wait(guard, stop, [this] { return halted_ || queued_ < kQueued; });
    return !stop.stop_requested() && !halted_;
}

void PictureWorker::handOn(const Drawing& drawing, std::int64_t k,
                           std::shared_ptr<const graphics::PixelBuffer> picture) {
    {
        std::lock_guard guard(lock_);
        ++queued_;
    }
    lastRenderer_ = drawing.renderer;
    lastTime_ = drawing.renderer->frameTime(k);
    remember(drawing, k, picture);
    drawn_(drawing.request, lastTime_, std::move(picture));
}

void PictureWorker::remember(const Drawing& drawing, std::int64_t k,
                             std::shared_ptr<const graphics::PixelBuffer> picture) {
    if (drawing.rate < 0) {
        // Handed on latest first: the first ones are those the playhead passes first, and those
        // nearest it are the ones a faster run shows first.
        while (!recent_.empty() && passedGoingBack(*drawing.renderer, recent_.front().first)) {
            recentBytes_ -= bytesOf(*recent_.front().second);
            recent_.pop_front();
        }
        if (recentBytes_ + bytesOf(*picture) > kRecentBytes) return;
    }
    recentBytes_ += bytesOf(*picture);
    recent_.emplace_back(k, std::move(picture));
    while (recentBytes_ > kRecentBytes) {
        recentBytes_ -= bytesOf(*recent_.front().second);
        recent_.pop_front();
    }
}

PictureWorker::Frames PictureWorker::recall(std::int64_t last, std::int64_t stretch) {
    Frames frames;
    for (auto& [k, picture] : recent_)
        if (k <= last && k > last - stretch) frames.emplace_back(k, std::move(picture));
    forgetRecent();
    std::ranges::sort(frames, {}, &Frames::value_type::first);
    return frames;
}

void PictureWorker::forgetRecent() {
    recent_.clear();
    recentBytes_ = 0;
}

void PictureWorker::drawForward(const Drawing& drawing, std::int64_t from, std::int64_t stride, std::stop_token stop) {
    CompositionRenderer& renderer = *drawing.renderer;
    // One frame at a time on all the drawing threads, each the frame due when it will be done: a
    // frame drawn is never already late, so when drawing falls behind, pictures are dropped evenly
    // and the newest is always shown, rather than the run drawing late frames and showing none.
    RunPacer pacer(renderer.settings().frameDuration.seconds(), stride);
    // The strips' stills give way while the first picture is drawn, and while the run drops
    // frames until it keeps pace again.
    RunBehind behind(renderer.settings().frameDuration.seconds(), stride);
    forgetRecent();
    const std::int64_t last = renderer.frameCount() - 1;
    std::optional<std::int64_t> drawn;
    for (;;) {
        if (!roomToHandOn(stop)) return;
        const std::int64_t k = drawn ? std::min(pacer.next(*drawn, playhead_), last) : from;
        if (drawn) behind.stepped(*drawn, k);
        const double before = playhead_;
        auto picture = runFrameOf(renderer, k, k + stride);
        if (interrupted(stop)) return;
        pacer.drew(playhead_ - before);
        handOn(drawing, k, std::move(picture));
        if (k >= last) return;
        drawn = k;
    }
}

void PictureWorker::drawBackward(const Drawing& drawing, std::int64_t from, std::int64_t stride, std::stop_token stop) {
    CompositionRenderer& renderer = *drawing.renderer;
    const double duration = renderer.settings().frameDuration.seconds();
    BackwardStretches plan(duration, std::abs(static_cast<double>(drawing.rate)), stride, pictureBytesOf(renderer),
                           keyFrames(drawing.renderer));
    // After a turn back the pictures just shown going forward come first, so that the picture
    // turns at once rather than after a stretch is drawn, and at another speed going back those
    // drawn and not yet shown; from rest the picture at `from` is showing already, and going back
    // begins before it.
    const auto second = static_cast<std::int64_t>(std::ceil(1.0 / duration));
    Frames shown = recall(from, second);
    const bool turned = !shown.empty();
    const std::int64_t before = (turned ? shown.front().first : from) - stride;
    if (!handOnAll(drawing, std::move(shown), stop) || before < 0) return;
    // From rest the first stretch is long where the still's decoder keeps the pictures before it,
    // which cost nothing, and short where they must be decoded; drawn at rest where they were.
    using Start = BackwardStretches::Start;
    std::optional<BackwardStretches::Stretch> stretch = takeOverReadied(drawing.renderer, before, stride);
    const std::optional<BackwardStretches::Stretch> keptWhole =
        !stretch && !turned ? keptBefore(renderer, plan, before) : std::nullopt;
    const bool kept = keptWhole.has_value();
    if (!stretch) stretch = kept ? *keptWhole : plan.first(before, turned ? Start::turned : Start::cold);
    // Kept pictures cost only their drawing and say nothing of what decoding costs: the stretch
    // after them is planned as a cold first one, whose drawing does, or after those kept sparsely
    // as one from their key picture, weighed by what drawing them took. Those kept sparsely are
    // looked for as each kept stretch is drawn: drawing one may take the decoder past the
    // pictures kept before it.
    const bool sparse = kept && showsKeptSparsely(drawing.renderer, plan, *stretch, stride);
    const std::int64_t keptFrom = keptMoment(plan, before).first;
    bool afterKept = kept;
    double keptSeconds = 0;
    std::int64_t keptPictures = 0;
    while (stretch) {
        // Drawn once the pictures not yet shown leave room for it, so that the pictures held
        // stay within the budget.
        const std::int64_t room = std::clamp<std::int64_t>(plan.held() - stretch->count(), 0,
                                                            std::numeric_limits<int>::max());
        if (!shownDownTo(static_cast<int>(room), stop)) return;
        BackwardStretches::Drawn drawn;
        std::optional<Frames> pictures = picturesOf(drawing, *stretch, stop, drawn);
        // A readied stretch taken over late ends where the playhead had passed it; the next
        // stretch is planned from what was drawn of it.
        if (pictures && !pictures->empty()) stretch->last = std::min(stretch->last, pictures->back().first);
        if (afterKept && pictures) {
            keptSeconds += drawn.seconds;
            keptPictures += static_cast<std::int64_t>(pictures->size());
        }
        // It goes on behind those not yet shown, which it was drawn while.
        if (!pictures || !handOnAll(drawing, std::move(*pictures), stop)) return;
        const std::int64_t next = stretch->first - stretch->step;
        if (afterKept && next < 0) return;
        // Readied pictures are every frame, so that after those kept sparsely they come every stride.
        if (auto readied = readiedEndingAt(drawing.renderer, stretch->first - stride, stride)) {
            stretch = readied;
            afterKept = false;
        } else if (auto more = sparse && afterKept ? keptSparselyBefore(renderer, next, stride, keptFrom)
                                                   : std::nullopt) {
            stretch = more;
        } else {
            const std::int64_t playhead = frameAt(renderer, playhead_);
            const double keptEach = keptSeconds / static_cast<double>(std::max<std::int64_t>(1, keptPictures));
            const double left = static_cast<double>(playhead - next) * plan.perFrame();
            stretch = !afterKept ? plan.before(*stretch, drawn, playhead)
                      : sparse   ? plan.afterKeptSparsely(before, next, {keptEach, stillReachEach_}, left)
                                 : plan.first(next, Start::cold);
            afterKept = false;
        }
    }
}

bool PictureWorker::showsKeptSparsely(const Renderer& renderer, const BackwardStretches& plan,
                                      const BackwardStretches::Stretch& kept, std::int64_t stride) {
    const std::int64_t afterMoment = kept.first - kept.step;
    if (afterMoment < 0) return false;
    const bool readied = readiedEndingAt(renderer, afterMoment, kept.step).has_value();
    // Pictures readied at rest are every frame: once one is drawn, they come next.
    if (readied && !readied_->pictures.empty()) return false;
    const std::int64_t keptFrom = keptMoment(plan, kept.last).first;
    std::int64_t next = afterMoment;
    std::int64_t sparseFrom = afterMoment;
    while (const auto sparse = keptSparselyBefore(*renderer, next, stride, keptFrom)) {
        sparseFrom = sparse->first;
        next = sparse->first - sparse->step;
    }
    if (next == afterMoment) return false;
    if (readied && readied_->stretch.first <= sparseFrom - stride) {
        // Its decoder, on its way from the key picture, reaches the part of it before them sooner
        // than any it could set out for now: it is kept for that part, which comes after them.
        readied_->stretch.last = sparseFrom - stride;
        return true;
    }
    if (readied) {
        // Its decoder is still reaching it: it is drawn sooner than the pictures kept sparsely end
        // where it set out longer ago than they show; else it is dropped for them.
        if (clock_.now() - readied_->since >= static_cast<double>(afterMoment - next) * plan.perFrame()) return false;
        forgetReadied();
    }
    // The run's decoder sets out for the first picture of the stretch after them while the kept
    // ones are drawn. What drawing costs is not known yet: taken as too much to draw every frame
    // whole, the reach alone decides between every second frame from the key picture and a cold
    // first stretch.
    constexpr double kDrawingNotKnown = 1;
    const double showing = static_cast<double>(kept.last - next) * plan.perFrame();
    const BackwardStretches::KeptCosts costs{kDrawingNotKnown, stillReachEach_};
    if (next >= 0) startReadying(*renderer, plan.afterKeptSparsely(kept.last, next, costs, showing).first);
    return true;
}

std::optional<PictureWorker::Frames> PictureWorker::picturesOf(const Drawing& drawing,
                                                              const BackwardStretches::Stretch& stretch,
                                                              std::stop_token stop, BackwardStretches::Drawn& drawn) {
    CompositionRenderer& renderer = *drawing.renderer;
    if (readiedEndingAt(drawing.renderer, stretch.last, stretch.step) == stretch) {
        // Once its first picture is drawn the rest cost only their drawing.
        if (readied_->pictures.empty()) expect(drawing, readied_->stretch, readied_->since);
        const bool whole = drawReadied(renderer, stop, true);
        expectNothing();
        if (!whole) return std::nullopt;
        drawn = readied_->drawn;
        learn(drawing, readied_->stretch, drawn);
        Frames pictures;
        for (auto& [k, picture] : readied_->pictures)
            if ((stretch.last - k) % stretch.step == 0) pictures.emplace_back(k, std::move(picture));
        forgetReadied();
        return pictures;
    }
    const double started = clock_.now();
    const auto since = [this, started] { return clock_.now() - started; };
    // Pictures a still's decoder keeps cost only their drawing, and say nothing of decoding.
    const bool decoded = !renderer.holds(stretch.first);
    if (decoded) expect(drawing, stretch, started);
    std::optional<double> firstPicture;
    Frames pictures;
    const bool whole = drawStretch(renderer, stretch, stop, [&](std::int64_t k, Picture picture) {
        if (!firstPicture) firstPicture = since();
        pictures.emplace_back(k, std::move(picture));
    });
    expectNothing();
    if (!whole) return std::nullopt;
    drawn = {firstPicture.value_or(0), since()};
    if (decoded) learn(drawing, stretch, drawn);
    return pictures;
}

void PictureWorker::readyGoingBack(const Renderer& renderer, std::int64_t k, std::stop_token stop) {
    const std::vector<std::int64_t>& keys = keyFrames(renderer);
    const double duration = renderer->settings().frameDuration.seconds();
    if (!(duration > 0) || k <= 0) return;
    // Backward play from k first shows the moment a still's decoder keeps before it, where it
    // keeps one, and then the stretch readied here, as long as one stretch may be.
    const BackwardStretches plan(duration, 1, 1, pictureBytesOf(*renderer), keys);
    const std::optional<BackwardStretches::Stretch> kept = keptBefore(*renderer, plan, k - 1);
    const std::int64_t last = kept ? kept->first - 1 : k - 1;
    const auto count = std::min(plan.most(), static_cast<std::int64_t>(std::ceil(kReadiedSpan / duration)));
    const std::int64_t first = std::max<std::int64_t>(0, last - count + 1);
    const std::optional<std::int64_t> key = keyFrameAtOrBefore(keys, first);
    if (last < 0 || !key || static_cast<double>(first - *key) * duration < kReadiedReach) return;
    // Readying is what lets backward play start at once: the strips' stills wait for it.
    const PlaybackFirst::Claim readying;
    if (!startReadying(*renderer, first)) return;
    readied_ = Readied{renderer, {first, last, 1}, {}, clock_.now(), {}};
    // Its decoder reaches the first picture on a thread of its own; the wait for it, and the
    // drawing after it, end at once with the next request.
    std::stop_source resting;
    {
        std::lock_guard guard(lock_);
        if (halted_) return;
        resting_ = resting;
    }
    const std::stop_callback ending(stop, [&resting] { resting.request_stop(); });
    if (renderer->awaitReadied(resting.get_token())) drawReadied(*renderer, resting.get_token());
}

bool PictureWorker::drawReadied(CompositionRenderer& renderer, std::stop_token stop, bool playing) {
    Readied& readied = *readied_;
    // A picture at a time, so that its decoder stands on the last one drawn when a request stops
    // it: a run goes on from there, where drawing frames ahead would have taken the decoder past
    // it and sent it back to the key picture.
    const std::int64_t step = readied.stretch.step;
    for (std::int64_t k = readied.pictures.empty() ? readied.stretch.first : readied.pictures.back().first + step;
         k <= readied.stretch.last; k += step) {
        if (interrupted(stop)) return false;
        // Under load the playhead may pass the rest of the stretch while its reach is drawn:
        // those pictures would only be dropped, and the ones still to show wait for them.
        if (playing && !readied.pictures.empty() && passedGoingBack(renderer, k)) break;
        // Time between the rest and a run drawing the rest of it is not drawing time.
        const double started = clock_.now();
        Picture picture = runFrameOf(renderer, k, k + step);
        const double now = clock_.now();
        if (readied.pictures.empty())
            readied.drawn.firstPicture = readied.drawn.seconds = now - readied.since;
        else
            readied.drawn.seconds += now - started;
        readied.pictures.emplace_back(k, std::move(picture));
        readiedPictures_ = static_cast<int>(readied.pictures.size());
    }
    return !interrupted(stop);
}

std::optional<BackwardStretches::Stretch> PictureWorker::takeOverReadied(const Renderer& renderer,
                                                                         std::int64_t before, std::int64_t stride) {
    if (!readied_ || readied_->renderer.lock() != renderer) return std::nullopt;
    Readied& readied = *readied_;
    const Frames& pictures = readied.pictures;
    // Its decoder stands on the last picture drawn, or reads toward the first. Where the stretch
    // ends before `before`, the moment kept before the still comes first.
    const std::int64_t from = pictures.empty() ? readied.stretch.first : pictures.back().first;
    if (before < from || before > readied.stretch.last) return std::nullopt;
    // Those drawn between its frames are passed over as its pictures are taken (picturesOf).
    readied.stretch = {from - (from - readied.stretch.first) / stride * stride, before - (before - from) % stride, stride};
    return readied.stretch;
}

std::optional<BackwardStretches::Stretch> PictureWorker::readiedEndingAt(const Renderer& renderer, std::int64_t last,
                                                                         std::int64_t step) const {
    if (!readied_ || readied_->stretch.last != last || readied_->renderer.lock() != renderer) return std::nullopt;
    return BackwardStretches::Stretch{last - (last - readied_->stretch.first) / step * step, last, step};
}

std::optional<double> PictureWorker::picturesExpected(std::uint64_t request) const {
    std::lock_guard guard(lock_);
    if (!expected_ || expected_->request != request) return std::nullopt;
    return expected_->at;
}

std::int64_t PictureWorker::readFor(const Renderer& renderer, std::int64_t k) {
    return k - keyFrameAtOrBefore(keyFrames(renderer), k).value_or(k);
}

void PictureWorker::expect(const Drawing& drawing, const BackwardStretches::Stretch& stretch, double from) {
    const std::optional<double> seconds = costs_.expected(stretch, readFor(drawing.renderer, stretch.first));
    if (!seconds || !std::isfinite(from + *seconds)) return;
    std::lock_guard guard(lock_);
    expected_ = Expected{drawing.request, from + *seconds};
}

void PictureWorker::expectNothing() {
    std::lock_guard guard(lock_);
    expected_.reset();
}

void PictureWorker::learn(const Drawing& drawing, const BackwardStretches::Stretch& stretch,
                          BackwardStretches::Drawn drawn) {
    costs_.drew(stretch, readFor(drawing.renderer, stretch.first), drawn);
}

void PictureWorker::forgetReadied() {
    readied_.reset();
    readiedPictures_ = 0;
}

double PictureWorker::reachEach(const Renderer& renderer, std::int64_t k, double seconds) {
    const std::int64_t reached = k - keyFrameAtOrBefore(keyFrames(renderer), k).value_or(0);
    return reached > 0 && seconds > 0 ? seconds / static_cast<double>(reached) : 0;
}

const std::vector<std::int64_t>& PictureWorker::keyFrames(const Renderer& renderer) {
    if (keyed_.lock() != renderer) {
        keyFrames_ = keyFramesOf(*renderer);
        keyed_ = renderer;
    }
    return keyFrames_;
}

bool PictureWorker::drawStretch(CompositionRenderer& renderer, const BackwardStretches::Stretch& stretch,
                                std::stop_token stop,
                                const std::function<void(std::int64_t, Picture)>& keep) {
    if (stretch.step > 1) {
        for (std::int64_t k = stretch.first; k <= stretch.last; k += stretch.step) {
            if (interrupted(stop)) return false;
            keep(k, runFrameOf(renderer, k, k + stretch.step));
        }
        return !interrupted(stop);
    }
    std::stop_source run;
    std::stop_callback ending(stop, [&run] { run.request_stop(); });
    try {
        renderer.frames(
            stretch.first, stretch.last + 1,
            [&](std::int64_t k, graphics::PixelBuffer&& pixels) {
                if (interrupted(stop)) run.request_stop();
                keep(k, std::make_shared<const graphics::PixelBuffer>(std::move(pixels)));
            },
            run.get_token());
    } catch (const std::exception&) {
        // A stretch that cannot be drawn shows what was drawn of it; the run goes on before it.
    }
    return !interrupted(stop);
}

bool PictureWorker::passedGoingBack(const CompositionRenderer& renderer, std::int64_t k) const {
    return renderer.frameTime(k) - playhead_ > renderer.settings().frameDuration.seconds();
}

std::optional<int> PictureWorker::handOnAll(const Drawing& drawing, Frames pictures, std::stop_token stop) {
    int handed = 0;
    for (auto picture = pictures.rbegin(); picture != pictures.rend(); ++picture) {
        if (interrupted(stop)) return std::nullopt;
        if (passedGoingBack(*drawing.renderer, picture->first)) continue;
        handOn(drawing, picture->first, std::move(picture->second));
        ++handed;
    }
    return handed;
}

}  // namespace tarvi

#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <vector>

#include "app/Editor/Player/BackwardStretches.h"
#include "app/Editor/Player/PlayerItem.h"
#include "app/Editor/Player/StretchCosts.h"
#include "platform/graphics/PixelBuffer.h"
#include "platform/media/CompositionRenderer.h"
#include "platform/system/Clock.h"

namespace tarvi {

// Opens a player's items and draws their pictures on a thread of its own, so that neither file
// opening nor decoding ever holds up the main thread. A request waits in one slot: a newer
// request replaces one not yet begun, and the picture being drawn is finished and handed on
// before the next request starts. Handlers are called on the worker's thread.
class PictureWorker {
public:
    using Renderer = std::shared_ptr<CompositionRenderer>;
    // The opened item's renderer, or null when it could not be opened.
    using Opened = std::function<void(std::uint64_t item, Renderer renderer)>;
    // A picture drawn for a request, with its composition time.
    using Drawn = std::function<void(std::uint64_t request, double time, std::shared_ptr<const graphics::PixelBuffer>)>;

    // Items open with decoders from the cache, which may be shared with other players. Drawing
    // times are read on the player's clock, which moves the playhead they are weighed against;
    // it is read from the worker's thread.
    PictureWorker(const Clock& clock, std::shared_ptr<DecoderCache> decoders, Opened opened, Drawn drawn);
    ~PictureWorker();
    PictureWorker(const PictureWorker&) = delete;
    PictureWorker& operator=(const PictureWorker&) = delete;

    // Opens the item, drawing at `scale` of its size, and forgets any picture request. An item
    // opened in place of `before` (the same video rebuilt) takes over its decoders where they
    // stand (CompositionRenderer::takeOverDecoders).
    void open(std::uint64_t item, PlayerItem content, double scale, Renderer before = {});
    // Draws the moment at `time` once (rate 0), where a picture already shown within
    // `tolerance` of it does instead; or frame after frame from it in the rate's direction,
    // skipping frames at fast rates so that about as many a second are drawn as the video has (30
    // at least, 60 at most). Backward, frames are drawn forward a stretch at a time and a whole
    // stretch is handed on from its end, so that the stretch before it is drawn while it shows
    // (see BackwardStretches).
    void draw(std::uint64_t request, Renderer renderer, double time, float rate, double tolerance = 0);
    // Stops drawing after the picture in hand.
    void halt();

    // The playhead as the main thread last saw it; frames already behind it are not drawn.
    void setPlayhead(double seconds) { playhead_ = seconds; }
    // Run frames wait while this many drawn ones are not yet shown.
    static constexpr int kQueued = 3;
    // The main thread took a drawn frame off its queue (or dropped it).
    void taken();
    // The pictures drawn while the player rests for backward play from the moment showing.
    int readiedPictures() const { return readiedPictures_; }
    // When, on the clock, backward play of `request` expects the pictures of the stretch it is
    // drawing from its key picture: reckoned from what the frames before took to decode. None
    // while no such stretch is being drawn for it, or where the cost is not known yet.
    std::optional<double> picturesExpected(std::uint64_t request) const;

private:
    struct Opening {
        std::uint64_t item;
        PlayerItem content;
        double scale;
        Renderer before;
    };
    struct Drawing {
        std::uint64_t request;
        Renderer renderer;
        double time;
        float rate;
        double tolerance;
    };

    void loop(std::stop_token stop);
    void openNow(Opening opening);
    void drawNow(const Drawing& drawing, std::stop_token stop);
    void drawForward(const Drawing& drawing, std::int64_t from, std::int64_t stride, std::stop_token stop);
    void drawBackward(const Drawing& drawing, std::int64_t from, std::int64_t stride, std::stop_token stop);
    // Waits for room in the main thread's queue; false when the run is to stop.
    bool roomToHandOn(std::stop_token stop);
    // Waits until no more than `left` drawn frames are not yet shown; false when the run is to stop.
    bool shownDownTo(int left, std::stop_token stop);
    void handOn(const Drawing& drawing, std::int64_t k, std::shared_ptr<const graphics::PixelBuffer> picture);
    bool interrupted(std::stop_token stop);
    using Picture = std::shared_ptr<const graphics::PixelBuffer>;
    using Frames = std::vector<std::pair<std::int64_t, Picture>>;
    // Draws a stretch of backward play forward, handing each picture to `keep`; false when the
    // run is to stop.
    bool drawStretch(CompositionRenderer& renderer, const BackwardStretches::Stretch& stretch, std::stop_token stop,
                     const std::function<void(std::int64_t, Picture)>& keep);
    // After a still at frame k, draws the stretch backward play from k needs first from its
    // decoder while the player rests, where that stretch lies far from its key picture (see
    // Readied); stops at the next request.
    void readyGoingBack(const Renderer& renderer, std::int64_t k, std::stop_token stop);
    // Draws the readied pictures not yet drawn; false when the run is to stop. A run taking them
    // over (`playing`) draws none the playhead has passed.
    bool drawReadied(CompositionRenderer& renderer, std::stop_token stop, bool playing = false);
    // Whether backward play from rest shows, after the `kept` stretch of the moment a still's
    // decoder keeps whole, the pictures it kept sparsely before it: not where the stretch readied
    // at rest after that moment comes sooner. Where it shows them, the stretch being readied, where
    // it begins before them, is cut to its part before them, which follows them; else the run's
    // decoder sets out for the stretch after them.
    bool showsKeptSparsely(const Renderer& renderer, const BackwardStretches& plan,
                           const BackwardStretches::Stretch& kept, std::int64_t stride);
    // The readied stretch, as one of every `stride` frames through its last picture drawn up to
    // frame `before`, where it reaches from there to `before`: backward play from `before`, from
    // rest or at another speed while the stretch is drawn (J pressed again), goes on with it where
    // its decoder stands rather than reaching it again from its key picture.
    std::optional<BackwardStretches::Stretch> takeOverReadied(const Renderer& renderer, std::int64_t before,
                                                              std::int64_t stride);
    // The readied stretch as a stretch of that step ending at frame `last`, where it ends there.
    std::optional<BackwardStretches::Stretch> readiedEndingAt(const Renderer& renderer, std::int64_t last,
                                                              std::int64_t step) const;
    // The pictures of a stretch of backward play: drawn now, or readied at rest and finished now;
    // none when the run is to stop. `drawn` says what drawing took.
    std::optional<Frames> picturesOf(const Drawing& drawing, const BackwardStretches::Stretch& stretch,
                                     std::stop_token stop, BackwardStretches::Drawn& drawn);
    void forgetReadied();
    // Says when the pictures of `stretch` are expected, its decoder setting out at clock time
    // `from`, or that none is being drawn; learns what a stretch drawn took.
    void expect(const Drawing& drawing, const BackwardStretches::Stretch& stretch, double from);
    void expectNothing();
    void learn(const Drawing& drawing, const BackwardStretches::Stretch& stretch, BackwardStretches::Drawn drawn);
    // The frames a decoder reads from the key picture at or before frame k to reach k.
    std::int64_t readFor(const Renderer& renderer, std::int64_t k);
    // The seconds each frame of a still at frame k, drawn in `seconds`, took to reach from its key
    // picture (little where it was read on from a picture near it).
    double reachEach(const Renderer& renderer, std::int64_t k, double seconds);
    // The frames at which the renderer's key pictures show, read once for each renderer.
    const std::vector<std::int64_t>& keyFrames(const Renderer& renderer);
    // Whether backward play has passed frame k: it lies more than a frame after the playhead.
    bool passedGoingBack(const CompositionRenderer& renderer, std::int64_t k) const;
    // Hands on the pictures latest first, but for those the playhead has passed: the number
    // handed on, none when the run is to stop.
    std::optional<int> handOnAll(const Drawing& drawing, Frames pictures, std::stop_token stop);
    // Keeps a picture a run handed on within a bound: going forward forgetting the oldest,
    // going back those the playhead has passed, and beyond the bound the furthest back.
    void remember(const Drawing& drawing, std::int64_t k, std::shared_ptr<const graphics::PixelBuffer> picture);
    // The remembered pictures of the stretch that ends at frame `last`, in the video's order;
    // forgets them all.
    Frames recall(std::int64_t last, std::int64_t stretch);
    void forgetRecent();

    const Clock& clock_;
    std::shared_ptr<DecoderCache> decoders_;
    Opened opened_;
    Drawn drawn_;
    mutable std::mutex lock_;
    std::condition_variable_any wake_;
    std::optional<Opening> opening_;
    std::optional<Drawing> drawing_;
    bool halted_ = false;
    int queued_ = 0;
    std::atomic<double> playhead_ = 0;
    // The renderer opened last. Only the worker's thread uses it.
    std::weak_ptr<CompositionRenderer> lastOpened_;
    // The renderer and time of the picture drawn last, for draws within a tolerance.
    std::weak_ptr<CompositionRenderer> lastRenderer_;
    double lastTime_ = 0;
    // What the still drawn last took a frame to reach from its key picture: what reaching the
    // frames before it from there will take. Only the worker's thread uses it.
    double stillReachEach_ = 0;
    // What backward play's stretches take to draw, learnt first from the still. Only the worker's
    // thread uses it.
    StretchCosts costs_;
    // When the pictures of the stretch being drawn going back are expected, for which request.
    // Under lock_.
    struct Expected {
        std::uint64_t request;
        double at;
    };
    std::optional<Expected> expected_;
    // The pictures the present run handed on last, in the order handed on: a turn back from a
    // forward run shows them again at once, and backward play at another speed goes on with those
    // not yet shown, while the frames before them are drawn. Only the worker's thread uses them.
    std::deque<std::pair<std::int64_t, std::shared_ptr<const graphics::PixelBuffer>>> recent_;
    std::size_t recentBytes_ = 0;
    // The stretch before the moment a still's decoder keeps before the still, drawn while the
    // player rests where its pictures lie far from their key picture (the end of a long group just
    // before the key picture the still follows, or a place deep in a group): backward play from
    // the still reaches it within the moment kept, far too soon to decode it from its key picture.
    // Only the worker's thread uses it.
    struct Readied {
        std::weak_ptr<CompositionRenderer> renderer;
        BackwardStretches::Stretch stretch;
        // Drawn so far, oldest first, from the stretch's first frame on: every frame, and once a run
        // takes it over at another step, every `stretch.step` frames from the last drawn before.
        Frames pictures;
        // When its decoder began to read toward it, and what reaching and drawing it took since.
        double since = 0;
        BackwardStretches::Drawn drawn;
    };
    std::optional<Readied> readied_;
    std::atomic<int> readiedPictures_ = 0;
    // Stopped by every request, so that waiting for the readied pictures' decoder never holds
    // one up. Under lock_.
    std::stop_source resting_;
    // The key frames of the renderer backward play ran on last. Only the worker's thread uses them.
    std::weak_ptr<CompositionRenderer> keyed_;
    std::vector<std::int64_t> keyFrames_;
    std::jthread thread_;
};

}  // namespace tarvi

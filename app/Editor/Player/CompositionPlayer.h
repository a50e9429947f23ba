#pragma once

#include <QObject>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "app/Editor/Player/MediaPlayer.h"
#include "app/Editor/Player/PictureWorker.h"
#include "app/Editor/Player/SoundWorker.h"
#include "platform/sound/SoundOutput.h"
#include "platform/system/Clock.h"

namespace tarvi {

// The real platform player: opens items and draws their frames on worker threads through a
// CompositionRenderer, plays at any rate, and forward at normal speed and faster lets the sound
// lead: the playhead is the sound heard (faster than normal, sped up with its pitch kept), and
// pictures that fall behind it are dropped, never the sound. Backward the sound is silent and
// the clock paces the pictures, and where they fall behind it the
// playhead waits near the picture showing rather than running on without it. Either way a run
// moves from its first picture on, so that the time that picture takes to draw leaves no picture
// late. Main thread only.
class CompositionPlayer final : public MediaPlayer {
public:
    // Decoders come from the given cache, which the players of a window (and an export) may
    // share so that together they keep a bounded number open; none gives the player its own.
    CompositionPlayer(Clock& clock, std::unique_ptr<SoundOutput> sound, std::shared_ptr<DecoderCache> decoders = {});
    ~CompositionPlayer() override;

    ItemNumber replace(PlayerItem item) override;
    ItemNumber handOver(PlayerItem item) override;
    void clear() override;
    ItemNumber item() const override { return item_; }
    Readiness readiness() const override { return readiness_; }
    double currentTime() const override;
    float rate() const override { return rate_; }
    void setRate(float rate) override;
    void seek(double seconds, double tolerance) override;
    void redraw() override;
    void setAudioMix(std::optional<AudioMix> mix) override;
    void setVolume(float volume) override { sound_->setVolume(volume); }
    void setScale(double scale) override;
    void onReadiness(ReadinessHandler handler) override { readinessHandler_ = std::move(handler); }
    void onFrame(FrameHandler handler) override { frameHandler_ = std::move(handler); }

    // The composition time of the picture shown last.
    double shownTime() const { return shownTime_; }
    // Seconds of sound mixed ahead and not yet heard, while the sound leads.
    double bufferedSound();
    // Pictures drawn ahead and not yet shown, while playing.
    std::size_t bufferedFrames() const { return frames_.size(); }
    // Pictures drawn while paused for backward play from the moment showing.
    int readiedPictures() const { return pictureWorker_.readiedPictures(); }

    // How often pictures are put up and sound handed on while playing.
    static constexpr double kPumpInterval = 1.0 / 120.0;
    // The longest a run holds the playhead for its first picture.
    static constexpr double kFirstPictureWait = 5.0;
    // The slowest a run's clock goes to spread the pictures drawn over the wait for the next, as
    // a share of its rate.
    static constexpr double kSlowestPace = 0.01;

private:
    struct Drawn {
        std::uint64_t request;
        double time;
        std::shared_ptr<const graphics::PixelBuffer> picture;
    };

    void opened(ItemNumber item, PictureWorker::Renderer renderer);
    // Takes `item` as the current item, its sound mix with it.
    void take(PlayerItem item);
    // Goes on with the run on the item handed over, which has opened: its pictures follow the
    // last one of the item before still to show, and its sound what the output already has.
    void goOn();
    // Ends the pictures and sound of the present run or item; later stills are shown again.
    void endRun();
    // Has the sound worker mix what the present rate will play: while the sound leads, the sound
    // from `anchor_` at the rate; at rest the same at normal speed ahead of play (opening the
    // files takes a while on a busy machine, and play would wait for it); and nothing backward or
    // without a renderer.
    void readySound();
    void drawn(Drawn frame);
    void setReadiness(Readiness readiness);
    // Starts pictures (and, where the sound leads, sound) from `from` at the present rate.
    void begin(double from);
    // Goes on at the present rate from a run whose sound leads at another: the sound the device
    // already holds plays out, and the new rate's sound follows it at once, mixed from where that
    // ends, rather than the device being emptied and the run starting again from its first
    // picture (which left a gap in the sound). The pictures follow the time heard.
    void changeSpeed();
    // The item time the sound `heard` seconds into the output's run plays.
    double soundTimeAt(double heard) const;
    void pump();
    // Sets the run going from `anchor_` now: its clock, and its sound when the sound leads.
    void startClock();
    // The run's clock time at clock reading `now`, where the sound does not lead.
    double clockTime(double now) const;
    // `time` held to within the furthest the playhead may run ahead of the run's picture showing,
    // or moved on to the next picture drawn where that lies further still.
    double heldToPicture(double time) const;
    // Has the run's clock wait where it stands held, so that it goes on from there once the
    // pictures catch up rather than leaping to where the clock ran meanwhile.
    void holdClock();
    // Slows the run's clock where the pictures drawn would all have shown well before the next
    // are expected, so that they spread over the wait rather than show at pace and then stand.
    void paceToPictures();
    // Hands the output the sound mixed, up to the item's end and no further; once all of it up to
    // there is written, tells the output that the run's sound is all there, so that what it holds
    // plays out to the end however little that is.
    void feedSound();
    // The sample frames of the present mix from where it starts to the item's end.
    std::uint64_t mixFramesToEnd() const;
    void show(double time, const std::shared_ptr<const graphics::PixelBuffer>& picture);
    double clamped(double seconds) const;
    bool soundLeads() const;

    Clock& clock_;
    std::unique_ptr<SoundOutput> sound_;
    ReadinessHandler readinessHandler_;
    FrameHandler frameHandler_;

    ItemNumber next_ = 1;
    ItemNumber item_ = 0;
    std::optional<PlayerItem> content_;
    Readiness readiness_ = Readiness::empty;
    // Whether the current item is handed over (from another, or from itself at the size before)
    // and still opening: the item before plays on (its renderer in `renderer_`), and nothing is
    // drawn with it any more.
    bool handingOver_ = false;
    PictureWorker::Renderer renderer_;
    std::shared_ptr<const AudioMix> mix_;
    double scale_ = 1;
    float rate_ = 0;

    // The position: paused at `anchor_`; playing from `anchor_` at clock time `anchorClock_`,
    // where the sound does not lead at `pace_` times the rate (see paceToPictures).
    double anchor_ = 0;
    double anchorClock_ = 0;
    double pace_ = 1;
    // Whether a run still waits at `anchor_` for its first picture: its clock, or its sound,
    // starts with that picture, so that no picture drawn before it is already late.
    bool awaitingFirstPicture_ = false;
    // The time of the run's picture showing, once one shows: where the run stops.
    std::optional<double> runShown_;
    // Where the output's run lies in the item while the sound leads: from `heard` seconds into it
    // on, the item from `from` at `rate`. A change of speed adds one for the sound that follows
    // what the device holds; those the time heard has passed are dropped.
    struct SoundStretch {
        double heard;
        double from;
        double rate;
    };
    std::vector<SoundStretch> soundStretches_;
    // Numbers the picture requests; stills from `stillsFrom_` on belong to the present pause.
    std::uint64_t request_ = 0;
    std::uint64_t stillsFrom_ = 0;
    std::deque<Drawn> frames_;
    double shownTime_ = 0;
    Clock::Timer pumpTimer_;
    std::optional<std::vector<float>> pendingSound_;
    std::size_t pendingOffset_ = 0;
    // The sound the worker mixes for the run while the sound leads: the item from `from` at `rate`,
    // of which `written` sample frames went to the output; `finished` once all of it up to the
    // item's end did and the output was told.
    struct Mixing {
        double from = 0;
        double rate = 1;
        std::uint64_t written = 0;
        bool finished = false;
    };
    Mixing mixing_;

    // Delivers the workers' reports on the main thread; declared before them, so that they are
    // stopped first and nothing arrives for a player that is gone.
    QObject mainThread_;
    SoundWorker soundWorker_;
    PictureWorker pictureWorker_;
};

}  // namespace tarvi

#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

#include "app/Editor/Player/MediaPlayer.h"
#include "core/Format/Source.h"
#include "core/Format/TimeRange.h"
#include "core/Render/Plan.h"
#include "core/Render/PlanBox.h"
#include "core/Render/VideoComposition.h"
#include "platform/system/Clock.h"
#include "platform/system/Uuid.h"

namespace tarvi {

// The rules of one preview player, free of any toolkit: the playhead held inside its span, the
// transport (play, shuttle, step, play a stretch once), skimming and scrubbing, and the periodic
// report that stops play at a set end or at the span's ends. It drives a MediaPlayer and tells
// its owner which observable field took a different value. Main thread only.
class PlaybackCore {
public:
    enum class Field { time, span, rate, frameRate, source };

    // How often the position is reported while playing, in seconds.
    static constexpr double kReportInterval = 1.0 / 30.0;
    // How long an item may take to open before the load gives up seeking it.
    static constexpr double kReadyWait = 5.0;

    // The player and the clock must outlive the core.
    PlaybackCore(MediaPlayer& player, Clock& clock, std::function<void(Field)> changed);
    ~PlaybackCore();
    PlaybackCore(const PlaybackCore&) = delete;
    PlaybackCore& operator=(const PlaybackCore&) = delete;

    double time() const { return time_; }
    TimeRange span() const { return span_; }
    float rate() const { return rate_; }
    double frameRate() const { return frameRate_; }
    const std::optional<Uuid>& source() const { return source_; }
    const std::shared_ptr<PlanBox>& box() const { return box_; }

    // A built video over 0 … its duration, opened with the playhead at `at`.
    void load(VideoComposition composition, double at);
    // The video loaded, rebuilt after an edit, at `at`: while it plays, play goes on through the
    // change, the picture before showing until the rebuilt one has its own where play has got
    // to, so that it neither stands nor steps back; otherwise as load().
    void reload(VideoComposition composition, double at);
    // A footage file held to the clip's range; the same source again only moves the range.
    void load(const Source& source, TimeRange clip, double at);
    void unload();
    // A new render plan for the loaded video; a paused picture is drawn again with it.
    void refresh(Plan plan);
    // A new sound mix and plan for the loaded video, when the composition has the same tracks
    // and length, a paused picture drawn again with the plan; false, changing nothing, when it
    // does not fit.
    bool remix(const VideoComposition& composition);

    void seek(double to);
    void play(double from, double to);
    // Without an item (a video without cuts) there is nothing to play: the transport keys do
    // nothing.
    void playPause();
    // The stop key and closing windows: pauses and shows the rate as 0.
    void pause();
    void shuttle(bool forward);
    void step(double seconds);
    void skim(double to);
    void endSkim();
    void beginScrub();
    void endScrub();
    // The periodic report of the player's position.
    void tick(double reported);

private:
    // What remix() compares: the loaded video's track ids in order and its length in ticks.
    struct Layout {
        std::vector<int> tracks;
        Ticks duration = 0;
        bool operator==(const Layout&) const = default;
    };
    static Layout layoutOf(const Composition& composition);
    // Takes the video's plan box, frame rate and layout; its span, when its length can form one.
    bool takeVideo(const VideoComposition& composition);

    void install(PlayerItem item, TimeRange span, double at);
    void itemReadiness(MediaPlayer::ItemNumber item, Readiness readiness);
    void report();
    void endPendingSkim();
    void play();
    // Pauses the player where it is.
    void stopPlayer();
    void readRate();
    // The start of the frame of the loaded video showing at `t`, where a paused playhead stands:
    // what the paused picture shows is then what that frame exports. A footage file keeps `t`.
    double frameStart(double t) const;

    // Stores the value, telling the owner only when it differs from the field's.
    template <typename Value>
    void assign(Field which, Value& field, std::type_identity_t<Value> value);

    MediaPlayer& player_;
    Clock& clock_;
    std::function<void(Field)> changed_;

    double time_ = 0;
    TimeRange span_;
    float rate_ = 0;
    double frameRate_ = 30;
    std::shared_ptr<PlanBox> box_;
    std::optional<Uuid> source_;
    bool wasPlaying_ = false;
    std::optional<double> stopAt_;
    std::optional<double> beforeSkim_;
    double skimmed_ = 0;

    // The loaded video's layout; absent for a footage file or no item.
    std::optional<Layout> layout_;
    // The item whose opening is awaited, with where to seek it and whether to play it then.
    MediaPlayer::ItemNumber awaited_ = 0;
    double awaitedTime_ = 0;
    bool resumeAwaited_ = false;
    Clock::Timer readyDeadline_;
    Clock::Timer nextReport_;
};

}  // namespace tarvi

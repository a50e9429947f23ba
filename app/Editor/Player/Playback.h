#pragma once

#include <QImage>
#include <QObject>
#include <memory>
#include <optional>

#include "app/Editor/Player/MediaPlayer.h"
#include "app/Editor/Player/PlaybackCore.h"
#include "app/Editor/PreviewVolume.h"
#include "platform/system/Clock.h"

namespace tarvi {

// One preview player: the playhead, the stretch it is held in, the rate, the frame rate and the
// loaded source, each with a signal sent only when its value changes, and the transport that
// keys, viewers and the timeline call. The picture shown comes with frameChanged(). Main thread
// only.
class Playback : public QObject {
    Q_OBJECT

public:
    // The player follows the shared volume from now on; the clock must outlive the Playback.
    Playback(std::shared_ptr<MediaPlayer> player, Clock& clock, PreviewVolume& volume, QObject* parent = nullptr);
    ~Playback() override;

    MediaPlayer& player() { return *player_; }

    double time() const { return core_.time(); }
    TimeRange span() const { return core_.span(); }
    float rate() const { return core_.rate(); }
    double frameRate() const { return core_.frameRate(); }
    const std::optional<Uuid>& source() const { return core_.source(); }
    const std::shared_ptr<PlanBox>& box() const { return core_.box(); }
    // The picture shown last, sharing the player's pixels; null before the first and once unloaded.
    const QImage& frame() const { return frame_; }
    // Draws pictures at this part of the video's size (the viewer's size over the video's),
    // never above the video's own size.
    void setPreviewScale(double scale);

    void load(VideoComposition composition, double at) { core_.load(std::move(composition), at); }
    void reload(VideoComposition composition, double at) { core_.reload(std::move(composition), at); }
    void load(const Source& source, TimeRange clip, double at) { core_.load(source, clip, at); }
    // Empties the player; the picture goes with the item, so that views show no picture at all
    // rather than the last one of what was loaded.
    void unload();
    void refresh(Plan plan) { core_.refresh(std::move(plan)); }
    bool remix(const VideoComposition& composition) { return core_.remix(composition); }

    void seek(double to) { core_.seek(to); }
    void play(double from, double to) { core_.play(from, to); }
    void playPause() { core_.playPause(); }
    void pause() { core_.pause(); }
    void shuttle(bool forward) { core_.shuttle(forward); }
    void step(double seconds) { core_.step(seconds); }
    void skim(double to) { core_.skim(to); }
    void endSkim() { core_.endSkim(); }
    void beginScrub() { core_.beginScrub(); }
    void endScrub() { core_.endScrub(); }
    void tick(double reported) { core_.tick(reported); }

signals:
    void timeChanged();
    void spanChanged();
    void rateChanged();
    void frameRateChanged();
    void sourceChanged();
    void frameChanged();

private:
    void changed(PlaybackCore::Field field);

    std::shared_ptr<MediaPlayer> player_;
    PlaybackCore core_;
    QImage frame_;
};

}  // namespace tarvi

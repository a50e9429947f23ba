#pragma once

#include <optional>
#include <vector>

#include "app/Editor/Player/MediaPlayer.h"
#include "platform/system/Clock.h"

namespace tarvi {

// A scripted platform player for tests of the players, the editor and the views. Items stay
// loading until the test makes them ready or failed; once ready, the position moves with the
// clock at the rate, held to 0 … the item's length. Every call is counted.
class FakeMediaPlayer final : public MediaPlayer {
public:
    struct Seek {
        double time = 0;
        double tolerance = 0;
        bool operator==(const Seek&) const = default;
    };

    explicit FakeMediaPlayer(const Clock& clock) : clock_(clock) {}

    // Scripting.
    void becomeReady() { settle(Readiness::ready); }
    void fail() { settle(Readiness::failed); }
    // Makes items ready as soon as they are put in.
    void setReadyAtOnce(bool atOnce) { readyAtOnce_ = atOnce; }
    // The length of a footage file put in, which the fake cannot read.
    void setFileLength(double seconds) { fileLength_ = seconds; }
    // Moves the position as the platform might on its own.
    void setPosition(double seconds);
    // Hands the views a picture, as the platform does when it shows one.
    void show(std::shared_ptr<const graphics::PixelBuffer> frame);

    // What was asked.
    std::vector<PlayerItem> loads;
    std::vector<Seek> seeks;
    int redraws = 0;
    std::vector<std::optional<AudioMix>> mixes;
    std::vector<float> volumes;
    std::vector<double> scales;
    int clears = 0;

    ItemNumber replace(PlayerItem item) override;
    // Plays on from where it is, the new item ready at once, as a platform player whose item
    // opens at once would.
    ItemNumber handOver(PlayerItem item) override;
    void clear() override;
    ItemNumber item() const override { return item_; }
    Readiness readiness() const override { return readiness_; }
    double currentTime() const override;
    float rate() const override { return rate_; }
    void setRate(float rate) override;
    void seek(double seconds, double tolerance) override;
    void redraw() override { ++redraws; }
    void setAudioMix(std::optional<AudioMix> mix) override { mixes.push_back(std::move(mix)); }
    void setVolume(float volume) override { volumes.push_back(volume); }
    void setScale(double scale) override { scales.push_back(scale); }
    void onReadiness(ReadinessHandler handler) override { readinessHandler_ = std::move(handler); }
    void onFrame(FrameHandler handler) override { frameHandler_ = std::move(handler); }

private:
    void settle(Readiness readiness);
    double length() const;

    const Clock& clock_;
    bool readyAtOnce_ = false;
    double fileLength_ = 60;
    ItemNumber next_ = 1;
    ItemNumber item_ = 0;
    Readiness readiness_ = Readiness::empty;
    float rate_ = 0;
    // The position at `anchorTime_` on the clock, from which play moves on.
    double anchor_ = 0;
    double anchorTime_ = 0;
    ReadinessHandler readinessHandler_;
    FrameHandler frameHandler_;
};

}  // namespace tarvi

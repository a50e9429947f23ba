/*
 * Reads the level and mute from a store once, at construction, and serves them from memory
 * afterwards. Both setters end in changed(), which writes the pair back and pushes one computed
 * gain to the players still alive. PreferencesStore is the adapter that maps the pair to two
 * preference keys; the volume itself sees just the Store interface.
 */
#include "app/Editor/PreviewVolume.h"

#include "app/Editor/Preferences.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace tarvi {

namespace {

class PreferencesStore final : public PreviewVolume::Store {
public:
    explicit PreferencesStore(Preferences& preferences) : preferences_(preferences) {}

    std::optional<double> level() const override { return preferences_.number(PreviewVolume::kLevelKey); }
    std::optional<bool> muted() const override { return preferences_.boolean(PreviewVolume::kMutedKey); }
    void write(double level, bool muted) override {
        // The defaults hold only finite numbers; a level that is none is left out, which reads
        // back as the standard level.
        if (std::isfinite(level))
            preferences_.set(PreviewVolume::kLevelKey, level);
        else
            preferences_.remove(PreviewVolume::kLevelKey);
        preferences_.set(PreviewVolume::kMutedKey, muted);
    }

private:
    Preferences& preferences_;
};

}  // namespace

std::unique_ptr<PreviewVolume::Store> PreviewVolume::storeIn(Preferences& preferences) {
    return std::make_unique<PreferencesStore>(preferences);
}

PreviewVolume::PreviewVolume(std::unique_ptr<Store> store, QObject* parent)
    : QObject(parent), store_(std::move(store)) {
    const auto stored = store_->level();
    // NaN falls back to 1.0, but an out-of-range number is kept as read: a stored 1.5 stays 1.5 in
    // level(), while gain() clamps it to 1.
    level_ = stored && !std::isnan(*stored) ? *stored : 1.0;
    muted_ = store_->muted().value_or(false);
}

PreviewVolume& PreviewVolume::shared() {
    static PreviewVolume volume(storeIn(Preferences::shared()));
    return volume;
}

void PreviewVolume::setLevel(double level) {
    const bool different = level != level_;
    level_ = level;
    // Signalled after level_ is set but before changed() runs, so a directly connected slot that
    // reads gain() gets the new value although the players do not have it yet.
    if (different) emit levelChanged();
    changed();
}

void PreviewVolume::setMuted(bool muted) {
    const bool different = muted != muted_;
    muted_ = muted;
    if (different) emit mutedChanged();
    changed();
}

void PreviewVolume::follow(std::weak_ptr<MediaPlayer> player) {
    // A pointer that has already expired is still added below; the next changed() sweeps it out.
    if (const auto alive = player.lock()) alive->setVolume(gain());
    players_.push_back(std::move(player));
}

float PreviewVolume::gain() const {
    if (muted_) return 0;
    // A level beyond 0 … 1 from a hand-edited file must neither amplify nor invert the sound.
    if (!std::isfinite(level_)) return 1;
    return static_cast<float>(std::clamp(level_, 0.0, 1.0));
}

std::string_view PreviewVolume::symbol() const {
    if (muted_ || level_ == 0) return "speaker.slash.fill";
    // The bounds belong to the upper step: 0.33 shows one wave, 0.34 two and 0.67 three. NaN fails
    // each comparison and ends at three waves, in line with the gain of 1 it gets.
    if (level_ < 0.34) return "speaker.wave.1.fill";
    if (level_ < 0.67) return "speaker.wave.2.fill";
    return "speaker.wave.3.fill";
}

void PreviewVolume::changed() {
    store_->write(level_, muted_);
    std::erase_if(players_, [](const auto& player) { return player.expired(); });
    const float volume = gain();
    for (const auto& player : players_)
        if (const auto alive = player.lock()) alive->setVolume(volume);
}

}  // namespace tarvi

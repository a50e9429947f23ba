#pragma once

#include <QObject>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "app/Editor/Player/MediaPlayer.h"

namespace tarvi {

class Preferences;

// The one preview level and mute of the process, kept in the user defaults between launches and
// applied to every preview player that follows it. Export never hears it. Main thread only.
class PreviewVolume : public QObject {
    Q_OBJECT

public:
    static constexpr std::string_view kLevelKey = "previewVolume";
    static constexpr std::string_view kMutedKey = "previewMuted";

    // Where the level and mute are remembered.
    class Store {
    public:
        virtual ~Store() = default;
        virtual std::optional<double> level() const = 0;
        virtual std::optional<bool> muted() const = 0;
        virtual void write(double level, bool muted) = 0;
    };
    // The store in the application's user defaults.
    static std::unique_ptr<Store> storeIn(Preferences& preferences);

    // Reads the level (1.0 when missing or not a number) and the mute (false when missing);
    // applies and writes nothing.
    explicit PreviewVolume(std::unique_ptr<Store> store, QObject* parent = nullptr);
    // The process's instance over the standard user defaults, made on first use.
    static PreviewVolume& shared();

    double level() const { return level_; }
    bool muted() const { return muted_; }
    // Each assignment writes both values and applies them to every player, equal or not;
    // only a different value is signalled.
    void setLevel(double level);
    void setMuted(bool muted);

    // Adds the player and gives it its volume at once. The volume never keeps a player alive.
    void follow(std::weak_ptr<MediaPlayer> player);
    // What a player hears: 0 when muted, else the level held to 0 … 1 (1 when it is no number).
    float gain() const;
    // The speaker symbol for the volume control.
    std::string_view symbol() const;

signals:
    void levelChanged();
    void mutedChanged();

private:
    void changed();

    std::unique_ptr<Store> store_;
    double level_;
    bool muted_;
    std::vector<std::weak_ptr<MediaPlayer>> players_;
};

}  // namespace tarvi

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "app/Editor/Player/PlayerItem.h"
#include "platform/graphics/PixelBuffer.h"
#include "platform/media/AudioMix.h"

namespace tarvi {

// How far the current item of a player has come.
enum class Readiness { empty, loading, ready, failed };

// The platform player under a preview: it opens one item at a time, plays it at a rate, seeks
// it and shows its frames and sound. Every call and every callback happens on the main thread;
// an implementation does its slow work elsewhere and reports back there.
class MediaPlayer {
public:
    // Numbers the items put in, from 1; 0 stands for no item.
    using ItemNumber = std::uint64_t;
    // A picture to show, shared with the player, which never changes it afterwards.
    using FrameHandler = std::function<void(std::shared_ptr<const graphics::PixelBuffer>)>;
    using ReadinessHandler = std::function<void(ItemNumber, Readiness)>;

    virtual ~MediaPlayer() = default;

    // Makes `item` the current item and starts opening it, keeping the rate. Answers its number.
    virtual ItemNumber replace(PlayerItem item) = 0;
    // Makes `item`, the item playing rebuilt (its times the same), the current item without a
    // pause: the item before goes on showing, and its time on moving, until the new one has a
    // picture where play has got to, which then follows the last picture of the one before.
    // The readiness stays `ready` meanwhile, and is told again (or told `failed`) once the new
    // item has opened. An item that is not playing is replaced as replace() does. Answers its
    // number.
    virtual ItemNumber handOver(PlayerItem item) = 0;
    // Leaves the player without an item.
    virtual void clear() = 0;
    // The current item's number, 0 for none.
    virtual ItemNumber item() const = 0;
    virtual Readiness readiness() const = 0;

    // The time of the picture shown, in seconds of the item, or where a pending seek goes.
    virtual double currentTime() const = 0;
    // The rate asked for: 0 paused, negative backward. An item not yet ready plays once it is.
    virtual float rate() const = 0;
    virtual void setRate(float rate) = 0;
    // Moves to `seconds`, landing within `tolerance` of it (0: exactly); a newer seek replaces
    // one still pending.
    virtual void seek(double seconds, double tolerance) = 0;

    // Draws the shown moment again, for a paused item whose render plan changed.
    virtual void redraw() = 0;
    // The sound mix heard from now on.
    virtual void setAudioMix(std::optional<AudioMix> mix) = 0;
    // The loudness of the sound, 0 silent to 1 as recorded.
    virtual void setVolume(float volume) = 0;
    // The size pictures are drawn at as a part of the video's size, 0 < scale ≤ 1.
    virtual void setScale(double scale) = 0;

    // Told when the current item's readiness changes.
    virtual void onReadiness(ReadinessHandler handler) = 0;
    // Told of every picture shown.
    virtual void onFrame(FrameHandler handler) = 0;
};

}  // namespace tarvi

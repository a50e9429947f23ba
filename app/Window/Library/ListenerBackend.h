#pragma once

#include <memory>

#include "platform/system/Files.h"

namespace tarvi {

// What the sound preview asks of the platform: open a file, play it from a point at a volume,
// tell where it is and whether it still plays, and stop (by letting the preview go). Main thread
// only.
class ListenerBackend {
public:
    class Preview {
    public:
        // Stops the sound.
        virtual ~Preview() = default;
        // Keeps the sound coming; called on every tick before the questions below.
        virtual void feed() = 0;
        virtual bool playing() const = 0;
        // Seconds from the start of the file.
        virtual double time() const = 0;
    };

    virtual ~ListenerBackend() = default;
    // The file playing from `from` seconds at `volume` (0…1); none when it cannot be opened as sound.
    virtual std::unique_ptr<Preview> play(const Path& file, double from, float volume) = 0;
};

}  // namespace tarvi

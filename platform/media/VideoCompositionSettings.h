#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/graphics/Image.h"
#include "platform/graphics/PixelBuffer.h"
#include "platform/media/Asset.h"
#include "platform/media/MediaTime.h"

namespace tarvi {

// What a compositor is told about one stretch of a composition. Callers derive their own
// instructions from it to carry what their compositor needs.
struct CompositionInstruction {
    TickRange timeRange;
    // The picture tracks whose frames the compositor wants for this stretch.
    std::vector<int> requiredSourceTrackIds;

    CompositionInstruction(TickRange timeRange, std::vector<int> requiredSourceTrackIds)
        : timeRange(timeRange), requiredSourceTrackIds(std::move(requiredSourceTrackIds)) {}
    virtual ~CompositionInstruction() = default;
};

// One frame asked of a compositor.
class FrameRequest {
public:
    using SourceFrames = std::function<std::optional<graphics::Image>(int track)>;

    FrameRequest(const CompositionInstruction* instruction, double compositionTime, PixelSize renderSize,
                 SourceFrames sources)
        : instruction_(instruction), compositionTime_(compositionTime), renderSize_(renderSize),
          sources_(std::move(sources)) {}

    // Null when no instruction covers the frame's time.
    const CompositionInstruction* instruction() const { return instruction_; }
    double compositionTime() const { return compositionTime_; }
    PixelSize renderSize() const { return renderSize_; }
    // The picture of a required track at this moment, as the file stores it (not turned
    // upright), with its extent at (0, 0); nothing when the track holds no picture here.
    std::optional<graphics::Image> sourceFrame(int track) const { return sources_(track); }

private:
    const CompositionInstruction* instruction_;
    double compositionTime_;
    PixelSize renderSize_;
    SourceFrames sources_;
};

// One output frame as a picture whose extent is the frame (0, 0, width, height of renderSize);
// the renderer turns it into pixels, whole or a band of rows at a time, on its drawing threads.
// Throws (a UserError) when the frame cannot be drawn. Called on several threads at once.
using CompositorFunction = std::function<graphics::Image(const FrameRequest&)>;

// Frames last `value` / `timescale` seconds.
struct FrameDuration {
    std::int64_t value = 1;
    std::int32_t timescale = 30;

    double seconds() const { return static_cast<double>(value) / timescale; }
    double rate() const { return static_cast<double>(timescale) / static_cast<double>(value); }
};

// How the pictures of a composition become frames: the instructions in time order, the frame
// duration, the output size and the compositor that draws every frame.
struct VideoCompositionSettings {
    std::vector<std::shared_ptr<const CompositionInstruction>> instructions;
    FrameDuration frameDuration;
    PixelSize renderSize;
    CompositorFunction compositor;

    // The instruction whose range holds t, if any.
    const CompositionInstruction* instructionAt(Ticks t) const;
};

}  // namespace tarvi

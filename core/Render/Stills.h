#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/Format/CaptionStyle.h"
#include "core/Format/Project.h"
#include "core/Format/Video.h"
#include "core/Render/CaptionCache.h"
#include "core/Render/Plan.h"
#include "platform/graphics/Image.h"
#include "platform/system/Bytes.h"
#include "platform/system/Files.h"

// Single finished frames outside the player, read straight from the footage at the exact moment
// and drawn by the frame renderer, so a still is the picture playback and export show.
namespace tarvi::Stills {

// The frame of the video at video time t. Without a plan one is built. Throws MediaError when a
// readable source's picture cannot be had; a missing source or a moment in no cut is drawn
// without footage.
graphics::Image frame(const Video& video, const Project& project, const std::set<Uuid>& missing,
                      const std::string& fonts, const std::optional<Path>& package, double t, const Plan* plan,
                      CaptionCache& captions);

// One frame at t per caption style, in order, from one read of the footage.
std::vector<graphics::Image> styled(const Video& video, const Project& project, const std::set<Uuid>& missing,
                                    const std::string& fonts, const std::optional<Path>& package, double t,
                                    const std::vector<CaptionStyle>& styles);

// A sample caption of the text in the style, alone, as drawn on a 1080-pixel-wide frame.
std::optional<graphics::Image> caption(const std::string& text, const CaptionStyle& style, const std::string& fonts);

// The picture as JPEG at a quality of 0…1, in sRGB; nothing when it cannot be encoded.
std::optional<Bytes> jpeg(const graphics::Image& image, double quality);

}  // namespace tarvi::Stills

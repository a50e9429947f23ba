#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/Format/CaptionStyle.h"
#include "core/Format/Framing.h"
#include "core/Format/Project.h"
#include "core/Format/Video.h"
#include "core/Playbooks/PlacedOverlay.h"
#include "core/Render/CaptionCue.h"
#include "core/Render/PlacedShot.h"
#include "platform/graphics/Rect.h"
#include "platform/system/Files.h"

namespace tarvi {

// The output frame size in pixels of an aspect.
graphics::Size frameSize(Video::Aspect aspect);

// The book of a playbook by its id and version, or null when none is found; the pointer need only
// stay valid until the next call.
using BookFinder = std::function<const Book*(const std::string& id, std::int64_t version)>;

// The look's overlays that land on a cut and whose playbook `find` gives, in the look's order: each
// from its video time to that time + its length (at least 0.1 s), held to the video's end. What a
// plan lays over its video, for callers that resolve playbooks their own way.
std::vector<PlacedOverlay> placeOverlays(const Video& video, const BookFinder& find);

// Everything needed to draw any frame of one video, worked out once from the project so that
// drawing a frame is only lookups. Times are video seconds. A plain value: once built it is only
// read, from any number of threads.
struct Plan {
    graphics::Size frame;
    // Sorted by start.
    std::vector<PlacedShot> shots;
    // The shown (not hidden) cues, in cue order; none while the look's captions are off.
    std::vector<CaptionCue> cues;
    // The video's effective caption style, whether or not captions are on.
    CaptionStyle style;
    // The caption fonts setting, passed on to caption drawing.
    std::string fonts;
    // Per source id (the first source of an id wins).
    std::map<Uuid, Framing> framings;
    std::map<Uuid, Path> sources;
    // The project package, against which playbook media paths beginning with "media/" resolve.
    std::optional<Path> project;
    // Per preset id, the preset resolved over its bases.
    std::map<std::string, CaptionStyle> presets;
    // The look's overlays that land on a cut and whose playbook is found, in the look's order.
    std::vector<PlacedOverlay> overlays;
    // Per playbook id named by a shot, the book the first such shot finds.
    std::map<std::string, Book> layouts;
    // One placed playbook per cut a playbook makes, in cut order.
    std::vector<PlacedOverlay> generated;

    Plan() = default;
    // Never fails: what cannot be resolved (an overlay on no cut, a missing playbook) is left out.
    Plan(const Video& video, const Project& project, std::string fonts, const std::optional<Path>& package);

    // Whether the parts of two projects that a plan reads besides its video (sources, caption
    // styles, transcripts) are equal, so that one video gives the same plan in both.
    static bool readsAlike(const Project& a, const Project& b);

    // The shot in force at t: the last one starting by t (within half a millisecond), the first
    // one before every start; none only without shots.
    const PlacedShot* shot(double t) const;
    // The playbook-made piece under t.
    // (The field of the same name holds them all.)
    const PlacedOverlay* generatedAt(double t) const;
    // The caption shown at t; of overlapping cues the earlier in the list.
    const CaptionCue* cue(double t) const;

    // The parameter values a layout playbook is drawn with for a shot: the book's defaults, its
    // "split" (when declared) from the shot or the framing, then the shot's own values.
    static PlaybookValues values(const Shot& shot, const Book& book, const Framing& framing);
};

}  // namespace tarvi

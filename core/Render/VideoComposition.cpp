/*
 * Assembles what is needed to play or export a video: a composition of source spans, one drawing
 * instruction per cut, the frame size and rate, and the audio mix. Each usable source gets at most
 * one picture and one sound track, shared by all its cuts, and the cuts are then laid end to end
 * on them. The plan sits in a box that every instruction shares. The sound mix comes last, as it
 * needs the footage's track ids and adds tracks of its own.
 */
#include "core/Render/VideoComposition.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "core/Render/Compositor.h"
#include "core/Render/CutInstruction.h"
#include "core/Render/SoundMix.h"
#include "platform/media/Asset.h"

namespace tarvi {

namespace {

// A source's tracks in the composition being built.
struct SourceTracks {
    Path file;
    std::optional<int> picture;
    std::optional<int> sound;
    // Stays 1 for a source without a picture.
    int upright = 1;
};

// The sources the cuts name, each once, in the order they first appear.
std::vector<Uuid> sourcesOf(const Video& video) {
    // The order of first appearance is kept because tracks are added in it; a sorted set would
    // order them by id instead.
    std::vector<Uuid> ids;
    for (const auto& cut : video.cuts)
        if (std::find(ids.begin(), ids.end(), cut.source) == ids.end()) ids.push_back(cut.source);
    return ids;
}

// A frame rate as a whole number of frames a second, at least 1.
std::int32_t wholeRate(double rate) {
    // A rate of 29.97 becomes 30; one that is not finite or is below 1 becomes 1, so the frame
    // duration never has a zero divisor.
    if (!std::isfinite(rate) || rate < 1) return 1;
    return static_cast<std::int32_t>(std::min(std::round(rate), 1000.0));
}

}  // namespace

int VideoComposition::orientation(Transform t) {
    // One quarter turn from transformOf gives 6, two give 3 and three give 8; any matrix other
    // than these gives 1.
    if (t.a == 0 && t.b == 1 && t.c == -1 && t.d == 0) return 6;
    if (t.a == 0 && t.b == -1 && t.c == 1 && t.d == 0) return 8;
    if (t.a == -1 && t.b == 0 && t.c == 0 && t.d == -1) return 3;
    return 1;
}

VideoComposition::Transform VideoComposition::transformOf(Orientation orientation) {
    static constexpr Transform turns[4] = {{1, 0, 0, 1}, {0, 1, -1, 0}, {-1, 0, 0, -1}, {0, -1, 1, 0}};
    // Adding 4 before the second remainder brings negative turns into 0…3, since the remainder of
    // a negative number is negative or zero in C++: -1 becomes 3, and 5 becomes 1.
    Transform transform = turns[((orientation.quarterTurns % 4) + 4) % 4];
    if (orientation.mirrored) {
        // The mirror across the vertical axis comes first: x changes sign.
        transform.a = -transform.a;
        transform.b = -transform.b;
    }
    return transform;
}

VideoComposition VideoComposition::make(const Video& video, const Project& project, const std::set<Uuid>& missing,
                                        const std::string& fonts, const std::optional<Path>& package,
                                        std::optional<double> frameRate) {
    VideoComposition made;
    made.box = std::make_shared<PlanBox>(Plan(video, project, fonts, package));

    std::map<Uuid, SourceTracks> tracks;
    std::vector<int> soundTracks;
    for (const auto& id : sourcesOf(video)) {
        if (missing.contains(id)) continue;
        const Source* source = project.source(id);
        if (source == nullptr) continue;
        // A failure to load is not caught here and ends the whole build, unlike in sourceRate,
        // where that source is passed over.
        const Asset asset = Asset::load(source->path);
        SourceTracks entry{.file = source->path, .picture = {}, .sound = {}, .upright = 1};
        if (asset.video) {
            entry.upright = orientation(transformOf(asset.video->orientation));
            entry.picture = made.asset.addTrack(TrackKind::picture);
        }
        if (asset.sound) {
            entry.sound = made.asset.addTrack(TrackKind::sound);
            soundTracks.push_back(*entry.sound);
        }
        tracks.emplace(id, entry);
    }

    // The running position on the video, in ticks. Cuts of 2–5 s and 10–11 s start at 0 and 3 s
    // and leave it at 4 s.
    Ticks at = 0;
    for (const auto& cut : video.cuts) {
        const Ticks start = ticksOf(cut.start);
        // A cut whose end lies before its start counts as empty, so the position never moves
        // backwards.
        const Ticks length = std::max<Ticks>(0, ticksOf(cut.end - cut.start));
        const auto found = tracks.find(cut.source);
        const SourceTracks* entry = found == tracks.end() ? nullptr : &found->second;
        if (entry != nullptr && entry->picture) made.asset.insert(*entry->picture, entry->file, start, length, at);
        // A source with sound but no picture has its sound placed at the cut like any other; the
        // sound span itself carries the timeline over the cut.
        if (entry != nullptr && entry->sound) made.asset.insert(*entry->sound, entry->file, start, length, at);
        // Without footage to insert, an empty span holds the cut's place, so that later cuts keep
        // their times.
        if (entry == nullptr || (!entry->picture && !entry->sound)) made.asset.insertEmpty(at, length);
        const bool hasPicture = entry != nullptr && entry->picture.has_value();
        // Every cut gets an instruction, even one without a picture, so the instructions cover the
        // timeline without gaps.
        made.video.instructions.push_back(std::make_shared<CutInstruction>(
            TickRange{at, length}, made.box, hasPicture ? std::optional(cut.source) : std::nullopt,
            hasPicture ? entry->picture : std::nullopt, entry != nullptr ? entry->upright : 1));
        at += length;
    }

    // A rate given by the caller spares sourceRate's second loading of every source.
    const std::int32_t rate = wholeRate(frameRate ? *frameRate : sourceRate(video, project, missing));
    made.video.frameDuration = {1, rate};
    const auto plan = made.box->plan();
    made.video.renderSize = {static_cast<int>(plan->frame.width), static_cast<int>(plan->frame.height)};
    made.video.compositor = Compositor::draw;
    made.audioMix = SoundMix::add(made.asset, video, *plan, soundTracks);
    return made;
}

double VideoComposition::sourceRate(const Video& video, const Project& project, const std::set<Uuid>& missing) {
    double best = 0;
    for (const auto& id : sourcesOf(video)) {
        if (missing.contains(id)) continue;
        const Source* source = project.source(id);
        if (source == nullptr) continue;
        try {
            const Asset asset = Asset::load(source->path);
            if (asset.video && std::isfinite(asset.video->nominalFrameRate))
                best = std::max(best, asset.video->nominalFrameRate);
        } catch (const std::exception&) {
            // An unreadable source gives no rate.
        }
    }
    // The fastest source decides: 24 and 29.97 together give 30, and 120 is held to 60. When no
    // source has a usable rate, the result is 30.
    const double rounded = std::round(best);
    return rounded >= 1 ? std::min(rounded, 60.0) : 30.0;
}

}  // namespace tarvi

/*
 * Builds the audio mix of a video from its footage and the sounds laid over it. Muted cuts and
 * muting overlays become time ranges, which are sorted and merged and then shape every footage
 * track in the same way. Music, effects and layer sounds follow in that fixed order, each adding a
 * track to the composition and its ramps to the mix. The order decides the sequence in which
 * tracks are added.
 */
#include "core/Render/SoundMix.h"

#include <algorithm>

#include "core/Playbooks/FolderPath.h"
#include "core/Render/SoundCues.h"
#include "core/Render/VideoTime.h"

namespace tarvi::SoundMix {

namespace {

Look lookOf(const Video& video) { return video.look.value_or(Look()); }

// The footage's sound for one track: steady at the video level, fading out over F before each
// merged silence and back in over F after it.
AudioMixInputParameters shapedFootage(int track, const std::vector<TimeSpan>& silenced, double level, double length) {
    constexpr double F = 0.08;
    const auto V = static_cast<float>(level);
    AudioMixInputParameters parameters{.trackId = track, .ramps = {}};
    const auto ramp = [&](float from, float to, double start, double end) {
        parameters.setVolumeRamp(from, to, {ticksOf(start), ticksOf(end) - ticksOf(start)});
    };
    double c = 0;
    // Merging gaps of up to 2F leaves room between two silences for a whole fade in and a whole
    // fade out, so ramps never overlap. For a silence at 2–3 s the level holds until 1.92, falls
    // to 0 at 2, stays there until 3 and is back at 3.08.
    for (const auto& range : silences(silenced, 2 * F)) {
        // A silence starting less than F after time 0 gets a shorter fade, and one starting at 0
        // gets none.
        const double f = std::max(c, range.start - F);
        if (f - c > shortestRamp) ramp(V, V, c, f);
        if (range.start - f > shortestRamp) ramp(V, 0, f, range.start);
        const double g = std::max(f, range.start);
        if (range.end - g > shortestRamp) ramp(0, 0, g, range.end);
        c = range.end + F;
        ramp(0, V, range.end, c);
    }
    // After a silence that reaches the video's end, the fade back in runs past it; taking the
    // larger value keeps the last ramp from having a negative length.
    const double end = std::max(c, length);
    if (end - c > shortestRamp) ramp(V, V, c, end);
    return parameters;
}

std::vector<TimeSpan> silencedRanges(const Video& video, const Plan& plan) {
    std::vector<TimeSpan> ranges;
    for (const auto& placed : plan.overlays)
        if (placed.overlay.mute.value_or(false)) ranges.push_back({placed.start, placed.end});
    const auto starts = VideoTime::starts(video.cuts);
    // Cut times are in the source's seconds, so a muted cut is placed at its start on the video
    // and keeps its own length. The ranges may overlap or be out of order here; silences sorts
    // that out.
    for (std::size_t i = 0; i < video.cuts.size(); ++i)
        if (video.cuts[i].muted.value_or(false))
            ranges.push_back({starts[i], starts[i] + (video.cuts[i].end - video.cuts[i].start)});
    return ranges;
}

}  // namespace

std::optional<Path> resolve(const std::string& file, const Plan& plan, const Book* book) {
    if (file.starts_with('/')) return Path(file);
    // Inside a project this prefix wins even for a playbook's layer. Without a project the same
    // text falls through to the playbook's folder, if there is one.
    if (file.starts_with("media/") && plan.project) return FolderPath::inside(*plan.project, file);
    if (book && book->folder) return FolderPath::inside(*book->folder, file);
    return std::nullopt;
}

std::vector<Path> files(const Video& video, const Plan& plan) {
    const Look look = lookOf(video);
    std::vector<Path> found;
    for (const auto* lane : {&look.sounds, &look.music})
        for (const auto& cue : *lane)
            if (auto file = resolve(cue.file, plan)) found.push_back(*file);
    for (const auto& sound : SoundCues::layerSounds(plan))
        if (auto file = resolve(sound.text, plan, &sound.placed->book)) found.push_back(*file);
    return found;
}

std::vector<TimeSpan> silences(std::vector<TimeSpan> ranges, double gap) {
    std::stable_sort(ranges.begin(), ranges.end(), [](const TimeSpan& a, const TimeSpan& b) { return a.start < b.start; });
    std::vector<TimeSpan> merged;
    for (const auto& range : ranges) {
        // The larger end is kept because a range may lie wholly inside the one before: 1–5 and 2–3
        // stay 1–5. The gap itself still merges, so with a gap of 0.5 the ranges 1–2 and 2.5–3
        // become 1–3.
        if (!merged.empty() && range.start <= gap + merged.back().end)
            merged.back().end = std::max(merged.back().end, range.end);
        else
            merged.push_back(range);
    }
    return merged;
}

std::optional<AudioMix> add(Composition& composition, const Video& video, const Plan& plan,
                            const std::vector<int>& sourceTracks) {
    const Look look = lookOf(video);
    const Mix mix = look.mix.value_or(Mix());
    const double length = video.length();
    const auto placedSounds = SoundCues::place(look.sounds, video.cuts);
    const auto placedMusic = SoundCues::place(look.music, video.cuts);
    const auto layerSounds = SoundCues::layerSounds(plan);
    const auto silenced = silencedRanges(video, plan);
    // A look that has a mix gets a result even when nothing is added or silenced, since its video
    // level must still reach the footage.
    if (!look.mix && placedSounds.empty() && placedMusic.empty() && layerSounds.empty() && silenced.empty())
        return std::nullopt;

    AudioMix result;
    for (int track : sourceTracks) result.inputParameters.push_back(shapedFootage(track, silenced, mix.video.value_or(1.0), length));
    const SoundCues::Context context{.composition = composition, .plan = plan, .mix = mix, .length = length,
                                     .speech = SoundCues::speech(plan.cues)};
    for (const auto& placed : placedMusic)
        if (auto parameters = SoundCues::addMusic(placed, context)) result.inputParameters.push_back(std::move(*parameters));
    for (const auto& placed : placedSounds)
        if (auto parameters = SoundCues::addEffect(placed, context)) result.inputParameters.push_back(std::move(*parameters));
    for (const auto& sound : layerSounds)
        if (auto parameters = SoundCues::addLayerSound(sound, context)) result.inputParameters.push_back(std::move(*parameters));
    return result;
}

}  // namespace tarvi::SoundMix

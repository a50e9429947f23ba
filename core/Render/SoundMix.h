#pragma once

#include <optional>
#include <vector>

#include "core/Format/Video.h"
#include "core/Playbooks/Book.h"
#include "core/Render/Plan.h"
#include "platform/media/AudioMix.h"
#include "platform/media/Composition.h"
#include "platform/media/PcmReader.h"
#include "platform/system/Files.h"

// The sound of a video on top of its composition: the footage's sound shaped (silent under muted
// cuts and muting overlays, with short fades), one new track per sound effect, music cue and
// playbook sound layer, and the volume ramps of every track. Stateless; whether a sound gets a
// track never depends on a level or a volume, so a rebuild after a change of levels gives the
// same track ids.
namespace tarvi::SoundMix {

// Volume ramps shorter than this are not set.
inline constexpr double shortestRamp = 0.0005;

// Adds the look's sound tracks to the composition and answers the mix; nothing when the video
// needs no shaping (no mix in its look, nothing to add, nothing silenced). `video` is the copy to
// be heard; `sourceTracks` are the footage's sound tracks, one per source. Never fails: a sound
// that cannot be used is left out.
std::optional<AudioMix> add(Composition& composition, const Video& video, const Plan& plan,
                            const std::vector<int>& sourceTracks);

// The sound files the video's cues name, then those its placed playbooks' layers name, resolved;
// repeats and unheard sounds included.
std::vector<Path> files(const Video& video, const Plan& plan);

// The ranges sorted by start and merged where one starts within `gap` of the end of the last.
std::vector<TimeSpan> silences(std::vector<TimeSpan> ranges, double gap);

// The file a sound's path text names: an absolute path, "media/…" inside the project package,
// or, for a playbook's layer (`book` given), any other path inside the playbook's folder. A
// relative path that climbs out of its folder names nothing.
std::optional<Path> resolve(const std::string& file, const Plan& plan, const Book* book = nullptr);

}  // namespace tarvi::SoundMix

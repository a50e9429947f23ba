// The sound rules of Video: what is heard, what is muted, muting cuts, and how much the player must
// redo after a change.

#include <algorithm>

#include "core/Format/Video.h"

namespace tarvi {

namespace {

using Lane = Monitoring::Lane;

// Silences the muted cues of a list: at volume 0 in place, or taken out.
void silenceMuted(std::vector<SoundCue>& cues, bool keepingTracks) {
    if (!keepingTracks) {
        std::erase_if(cues, [](const SoundCue& cue) { return cue.muted == true; });
        return;
    }
    for (auto& cue : cues)
        if (cue.muted == true) cue.volume = 0.0;
}

// The video with everything only the pictures or the sound mix depend on left out: two videos
// whose normalised forms are equal can be played by the same composition.
Video normalised(const Video& video) {
    Video result = video;
    result.title.clear();
    result.runs.reset();
    for (auto& cut : result.cuts) {
        cut.muted.reset();
        if (cut.generator) cut.generator->values.reset();
    }
    Look look = std::move(result.look).value_or(Look{});
    look.shots.clear();
    look.captions = Captions{};
    look.mix.reset();
    for (auto* cues : {&look.sounds, &look.music}) {
        for (auto& cue : *cues) {
            cue.volume.reset();
            cue.muted.reset();
        }
    }
    result.look = std::move(look);
    return result;
}

const std::optional<Mix>& mixOf(const Video& video) {
    static const std::optional<Mix> none;
    return video.look ? video.look->mix : none;
}

// A video without a look has no cue list at all, which differs from an empty one.
bool sameCues(const Video& left, const Video& right, std::vector<SoundCue> Look::*cues) {
    if (!left.look || !right.look) return !left.look && !right.look;
    return (*left.look).*cues == (*right.look).*cues;
}

bool sameCutMutes(const Video& left, const Video& right) {
    return std::equal(left.cuts.begin(), left.cuts.end(), right.cuts.begin(), right.cuts.end(),
                      [](const Cut& one, const Cut& other) { return one.muted == other.muted; });
}

}  // namespace

Video Video::heard(bool includingMutedRows, bool includingMutedBlocks, const std::set<Monitoring::Lane>& soloed,
                   bool keepingTracks) const {
    Video result = *this;
    Look look = std::move(result.look).value_or(Look{});

    std::vector<Lane> silenced;
    for (const Lane lane : allCases<Lane>()) {
        const bool quiet = soloed.empty() ? !includingMutedRows && look.mix && look.mix->isMuted(lane)
                                          : !soloed.contains(lane);
        if (quiet) silenced.push_back(lane);
    }
    if (!silenced.empty()) {
        Mix mix = look.mix.value_or(Mix{});
        for (const Lane lane : silenced) mix.set(lane, 0);
        look.mix = std::move(mix);
    }

    if (includingMutedBlocks) {
        for (auto& cut : result.cuts) cut.muted.reset();
    } else {
        silenceMuted(look.sounds, keepingTracks);
        silenceMuted(look.music, keepingTracks);
    }

    if (this->look || look != Look{}) result.look = std::move(look);
    return result;
}

Video::Muted Video::hasMuted() const {
    const auto& mix = mixOf(*this);
    const bool rows = mix && mix->muted && !mix->muted->empty();
    const auto isMuted = [](const auto& item) { return item.muted == true; };
    const bool cues = look && (std::any_of(look->sounds.begin(), look->sounds.end(), isMuted) ||
                               std::any_of(look->music.begin(), look->music.end(), isMuted));
    return Muted{.rows = rows, .blocks = cues || std::any_of(cuts.begin(), cuts.end(), isMuted)};
}

PlayerChange Video::playerChange(const Video* previous) const {
    if (!previous || previous->id != id) return PlayerChange::rebuild;
    // Every field the player reads; the number, part, title and runs are only shown around it.
    if (aspect == previous->aspect && cuts == previous->cuts && look == previous->look) return PlayerChange::none;
    if (normalised(*this) != normalised(*previous)) return PlayerChange::rebuild;
    if (mixOf(*this) != mixOf(*previous) || !sameCues(*this, *previous, &Look::sounds) ||
        !sameCues(*this, *previous, &Look::music) || !sameCutMutes(*this, *previous))
        return PlayerChange::remix;
    return PlayerChange::redraw;
}

void Video::toggleMute(const std::vector<Uuid>& ids) {
    std::vector<Cut*> chosen;
    for (auto& cut : cuts)
        if (std::find(ids.begin(), ids.end(), cut.id) != ids.end()) chosen.push_back(&cut);
    if (chosen.empty()) return;
    const bool allMuted = std::all_of(chosen.begin(), chosen.end(), [](const Cut* cut) { return cut->muted == true; });
    for (Cut* cut : chosen) cut->muted = allMuted ? std::nullopt : std::optional(true);
}

}  // namespace tarvi

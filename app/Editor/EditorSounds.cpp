// Sound effects and music of the open video: the item commands, adding cues, mutes and the mix.

#include <QPointer>

#include "app/Editor/Editor.h"
#include "app/Editor/LookItems.h"
#include "app/Editor/Writable.h"

namespace tarvi {

namespace {
// Runs `edit` on the first cue with the id in the sounds and in the music.
void eachList(Look& look, const Uuid& id, const std::function<void(SoundCue&)>& edit) {
    for (auto* list : {&look.sounds, &look.music})
        if (SoundCue* cue = LookItems::first(*list, id)) edit(*cue);
}
}  // namespace

void Editor::changeSound(const Uuid& id, const std::string& name, const std::function<void(SoundCue&)>& body) {
    changeLook(name, [&](Look& look, const Video&) { eachList(look, id, body); });
}

void Editor::dragSound(const Uuid& id, std::optional<double> start, std::optional<double> length) {
    const Video* open = video();
    if (!open) return;
    const auto drag = LookPlaces::ItemDrag::make(open->cuts, start, length);
    if (!drag) return;
    dragLook([&](Look& look) { eachList(look, id, [&](SoundCue& cue) { drag->apply(cue); }); });
}

void Editor::removeSound(const Uuid& id) {
    changeLook("Remove Sound", [&](Look& look, const Video&) {
        LookItems::remove(look.sounds, id);
        LookItems::remove(look.music, id);
    });
}

QCoro::Task<> Editor::addSound(Path file, std::string folder, bool music, std::optional<double> time) {
    // One exit only, every local up front: GCC 12 mishandles locals around early co_returns.
    const QPointer<Editor> self(this);
    const std::optional<Uuid> asked = openVideo_;
    std::optional<LookPlaces::SourcePlace> place;
    std::optional<std::string> kept;
    if (const Video* open = video())
        place = placeToAdd(*open, time.value_or(playback_->time()));
    else
        refuseWithoutCuts();
    if (place) {
        // The place is where the person chose it; the copy may take a while.
        auto keeping = keepMedia(std::move(file), music ? "music" : "sounds");
        kept = co_await keeping;
    }
    if (self && kept && openVideo_ == asked) {
        const SoundCue cue{.file = *kept, .source = place->source, .at = place->at, .from = folder};
        changeLook(music ? "Add Song" : "Add Sound", [&](Look& look, const Video&) { (music ? look.music : look.sounds).push_back(cue); });
        setPicked(music ? Pick::music(cue.id) : Pick::sound(cue.id));
    }
}

void Editor::toggleMuteSounds(const std::vector<Uuid>& ids) {
    const auto listed = [&](const SoundCue& cue) { return std::ranges::find(ids, cue.id) != ids.end(); };
    bool muting = false;
    if (const Video* open = video(); open && open->look)
        for (const auto* list : {&open->look->sounds, &open->look->music})
            for (const SoundCue& cue : *list)
                if (listed(cue) && cue.muted != true) muting = true;
    changeLook(muting ? "Mute" : "Unmute", [&](Look& look, const Video&) {
        for (auto* list : {&look.sounds, &look.music})
            for (SoundCue& cue : *list)
                if (listed(cue)) cue.muted = muting ? std::optional(true) : std::nullopt;
    });
}

void Editor::mute(const std::function<void(Look&)>& edit) {
    if (!openVideo_) return;
    const Uuid open = *openVideo_;
    // Run on the open drag's and group's starting points too, so it must find the video itself.
    apply([&](Project& project) {
        for (Video& each : project.videos)
            if (each.id == open) {
                Look look = each.look.value_or(Look());
                edit(look);
                if (writable(look)) each.look = std::move(look);
                return;
            }
    });
}

void Editor::toggleMute(Monitoring::Lane lane) {
    mute([lane](Look& look) {
        Mix mix = look.mix.value_or(Mix());
        mix.toggleMute(lane);
        look.mix = std::move(mix);
    });
}

void Editor::setMix(const std::function<void(Mix&)>& edit) {
    changeLook("Change Levels", [&](Look& look, const Video&) {
        Mix mix = look.mix.value_or(Mix());
        edit(mix);
        look.mix = std::move(mix);
    });
}

}  // namespace tarvi

// Shots of the open video: the item commands, cutting to a layout and punching in or out at the
// playhead.

#include "app/Editor/Editor.h"
#include "app/Editor/LookItems.h"
#include "app/Editor/Preferences.h"
#include "core/Format/RawValue.h"

namespace tarvi {

namespace {
// Shifts the first letter by the fixed distance between the ASCII cases: 's' is 115, less 97 plus
// 65 gives 83, 'S'. It expects a lowercase a to z there; empty text comes back unchanged.
std::string capitalised(std::string_view text) {
    std::string out(text);
    if (!out.empty()) out[0] = static_cast<char>(out[0] - 'a' + 'A');
    return out;
}
}  // namespace

// The body runs only if the shot is still in the look.
void Editor::changeShot(const Uuid& id, const std::string& name, const std::function<void(Shot&)>& body) {
    changeLook(name, [&](Look& look, const Video&) {
        if (Shot* shot = LookItems::first(look.shots, id)) body(*shot);
    });
}

void Editor::moveShot(const Uuid& id, double time) {
    const Video* open = video();
    if (!open) return;
    // The time is on the video, but a shot is anchored to a source moment, so it is converted
    // first. When there is no such moment the shot stays where it is.
    const auto place = LookPlaces::place(time, open->cuts);
    if (!place) return;
    dragLook([&](Look& look) {
        if (Shot* shot = LookItems::first(look.shots, id)) {
            shot->source = place->source;
            shot->at = place->at;
        }
    });
}

void Editor::removeShot(const Uuid& id) {
    changeLook("Remove Shot", [&](Look& look, const Video&) { LookItems::remove(look.shots, id); });
}

void Editor::cutTo(Shot::Layout layout, const std::optional<Book>& playbook) {
    const auto place = playheadOnSource();
    if (!place) {
        refuseWithoutCuts();
        return;
    }
    const std::string name = "Cut to " + (playbook ? playbook->playbook.name : capitalised(rawValue(layout)));
    const std::optional<std::string> id = playbook ? std::optional(playbook->id()) : std::nullopt;
    const std::optional<std::int64_t> version = playbook ? std::optional(playbook->version()) : std::nullopt;
    std::optional<Uuid> picked;
    changeLook(name, [&](Look& look, const Video&) {
        // A shot already at this moment is changed in place, so no second one is stacked on it and
        // its id, zoom and split are kept.
        const auto same = std::ranges::find_if(look.shots, [&](const Shot& shot) { return LookPlaces::sameMoment(shot, *place); });
        if (same != look.shots.end()) {
            same->layout = layout;
            same->playbook = id;
            same->version = version;
            picked = same->id;
        } else {
            look.shots.push_back(Shot{.source = place->source, .at = place->at, .layout = layout, .playbook = id, .version = version});
            picked = look.shots.back().id;
        }
    });
    // Copied on a worker, not awaited: a copy that fails is told; the step stays, the shot naming
    // the playbook's id and version, which the library still holds.
    if (playbook) keepPlaybook(*playbook);
    // Picked only after the change, by the id noted inside it; if the change never ran, the
    // selection stays.
    if (picked) setPicked(Pick::shot(*picked));
}

// Toggles the zoom at the playhead by adding a shot that otherwise continues the one in force.
void Editor::punch() {
    const auto place = playheadOnSource();
    if (!place) return;
    const Video& open = *video();
    const auto inForce = LookPlaces::shotInForce(open.look.value_or(Look()).shots, open.cuts, playback_->time());
    const double punchIn = LookPlaces::punchZoom(services_.preferences.number("punchZoom").value_or(0));
    // Just above 1 still counts as not zoomed: from 1.03 it punches in, from 1.2 it returns to
    // 1.0.
    const double zoom = inForce && inForce->zoom > 1.05 ? 1.0 : punchIn;
    Shot shot{.source = place->source, .at = place->at, .layout = inForce ? inForce->layout : Shot::Layout::split, .zoom = zoom};
    // Split and playbook are carried over, so that only the zoom changes at this point.
    if (inForce) {
        shot.split = inForce->split;
        shot.playbook = inForce->playbook;
        shot.version = inForce->version;
    }
    changeLook(zoom > 1.0 ? "Punch In" : "Punch Out", [&](Look& look, const Video&) {
        // A shot already at this moment is replaced, so repeated punches at one spot do not pile
        // up.
        std::erase_if(look.shots, [&](const Shot& each) { return LookPlaces::sameMoment(each, *place); });
        look.shots.push_back(shot);
    });
}

}  // namespace tarvi

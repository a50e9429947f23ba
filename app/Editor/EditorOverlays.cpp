// Overlays of the open video: the item commands, playbooks and pictures laid over the video, and
// moving an overlay to its playbook's current version.

#include "app/Editor/Editor.h"
#include "app/Editor/LookItems.h"
#include "core/Playbooks/Playbooks.h"

namespace tarvi {

namespace {
constexpr const char* pictureBook = "stock.generator.picture";

// A playbook laid over the video from a place on a source, for a length; `mute`, `stretch`,
// `values` and `move` are left to the caller.
Overlay overlayOf(const Book& book, const LookPlaces::SourcePlace& place, double length) {
    return Overlay{.playbook = book.id(), .version = book.version(), .source = place.source, .at = place.at, .length = length};
}
}  // namespace

void Editor::changeOverlay(const Uuid& id, const std::string& name, const std::function<void(Overlay&)>& body) {
    changeLook(name, [&](Look& look, const Video&) {
        if (Overlay* overlay = LookItems::first(look.overlays, id)) body(*overlay);
    });
}

void Editor::dragOverlay(const Uuid& id, std::optional<double> start, std::optional<double> length) {
    const Video* open = video();
    if (!open) return;
    const auto drag = LookPlaces::ItemDrag::make(open->cuts, start, length);
    if (!drag) return;
    dragLook([&](Look& look) {
        if (Overlay* overlay = LookItems::first(look.overlays, id)) drag->apply(*overlay);
    });
}

void Editor::removeOverlay(const Uuid& id) {
    changeLook("Remove Overlay", [&](Look& look, const Video&) { LookItems::remove(look.overlays, id); });
}

void Editor::placeOverlay(const std::string& name, Overlay overlay) {
    const Uuid id = overlay.id;
    changeLook(name, [&](Look& look, const Video&) { look.overlays.push_back(overlay); });
    setPicked(Pick::overlay(id));
}

void Editor::addOverlay(const Book& book, std::optional<double> time) {
    const Video* open = video();
    if (!open) return;
    const double at = time.value_or(playback_->time());
    const auto place = placeToAdd(*open, at);
    if (!place) return;
    if (book.playbook.kind == "layout") {
        if (time) playback_->seek(*time);
        cutTo(Shot::Layout::split, book);
        return;
    }
    const double length = LookPlaces::overlayLength(book.playbook.length, open->length(), at);
    if (!keepPlaybook(book)) return;
    Overlay overlay = overlayOf(book, *place, length);
    overlay.mute = book.playbook.mute;
    placeOverlay("Add " + book.playbook.name, std::move(overlay));
}

void Editor::addMedia(const Path& file) {
    const Video* open = video();
    if (!open) {
        refuseWithoutCuts();
        return;
    }
    const double at = playback_->time();
    const auto place = placeToAdd(*open, at);
    if (!place) return;
    const double videoLength = open->length();
    const auto book = Playbooks::find(pictureBook);
    if (!book || !keepPlaybook(*book)) return;
    const auto media = keepMedia(file, "pictures");
    if (!media) return;
    Overlay overlay = overlayOf(*book, *place, LookPlaces::overlayLength(book->playbook.length, videoLength, at));
    overlay.values = std::map<std::string, std::string>{{"media", *media}};
    placeOverlay("Add " + file.stem().string(), std::move(overlay));
}

void Editor::updateOverlay(const Uuid& id) {
    const Video* open = video();
    if (!open || !open->look) return;
    const Overlay* overlay = LookItems::first(open->look->overlays, id);
    if (!overlay) return;
    const auto book = Playbooks::find(overlay->playbook);
    if (!book || !keepPlaybook(*book)) return;
    changeLook("Update Playbook", [&](Look& look, const Video&) {
        if (Overlay* found = LookItems::first(look.overlays, id)) found->version = book->version();
    });
}

}  // namespace tarvi

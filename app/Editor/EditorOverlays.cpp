// Overlays of the open video: the item commands, playbooks and pictures laid over the video, and
// moving an overlay to its playbook's current version.

#include <QPointer>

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

QCoro::Task<> Editor::addOverlay(Book book, std::optional<double> time) {
    // One exit only, every local up front: GCC 12 mishandles locals around early co_returns.
    const QPointer<Editor> self(this);
    const std::optional<Uuid> asked = openVideo_;
    const double at = time.value_or(playback_->time());
    std::optional<Overlay> overlay;
    bool kept = false;
    const Video* open = video();
    const auto place = open ? placeToAdd(*open, at) : std::nullopt;
    if (place && book.playbook.kind == "layout") {
        if (time) playback_->seek(*time);
        cutTo(Shot::Layout::split, book);
    } else if (place) {
        overlay = overlayOf(book, *place, LookPlaces::overlayLength(book.playbook.length, open->length(), at));
        overlay->mute = book.playbook.mute;
        auto keeping = keepPlaybook(book);
        kept = co_await keeping;
    }
    if (self && kept && openVideo_ == asked) placeOverlay("Add " + book.playbook.name, std::move(*overlay));
}

QCoro::Task<> Editor::addMedia(Path file) {
    // One exit only, every local up front: GCC 12 mishandles locals around early co_returns.
    const QPointer<Editor> self(this);
    const std::optional<Uuid> asked = openVideo_;
    const double at = playback_->time();
    const std::string step = "Add " + file.stem().string();
    std::optional<LookPlaces::SourcePlace> place;
    std::optional<Overlay> overlay;
    bool keptBook = false;
    std::optional<std::string> media;
    if (const Video* open = video())
        place = placeToAdd(*open, at);
    else
        refuseWithoutCuts();
    const auto book = place ? Playbooks::find(pictureBook) : std::nullopt;
    if (book) {
        overlay = overlayOf(*book, *place, LookPlaces::overlayLength(book->playbook.length, video()->length(), at));
        auto keeping = keepPlaybook(*book);
        keptBook = co_await keeping;
    }
    if (self && keptBook) {
        // The place is where the person chose it; the copy may take a while.
        auto keeping = keepMedia(std::move(file), "pictures");
        media = co_await keeping;
    }
    if (self && media && openVideo_ == asked) {
        overlay->values = std::map<std::string, std::string>{{"media", *media}};
        placeOverlay(step, std::move(*overlay));
    }
}

QCoro::Task<> Editor::updateOverlay(Uuid id) {
    // One exit only, every local up front: GCC 12 mishandles locals around early co_returns.
    const QPointer<Editor> self(this);
    std::optional<Book> book;
    bool kept = false;
    if (const Video* open = video(); open && open->look)
        if (const Overlay* overlay = LookItems::first(open->look->overlays, id)) book = Playbooks::find(overlay->playbook);
    if (book) {
        auto keeping = keepPlaybook(*book);
        kept = co_await keeping;
    }
    if (self && kept)
        changeLook("Update Playbook", [&](Look& look, const Video&) {
            if (Overlay* found = LookItems::first(look.overlays, id)) found->version = book->version();
        });
}

}  // namespace tarvi

// The look of the open video changed as named steps or live inside a drag, and media files kept
// in the package.

#include <cmath>

#include <QCoro/QCoroFuture>
#include <QPointer>

#include "app/Editor/Editor.h"
#include "app/Editor/KeptMedia.h"
#include "app/Editor/UiPort.h"
#include "app/Editor/Workers.h"
#include "app/Editor/Writable.h"
#include "core/Playbooks/Playbooks.h"
#include "core/Render/Plan.h"

namespace tarvi {

namespace {

// The package's reference of a kept copy, or why there is none.
struct KeptOrWhyNot {
    std::optional<std::string> reference;
    std::optional<std::string> why;
};

// KeptMedia::keep on a worker, its failure said in words. Blocks.
KeptOrWhyNot keptOrWhyNot(const std::optional<Path>& package, const std::string& folder, const Path& file) {
    try {
        return {KeptMedia::keep(package, folder, file), std::nullopt};
    } catch (const std::exception& error) {
        return {std::nullopt, error.what()};
    }
}

// Playbooks::copy on a worker: nothing, or why the copy failed. Blocks.
std::optional<std::string> copiedOrWhyNot(const Book& book, const Path& package) {
    try {
        Playbooks::copy(book, package);
        return std::nullopt;
    } catch (const std::exception& error) {
        return error.what();
    }
}

}  // namespace

void Editor::refuse(const QString& message) {
    setToast(message);
    services_.ui.beep();
}

void Editor::refuseWithoutCuts() { refuse(QStringLiteral("Open a video with cuts first")); }

std::optional<LookPlaces::SourcePlace> Editor::placeToAdd(const Video& open, double at) {
    if (!std::isfinite(at)) return std::nullopt;
    auto place = LookPlaces::place(at, open.cuts);
    if (!place) refuseWithoutCuts();
    return place;
}

QCoro::Task<bool> Editor::keepPlaybook(Book book) {
    // One exit only, every local up front: GCC 12 mishandles locals around early co_returns.
    const QPointer<Editor> self(this);
    bool kept = true;
    if (package_) {
        auto copying = Workers::run(copiedOrWhyNot, std::move(book), *package_);
        const std::optional<std::string> why = co_await copying;
        if (self && why) refuse(QString::fromStdString(*why));
        kept = self && !why;
    }
    co_return kept;
}

std::optional<Look> Editor::changedLook(const std::function<void(Look&, const Video&)>& body) const {
    const Video* open = video();
    if (!open) return std::nullopt;
    Look look = open->look.value_or(Look());
    body(look, *open);
    if (!writable(look)) return std::nullopt;
    return look;
}

void Editor::setOpenLook(Look look) {
    for (Video& each : project_.videos)
        if (each.id == openVideo_) {
            each.look = std::move(look);
            return;
        }
}

void Editor::refreshPlan() {
    if (const Video* open = video()) playback_->refresh(Plan(*open, project_, captionFonts(), package_));
}

void Editor::changeLook(const std::string& name, const std::function<void(Look&, const Video&)>& body) {
    if (!openVideo_) return;
    const Batch batch(*this);
    closeDrag();
    const Project before = project_;
    auto look = changedLook(body);
    if (!look) return;
    setOpenLook(std::move(*look));
    commit(name, before);
}

void Editor::dragLook(const std::function<void(Look&)>& body) {
    if (!openVideo_) return;
    auto look = changedLook([&](Look& changed, const Video&) { body(changed); });
    if (!look) return;
    const Batch batch(*this);
    beginDrag();
    setOpenLook(std::move(*look));
    tell(Group::project);
    refreshPlan();
}

void Editor::setCaptionsOn(bool on) {
    changeLook(on ? "Show Captions" : "Hide Captions", [on](Look& look, const Video&) { look.captions.on = on; });
}

std::optional<LookPlaces::SourcePlace> Editor::playheadOnSource() const {
    const Video* open = video();
    if (!open) return std::nullopt;
    return LookPlaces::place(playback_->time(), open->cuts);
}

QCoro::Task<std::optional<std::string>> Editor::keepMedia(Path file, std::string folder) {
    // One exit only, every local up front: GCC 12 mishandles locals around early co_returns.
    const QPointer<Editor> self(this);
    std::optional<std::string> reference;
    // A chosen file may be gigabytes: copied on a worker, as the assistant's copies are.
    auto keeping = Workers::run(keptOrWhyNot, package_, std::move(folder), std::move(file));
    const KeptOrWhyNot kept = co_await keeping;
    if (self) {
        if (kept.why) refuse(QString::fromStdString(*kept.why));
        reference = kept.reference;
    }
    co_return reference;
}

}  // namespace tarvi

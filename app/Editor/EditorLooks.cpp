// The look of the open video changed as named steps or live inside a drag, and media files kept
// in the package.

#include <cmath>

#include "app/Editor/Editor.h"
#include "app/Editor/KeptMedia.h"
#include "app/Editor/UiPort.h"
#include "app/Editor/Writable.h"
#include "core/Playbooks/Playbooks.h"
#include "core/Render/Plan.h"
#include "platform/system/UserError.h"

namespace tarvi {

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

bool Editor::keepPlaybook(const Book& book) {
    if (!package_) return true;
    try {
        Playbooks::copy(book, *package_);
        return true;
    } catch (const UserError& error) {
        refuse(QString::fromStdString(error.what()));
        return false;
    }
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

std::optional<std::string> Editor::keepMedia(const Path& file, std::string_view folder) {
    try {
        return KeptMedia::keep(package_, folder, file);
    } catch (const UserError& error) {
        refuse(QString::fromStdString(error.what()));
        return std::nullopt;
    }
}

}  // namespace tarvi

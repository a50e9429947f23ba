// The commands on whole videos: rename, aspect, duplicate and delete.
#include <algorithm>

#include "app/Editor/Editor.h"
#include "app/Editor/UiPort.h"
#include "platform/text/Unicode.h"

namespace tarvi {

// A title of nothing but horizontal space is ignored, so the video keeps the one it has.
void Editor::rename(const Uuid& video, const std::string& title) {
    const std::string_view trimmed = Unicode::trimHorizontalSpace(title);
    if (trimmed.empty()) return;
    edit("Rename Video", [&](Project& project) {
        const auto found = std::ranges::find(project.videos, video, &Video::id);
        if (found != project.videos.end()) found->title = trimmed;
    });
}

// The aspect is also remembered as the last one used, and the video is reloaded at the present
// playhead time so that the viewer stays where it was.
void Editor::setAspect(Video::Aspect aspect) {
    if (!video()) return;
    const Batch batch(*this);
    setLastAspect(aspect);
    editVideo("Change Aspect", [aspect](Video& open) { open.aspect = aspect; });
    reloadVideo(playback_->time(), false);
}

void Editor::duplicate(const Uuid& video) {
    const Batch batch(*this);
    closeDrag();
    // The copy is made directly in project_ and not through edit, so the state before it has to be
    // saved first for commit. The drag is closed earlier still, so that the saved state comes
    // after it.
    const Project before = project_;
    const std::optional<Video> copy = project_.duplicate(video);
    if (!copy) {
        // A video found but not copied has a number whose every part letter is taken.
        const auto found = std::ranges::find(project_.videos, video, &Video::id);
        if (found != project_.videos.end())
            refuse(QString::fromStdString(found->numberTag() + " has parts a to z: no letter left for a copy."));
        return;
    }
    commit("Duplicate Video", before);
    setMorePicked({});
    setOpenVideo(copy->id);
    setPicked(std::nullopt);
    reloadVideo(0, false);
}

void Editor::deleteVideo(const Uuid& video) {
    const auto found = std::ranges::find(project_.videos, video, &Video::id);
    if (found == project_.videos.end()) return;
    const Batch batch(*this);
    // The title is copied because the erase below invalidates found, and the toast still needs it.
    const std::string name = found->title;
    // With no video recorded as open, deleting any video counts as deleting the open one, so the
    // first of those left is opened, or none.
    const bool wasOpen = !openVideo_ || *openVideo_ == video;
    edit("Delete Video", [&video](Project& project) { std::erase_if(project.videos, [&video](const Video& each) {
        return each.id == video;
    }); });
    if (wasOpen) {
        setMorePicked({});
        setOpenVideo(project_.videos.empty() ? std::nullopt : std::optional(project_.videos.front().id));
        setPicked(std::nullopt);
        reloadVideo(0, false);
    }
    setToast(QStringLiteral("Deleted ") + QString::fromStdString(name) + QStringLiteral(". Undo brings it back"));
}

}  // namespace tarvi

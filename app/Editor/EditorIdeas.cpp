// Ideas for videos: the clips the kits work on, and ideas made into videos or thrown away.

#include <algorithm>

#include "app/Editor/Editor.h"
#include "core/AI/Kits/Ideas.h"

namespace tarvi {

namespace {

void removeIdea(Project& project, const Uuid& id) {
    if (project.ideas) std::erase_if(*project.ideas, [&id](const Idea& each) { return each.id == id; });
}

}  // namespace

std::vector<Clip> Editor::ideaScope() const {
    if (sidebar_.kind != SidebarPick::Kind::source || !sidebar_.source) return project_.clips;
    std::vector<Clip> scope;
    for (const Clip& each : project_.clips)
        if (each.source == *sidebar_.source) scope.push_back(each);
    return scope;
}

std::vector<Clip> Editor::ideaGiven() const {
    if (pickedClips_.size() < 2) return {};
    std::vector<Clip> given;
    for (const Uuid& id : pickedClips_)
        if (const Clip* each = clip(id)) given.push_back(*each);
    return given;
}

void Editor::makeVideo(const Idea& idea, Video::Aspect aspect) {
    const Batch batch(*this);
    const Run run = idea.run.value_or(Run{.at = Date::now(), .by = Run::By::app});
    std::optional<Uuid> made;
    edit("Make Video", [&](Project& project) {
        made = Ideas::makeVideo(project, idea.title, aspect, idea.cuts, KitId::ideas, run).id;
        removeIdea(project, idea.id);
    });
    setMorePicked({});
    setPicked(std::nullopt);
    setOpenVideo(made);
    reloadVideo(playback_->time(), false);
}

void Editor::throwAway(const Idea& idea) {
    edit("Throw Away Idea", [&idea](Project& project) { removeIdea(project, idea.id); });
}

}  // namespace tarvi

// Caption styles: the project default or the open video's own style changed, picked from the
// presets, or saved under a name into the style library and the project.

#include "app/Editor/CaptionStyleEdits.h"
#include "app/Editor/Editor.h"
#include "app/Editor/UiPort.h"
#include "app/Editor/Writable.h"
#include "core/Playbooks/Library.h"
#include "platform/system/UserError.h"

namespace tarvi {

namespace {
constexpr const char* changeStyle = "Change Caption Style";
}  // namespace

// Edits a copy and stores it only once writable accepts it, so a refused change leaves project_ as
// it was. Returns whether anything was stored; false also means that no video has the open id.
// Committing or announcing the change is left to the caller.
bool Editor::changeStyleTarget(bool project, const std::function<void(CaptionStyle&)>& change) {
    if (project) {
        std::optional<CaptionStyle> style = project_.captionStyle;
        CaptionStyleEdits::change(style, change, false);
        // The dereference relies on CaptionStyleEdits::change having filled the optional, which is
        // empty when the project has no style yet.
        if (!writable(*style)) return false;
        project_.captionStyle = std::move(style);
        return true;
    }
    for (Video& each : project_.videos) {
        if (each.id != openVideo_) continue;
        Look look = each.look.value_or(Look());
        CaptionStyleEdits::change(look.captions.style, change, true);
        if (!writable(look)) return false;
        each.look = std::move(look);
        return true;
    }
    return false;
}

// The one-step form: any drag is closed before the snapshot, so before holds the state that this
// change alone starts from.
void Editor::setCaptionStyle(bool project, const std::function<void(CaptionStyle&)>& change) {
    const Batch batch(*this);
    closeDrag();
    const Project before = project_;
    changeStyleTarget(project, change);
    commit(changeStyle, before);
}

// The form for repeated small changes: it works inside a drag instead of committing a snapshot.
// Listeners and the plan are updated only if something was stored, but the drag is set to end
// either way.
void Editor::settleCaptionStyle(bool project, const std::function<void(CaptionStyle&)>& change) {
    const Batch batch(*this);
    beginDrag(changeStyle);
    if (changeStyleTarget(project, change)) {
        tell(Group::project);
        refreshPlan();
    }
    endDragSoon(changeStyle);
}

void Editor::pickCaptionPreset(const std::optional<CaptionStyle>& style, bool project) {
    const Batch batch(*this);
    closeDrag();
    const Project before = project_;
    // Resolved once against the project's own styles, so the project default and a video's look
    // would receive the same value.
    const auto picked = CaptionStyleEdits::pick(style, project_.styles);
    if (project) {
        project_.captionStyle = picked;
    } else {
        for (Video& each : project_.videos)
            if (each.id == openVideo_) {
                Look look = each.look.value_or(Look());
                look.captions.style = picked;
                each.look = std::move(look);
                break;
            }
    }
    commit(changeStyle, before);
}

// Saving makes two changes, one to the project's styles and one to the look, so they are grouped
// under one name.
void Editor::savePreset(const CaptionStyle& style, const std::string& name) {
    group("Save Caption Style", [&] { saveAndUse(style, name); });
}

// The library file is written first. A style that is not writable, or a failed read or save,
// returns before the project is touched, so the project never gains a style that the library
// failed to take.
void Editor::saveAndUse(const CaptionStyle& style, const std::string& name) {
    const std::string id = CaptionStyleEdits::idFor(name);
    CaptionStyle saved = style;
    saved.id = id;
    saved.name = name;
    if (!writable(saved)) return;
    try {
        std::vector<CaptionStyle> library;
        try {
            library = Library::readStyles();
        } catch (const UserError&) {
            // Rewriting a file that did not read whole would lose the styles in it.
            refuse(QStringLiteral("Caption Styles.json could not be read, so the style was not saved."));
            return;
        }
        // The id comes from the name alone, so saving under the same name again gives the same id.
        CaptionStyleEdits::replace(library, saved);
        Library::saveStyles(library);
    } catch (const UserError& error) {
        refuse(QString::fromStdString(error.what()));
        return;
    }
    closeDrag();
    const Project before = project_;
    CaptionStyleEdits::replace(project_.styles, saved);
    commit("Save Caption Style", before);
    // Built from the id alone, not from the style's settings, so it comes after the project has
    // been given the style under that id.
    changeLook(changeStyle, [&](Look& look, const Video&) { look.captions.style = CaptionStyleEdits::reference(id); });
}

}  // namespace tarvi

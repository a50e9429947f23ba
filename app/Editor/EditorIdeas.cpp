// Ideas for videos and videos cut to the person's words by a conversation with the model; the
// clips those kits work on; ideas made into videos or thrown away.

#include <algorithm>
#include <memory>

#include <QCoro/QCoroFuture>
#include <QPointer>

#include "app/Editor/Editor.h"
#include "app/Editor/UiPort.h"
#include "app/Editor/Workers.h"
#include "core/AI/Kits/CutToInstruction.h"
#include "core/AI/Kits/Ideas.h"
#include "core/AI/Said.h"

namespace tarvi {

namespace {

// A project without an idea list, or an id no longer in it, is left as it was.
void removeIdea(Project& project, const Uuid& id) {
    if (project.ideas) std::erase_if(*project.ideas, [&id](const Idea& each) { return each.id == id; });
}

// Opens a video just made, with no timeline pick.
void openMade(Editor& editor, const Uuid& video) {
    editor.setMorePicked({});
    editor.setPicked(std::nullopt);
    editor.setOpenVideo(video);
    editor.reloadVideo(editor.playback().time(), false);
}

// The end of a run told, with the alert sound.
void announce(Editor& editor, const QString& text) {
    editor.setToast(text);
    editor.ui().beep();
}

// The run is stamped with the moment this is called. The finishes below call it once the answer is
// in, so the time is that of the result and not of the request.
Run runBy(const std::string& model) { return Run{.at = Date::now(), .by = Run::By::app, .with = model}; }

}  // namespace

// With a source picked in the sidebar, only that source's clips are in scope; otherwise the whole
// project's are. The clips are returned as copies, which lets a worker hold them while the project
// goes on changing.
std::vector<Clip> Editor::ideaScope() const {
    if (sidebar_.kind != SidebarPick::Kind::source || !sidebar_.source) return project_.clips;
    std::vector<Clip> scope;
    for (const Clip& each : project_.clips)
        if (each.source == *sidebar_.source) scope.push_back(each);
    return scope;
}

std::vector<Clip> Editor::ideaGiven() const {
    // A single picked clip counts as no pick, so it takes two to narrow the material. Ids whose
    // clip is gone are skipped below: three picked with one deleted gives two clips.
    if (pickedClips_.size() < 2) return {};
    std::vector<Clip> given;
    for (const Uuid& id : pickedClips_)
        if (const Clip* each = clip(id)) given.push_back(*each);
    return given;
}

// Making the video and dropping the idea share one edit, so the project never shows both or
// neither between two steps.
void Editor::makeVideo(const Idea& idea, Video::Aspect aspect) {
    const Batch batch(*this);
    // The idea's own run goes onto the video, which keeps the model that found it on record. An
    // idea without one gets a run stamped now that names no model.
    const Run run = idea.run.value_or(Run{.at = Date::now(), .by = Run::By::app});
    std::optional<Uuid> made;
    edit("Make Video", [&](Project& project) {
        made = Ideas::makeVideo(project, idea.title, aspect, idea.cuts, KitId::ideas, run).id;
        removeIdea(project, idea.id);
    });
    // The id exists only once the body of the edit has run, so the opening has to come after it.
    openMade(*this, *made);
}

void Editor::throwAway(const Idea& idea) {
    edit("Throw Away Idea", [&idea](Project& project) { removeIdea(project, idea.id); });
}

// Copies of the clips and the project go to a worker, which builds the reading; the conversation
// then starts from it, and the finish turns its answer into ideas. The project itself changes only
// in the finish.
QCoro::Task<> Editor::findIdeas(QString instruction, Video::Aspect aspect) {
    QPointer<Editor> self(this);
    const std::string trimmed = instruction.trimmed().toStdString();
    // An instruction of nothing but whitespace becomes no instruction, since ideas can be looked
    // for without one. The cut commands below refuse it instead.
    const std::optional<std::string> asked = trimmed.empty() ? std::nullopt : std::optional(trimmed);
    // Built on a worker and handed back by pointer: what a future holds is copied on the main thread.
    auto building = Workers::run([scope = ideaScope(), given = ideaGiven(), asked, aspect, copy = project_] {
        return std::make_shared<Reading>(Ideas::reading(scope, given, asked, aspect, copy, Said(copy)));
    });
    // The editor may be destroyed during this wait, so self is checked before the conversation
    // starts.
    const std::shared_ptr<Reading> reading = co_await building;
    // The job calls the finish only while the editor is there.
    ConversationFinish finish = [this, asked](const json::Value& answer, const Reading& ended,
                                              const std::string& model) {
        const std::vector<Idea> found = Ideas::ideas(answer, ended, asked, runBy(model));
        // Leaving here, before the edit, keeps an empty step out of the project and the sidebar
        // where it was.
        if (found.empty()) {
            refuse(QStringLiteral("No ideas came back that hold up; Activity has the answer"));
            return;
        }
        edit(found.size() == 1 ? "Find Idea" : "Find Ideas", [&found](Project& project) {
            // The list is created with the first ideas found. Later finds are appended, so earlier
            // ideas stay until they are made into videos or thrown away.
            if (!project.ideas) project.ideas.emplace();
            project.ideas->insert(project.ideas->end(), found.begin(), found.end());
        });
        setSidebar(SidebarPick::of(SidebarPick::Kind::ideas));
        announce(*this, found.size() == 1 ? QStringLiteral("1 idea") : QStringLiteral("%1 ideas").arg(found.size()));
    };
    if (self) co_await converse(std::move(*reading), "Find ideas", QStringLiteral("Find ideas?"), std::move(finish));
}

// Takes the same path as findIdeas, but the answer becomes a video at once, without passing
// through the idea list.
QCoro::Task<> Editor::cutToInstruction(QString instruction, Video::Aspect aspect) {
    const std::string asked = instruction.trimmed().toStdString();
    if (asked.empty()) {
        refuse(QStringLiteral("Say what the video should be"));
    } else {
        QPointer<Editor> self(this);
        auto building = Workers::run([asked, scope = ideaScope(), given = ideaGiven(), aspect, copy = project_] {
            return std::make_shared<Reading>(CutToInstruction::reading(asked, scope, given, aspect, copy, Said(copy)));
        });
        const std::shared_ptr<Reading> reading = co_await building;
        ConversationFinish finish = [this, aspect](const json::Value& object, const Reading& ended,
                                                   const std::string& model) {
            // The null says that no existing video is being revised; reviseCuts passes its video
            // here.
            const CutToInstruction::Answer answer = CutToInstruction::answer(object, ended, nullptr);
            // An answer may hold only a note. It is told to the person, and no video is made.
            if (answer.cuts.empty()) {
                announce(*this, QString::fromStdString(answer.note));
                return;
            }
            // The whole video is kept, not just its id, because its title is needed for the toast
            // after the edit.
            std::optional<Video> made;
            edit("Cut to Instruction", [&](Project& project) {
                made = Ideas::makeVideo(project, answer.title, aspect, answer.cuts, KitId::cutToInstruction,
                                        runBy(model));
            });
            openMade(*this, made->id);
            announce(*this, QString::fromStdString(answer.note.empty() ? "Made “" + made->title + "”" : answer.note));
        };
        if (self)
            co_await converse(std::move(*reading), "Cut to instruction", QStringLiteral("Make a video to your words?"),
                              std::move(finish));
    }
}

QCoro::Task<> Editor::reviseCuts(QString instruction) {
    const std::string asked = instruction.trimmed().toStdString();
    const Video* open = video();
    if (!open) {
        refuse(QStringLiteral("Open a video to revise"));
    } else if (asked.empty()) {
        refuse(QStringLiteral("Say how the cuts should change"));
    } else {
        QPointer<Editor> self(this);
        // A copy, because the open video may be edited, closed or deleted while the worker and the
        // conversation run. The finish finds the live video again by this copy's id.
        const Video revised = *open;
        auto building = Workers::run([asked, revised, scope = ideaScope(), copy = project_] {
            return std::make_shared<Reading>(CutToInstruction::revising(revised, asked, scope, copy, Said(copy)));
        });
        const std::shared_ptr<Reading> reading = co_await building;
        ConversationFinish finish = [this, revised](const json::Value& object, const Reading& ended,
                                                    const std::string& model) {
            // The answer is worked out against the video as it stood when the person asked.
            const CutToInstruction::Answer answer = CutToInstruction::answer(object, ended, &revised);
            if (!answer.cuts.empty()) {
                // Nothing is recorded when the video was deleted meanwhile.
                edit("Revise Cuts", [&](Project& project) {
                    for (Video& each : project.videos)
                        if (each.id == revised.id) {
                            // Only the cuts and the run record are written, so a title or a look
                            // changed during the conversation stays.
                            each.cuts = answer.cuts;
                            each.ran(KitId::reviseCuts, runBy(model));
                        }
                });
            }
            // The note is told with or without new cuts. With an empty note the cuts change
            // without a toast or a beep.
            if (!answer.note.empty()) announce(*this, QString::fromStdString(answer.note));
        };
        if (self)
            co_await converse(std::move(*reading), "Revise " + revised.tag(),
                              QString::fromStdString("Revise the cuts of “" + revised.title + "”?"), std::move(finish));
    }
}

}  // namespace tarvi

// The open video given its look or its sound effects by one AI request each.

#include <algorithm>
#include <utility>

#include <QCoro/QCoroFuture>
#include <QPointer>

#include "app/Editor/Editor.h"
#include "app/Editor/KeptMedia.h"
#include "app/Editor/LookLibrary.h"
#include "app/Editor/Preferences.h"
#include "app/Editor/UiPort.h"
#include "app/Editor/Workers.h"
#include "core/AI/Kits/LookKit.h"
#include "core/AI/Kits/SoundKit.h"
#include "core/AI/Reply.h"
#include "core/AI/Said.h"
#include "core/MCP/MCPCalls.h"
#include "core/Playbooks/Library.h"
#include "core/Playbooks/Playbooks.h"
#include "platform/json/Json.h"

namespace tarvi {

namespace {

// The failures of copies into the package, each for the person to see.
using Failures = std::vector<std::string>;

// The sound library's files as the sound kit names them: "Hits/boom.wav", or "ding.wav" at the top.
std::vector<std::string> soundNames(const std::vector<Library::AudioFile>& files) {
    std::vector<std::string> names;
    for (const auto& each : files) {
        const std::string file = each.file.filename().string();
        names.push_back(each.folder.empty() ? file : each.folder + "/" + file);
    }
    return names;
}

// Copies the overlay playbooks the reply names into the package. Blocks.
Failures keepOverlays(const json::Value& reply, const LookLibrary& library, const Path& package) {
    Failures failures;
    const json::Value* overlays = Reply::member(reply, "overlays");
    if (overlays == nullptr || !overlays->is_array()) return failures;
    for (const json::Value& entry : *overlays) {
        const json::Value* id = Reply::member(entry, "playbook");
        if (id == nullptr || !id->is_string()) continue;
        const Book* book = library.overlay(id->get<std::string>());
        if (book == nullptr) continue;
        try {
            Playbooks::copy(*book, package);
        } catch (const UserError& error) {
            failures.emplace_back(error.what());
        }
    }
    return failures;
}

// The library sounds the reply names, kept in the package: name → the project's reference. Names
// outside the library folder and files not there are left out. Blocks.
struct KeptSounds {
    std::map<std::string, std::string> references;
    Failures failures;
};

KeptSounds keepSounds(const std::vector<std::string>& names, const Path& library, const std::optional<Path>& package) {
    KeptSounds kept;
    for (const std::string& name : names) {
        const auto file = MCPCalls::libraryFile(name, library);
        if (!file || !Files::exists(*file)) continue;
        try {
            kept.references.insert_or_assign(name, KeptMedia::keep(package, "sounds", *file));
        } catch (const UserError& error) {
            kept.failures.emplace_back(error.what());
        }
    }
    return kept;
}

// What a kit's reply made of a video's look, worked out on a copy of the project.
struct Applied {
    std::optional<Look> look;
    std::string summary;
    std::optional<std::string> failure;
};

// Applies the reply with `apply` to a copy of the project and gives the video's look after it.
// Blocks: the kits index the whole transcript.
Applied applyToCopy(Project project, const Uuid& video,
                    const std::function<std::string(Project&)>& apply) {
    Applied applied;
    try {
        applied.summary = apply(project);
        const auto changed = std::ranges::find(project.videos, video, &Video::id);
        if (changed != project.videos.end()) applied.look = changed->look;
    } catch (const std::exception& error) {
        applied.failure = error.what();
    }
    return applied;
}

// Puts the new look on the video as the AI run's one step, the run recorded on it, and tells the
// summary with the beep. Only the look is put back: edits made meanwhile to the rest stay.
void takeRun(Editor& editor, Applied applied, const Uuid& video, KitId kit, const std::string& model,
             const std::string& step) {
    if (applied.failure) throw UserError(*applied.failure);
    editor.edit(step, [&](Project& project) {
        for (Video& each : project.videos)
            if (each.id == video) {
                each.look = std::move(applied.look);
                each.ran(kit, Run{.at = Date::now(), .by = Run::By::app, .with = model});
            }
    });
    editor.setToast(QString::fromStdString(applied.summary));
    editor.ui().beep();
}

QString itsQuestion(const Video& video, const char* what) {
    return QString::fromStdString("Give “" + video.title + "” its " + what + "?");
}

}  // namespace

QCoro::Task<> Editor::lookByAI() {
    if (const Video* open = video()) {
        QPointer<Editor> self(this);
        const Video asked = *open;
        auto building = Workers::run([asked, copy = project_] {
            LookLibrary library(Playbooks::library());
            Ask ask = LookKit::ask(asked, copy, Said(copy), library.layoutOffers, library.overlayOffers);
            return std::pair{std::move(library), std::move(ask)};
        });
        std::pair<LookLibrary, Ask> built = co_await building;
        const LookLibrary library = std::move(built.first);
        OnceFinish finish = [self, asked, library](json::Value reply, std::string model,
                                                   std::stop_token stop) -> QCoro::Task<> {
            Failures failures;
            if (self && self->package_) {
                auto copying = Workers::run(
                    [reply, library, package = *self->package_] { return keepOverlays(reply, library, package); });
                failures = co_await copying;
            }
            if (self && !stop.stop_requested()) {
                for (const std::string& failure : failures) self->refuse(QString::fromStdString(failure));
                auto applying = Workers::run([reply, asked, library, copy = self->project_] {
                    return applyToCopy(copy, asked.id, [&](Project& project) {
                        return LookKit::apply(reply, asked, project, library.layouts, library.overlays);
                    });
                });
                Applied applied = co_await applying;
                if (self && !stop.stop_requested())
                    takeRun(*self, std::move(applied), asked.id, KitId::look, model, "Look by AI");
            }
        };
        if (self)
            co_await once(std::move(built.second), "Look for " + asked.tag(), itsQuestion(asked, "look"),
                          std::move(finish));
    } else {
        refuse(QStringLiteral("Open a video first"));
    }
}

QCoro::Task<> Editor::soundByAI() {
    if (const Video* open = video()) {
        QPointer<Editor> self(this);
        const Video asked = *open;
        auto listing = Workers::run([asked, copy = project_, &settings = services_.preferences.store()] {
            const Path folder = Library::sounds(settings);
            const std::vector<std::string> names = soundNames(Library::audioFiles(folder));
            std::optional<Ask> ask;
            if (!names.empty()) ask = SoundKit::ask(asked, copy, Said(copy), names);
            return std::pair{folder, std::move(ask)};
        });
        std::pair<Path, std::optional<Ask>> listed = co_await listing;
        const Path library = std::move(listed.first);
        OnceFinish finish = [self, asked, library](json::Value reply, std::string model,
                                                   std::stop_token stop) -> QCoro::Task<> {
            KeptSounds kept;
            if (self) {
                auto keeping = Workers::run([names = SoundKit::files(reply), library, package = self->package_] {
                    return keepSounds(names, library, package);
                });
                kept = co_await keeping;
            }
            if (self && !stop.stop_requested()) {
                for (const std::string& failure : kept.failures) self->refuse(QString::fromStdString(failure));
                auto applying = Workers::run([reply, asked, sounds = kept.references, copy = self->project_] {
                    return applyToCopy(copy, asked.id, [&](Project& project) {
                        return SoundKit::apply(reply, asked, project, sounds);
                    });
                });
                Applied applied = co_await applying;
                if (self && !stop.stop_requested())
                    takeRun(*self, std::move(applied), asked.id, KitId::sound, model, "Sound by AI");
            }
        };
        if (self && !listed.second)
            refuse(QStringLiteral("The sound library is empty: Settings ▸ General ▸ Sounds"));
        else if (self)
            co_await once(std::move(*listed.second), "Sound for " + asked.tag(), itsQuestion(asked, "sound"),
                          std::move(finish));
    } else {
        refuse(QStringLiteral("Open a video first"));
    }
}

}  // namespace tarvi

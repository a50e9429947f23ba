#include <algorithm>

#include <QCoro/QCoroFuture>

#include "app/Editor/Editor.h"
#include "app/Editor/KeptMedia.h"
#include "app/Editor/Workers.h"
#include "app/MCP/MCPHost.h"
#include "app/MCP/MCPLibraryTools.h"
#include "core/MCP/MCPCalls.h"
#include "core/Playbooks/Library.h"
#include "core/Playbooks/Playbook.h"
#include "core/Playbooks/Playbooks.h"
#include "core/Playbooks/Problem.h"
#include "platform/json/Json.h"
#include "platform/system/UserError.h"

namespace tarvi {

namespace {

std::optional<std::uint64_t> newestStep(const Editor& editor) {
    const auto& past = editor.history().past();
    if (past.empty()) return std::nullopt;
    return past.back().id;
}

// Installed layout playbooks: id → version, the first of an id winning.
std::map<std::string, std::int64_t> layouts() {
    std::map<std::string, std::int64_t> found;
    for (const auto& book : Playbooks::library())
        if (book.playbook.kind == "layout") found.emplace(book.id(), book.version());
    return found;
}

// What keeping a set_sounds call's library sounds in the package gave: the name as the call gave
// it → the package's reference of the copy, or → why no copy could be kept.
struct KeptSounds {
    std::map<std::string, std::string> kept;
    std::map<std::string, std::string> unkept;
};

// The library's sound files a set_sounds call names, each copied into the package. Names of
// copies already kept ("media/…"), names outside the sound library and files that are not there
// are left to the tool, which says there is no such sound. Blocking: the copies may be large.
KeptSounds keepSounds(const std::vector<std::string>& names, const Path& library, const std::optional<Path>& package) {
    KeptSounds sounds;
    for (const auto& name : names) {
        if (name.starts_with("media/")) continue;
        const auto file = MCPCalls::libraryFile(name, library);
        if (!file || !Files::exists(*file)) continue;
        try {
            sounds.kept.insert_or_assign(name, KeptMedia::keep(package, "sounds", *file));
            sounds.unkept.erase(name);
        } catch (const UserError& error) {
            sounds.unkept.insert_or_assign(name, error.what());
            sounds.kept.erase(name);
        }
    }
    return sounds;
}

// write_playbook's reply: the library is written and the assets copied off the main thread.
struct Written {
    std::string text;
    bool failed = false;
};

Written writtenPlaybook(const json::Value& arguments) {
    try {
        return {MCPLibraryTools::writePlaybook(arguments), false};
    } catch (const std::exception& error) {
        return {error.what(), true};
    }
}

}  // namespace

QCoro::Task<MCPHost::Reply> MCPHost::run(const MCPTool& tool, json::Value arguments, QPointer<Editor> editor,
                                         Entry& entry) {
    // One exit only, every local up front: GCC 12 mishandles locals around early co_returns.
    const QPointer<MCPHost> self(this);
    Reply reply;
    Written written;
    KeptSounds sounds;
    MCPCalls::Context context;
    if (tool.name == "write_playbook") {
        written = co_await Workers::run(writtenPlaybook, std::move(arguments));
        reply = {written.text, written.failed};
    } else if (MCPCalls::inApp().contains(tool.name)) {
        try {
            reply = {library(tool.name, arguments, *editor), false};
        } catch (const std::exception& error) {
            reply = {error.what(), true};
        }
    } else {
        if (tool.name == "set_sounds") {
            sounds = co_await Workers::run(keepSounds, MCPCalls::soundsNamed(arguments), Library::sounds(),
                                           editor->package());
            context.sounds = std::move(sounds.kept);
            context.unkept = std::move(sounds.unkept);
        }
        // The window, or the host, may have gone while the sounds were copied.
        if (self && editor)
            reply = runBody(tool, arguments, *editor, entry, std::move(context));
        else
            reply = {"The project was closed before " + tool.name + " could run.", true};
    }
    co_return reply;
}

MCPHost::Reply MCPHost::runBody(const MCPTool& tool, const json::Value& arguments, Editor& editor, Entry& entry,
                                MCPCalls::Context context) {
    // Each part of the context only for the tool that reads it: the layouts are read from the
    // library's files.
    if (tool.name == "set_shots") context.layouts = layouts();
    if (tool.name == "what_changed") context.seen = seen_;
    if (tool.name == "read_loudness") {
        context.missing = editor.missing();
        context.unreadable = editor.unmeasured();
        for (const auto& source : editor.project().sources)
            if (const auto* loudness = editor.loudness(source.id)) context.loudness.emplace(source.id, loudness->levels);
    }
    // A read works on the project as it is; a change on a copy, which replaces the project once
    // the change holds.
    const bool reads = tool.kind == MCPTool::Kind::read;
    std::optional<Project> changed;
    if (!reads) changed = editor.project();
    MCPCalls::Result result;
    try {
        result = reads ? MCPCalls::read(tool.name, arguments, editor.project(), context, &editor.said())
                       : MCPCalls::call(tool.name, arguments, *changed, context, &editor.said());
        // The assistant's changes only: the owner's own edits and the project as stored are not held
        // to these sizes.
        if (result.step) MCPCalls::refuseGrowthPastBounds(editor.project(), *changed);
    } catch (const std::exception& error) {
        return {error.what(), true};
    }

    if (result.step) {
        editor.closeDrag();
        const auto before = newestStep(editor);
        Project old = std::exchange(editor.project(), std::move(*changed));
        editor.commit(*result.step, old);
        // Only a step of its own counts: an unchanged project or an open edit group records none.
        const auto& past = editor.history().past();
        if (!past.empty() && past.back().id != before && past.back().name == *result.step) {
            entry.step = past.back().name;
            entry.made = past.back().id;
            last_ = Made{&editor, past.back().id};
        }
    }
    if (result.looked) {
        const auto& videos = editor.project().videos;
        const auto video = std::find_if(videos.begin(), videos.end(), [&](const Video& v) { return v.id == *result.looked; });
        if (video != videos.end()) seen_.insert_or_assign(video->id, *video);
    }
    return {result.text, false};
}

std::string MCPHost::library(const std::string& tool, const json::Value& arguments, Editor& editor) {
    if (tool == "list_playbooks") return MCPLibraryTools::listPlaybooks();
    if (tool == "read_playbook") return MCPLibraryTools::readPlaybook(arguments);
    if (tool == "playbook_guide") return Playbook::guide();
    if (tool == "list_sounds") return MCPLibraryTools::listSounds(arguments);
    return undoMyLast(editor);
}

std::string MCPHost::undoMyLast(Editor& editor) {
    // A drag still open would otherwise become the newest step and hide the assistant's.
    editor.closeDrag();
    const auto& past = editor.history().past();
    if (!last_ || last_->editor != &editor || past.empty() || past.back().id != last_->step)
        throw Problem("Nothing of yours to take back: the owner has changed something since, or your last call "
                      "changed nothing.");
    const std::string name = past.back().name;
    editor.undo();
    last_.reset();
    return "Took back \u201C" + name + "\u201D.";
}

void MCPHost::undo(const Entry& entry) {
    if (!entry.editor || !entry.made) return;
    Editor& editor = *entry.editor;
    editor.closeDrag();
    const auto& past = editor.history().past();
    if (std::none_of(past.begin(), past.end(), [&](const History::Step& step) { return step.id == *entry.made; }))
        return;
    while (!editor.history().past().empty()) {
        const auto noted = editor.history().past().back().id;
        const Project old = editor.project();
        if (const auto name = editor.step(true)) {
            editor.setToast(QStringLiteral("Undid ") + QString::fromStdString(*name));
            editor.changed(old);
        }
        if (noted == *entry.made) break;
    }
}

}  // namespace tarvi

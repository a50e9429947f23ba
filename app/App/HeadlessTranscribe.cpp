/*
 * Resolves a clip selection against a project read from its package, then runs whisper over the
 * chosen stretches one at a time. The list of work is fixed up front as copies of the clips,
 * because the loop changes the project it was taken from. Each pass transcribes, checks for a
 * signal, merges the lines into the project, writes the package and only then logs and reports, so
 * a run logged as done is one whose lines were written first.
 */
#include "app/App/HeadlessTranscribe.h"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <set>

#include "app/App/HeadlessPackage.h"
#include "app/App/InterruptStop.h"
#include "core/AI/Activity.h"
#include "core/Format/ProjectPackage.h"
#include "core/Intake/ProjectIntake.h"
#include "core/Media/SourceFinder.h"
#include "core/Transcription/Transcription.h"
#include "core/Transcription/Whisper.h"
#include "platform/system/Defaults.h"
#include "platform/text/NumberText.h"

namespace tarvi::HeadlessTranscribe {

namespace {

// "all", or the tags of a comma-separated list with its empty pieces dropped; nothing for "all".
std::optional<std::set<std::string>> tagsOf(const std::string& selection) {
    if (selection == "all") return std::nullopt;
    std::set<std::string> tags;
    std::size_t start = 0;
    // For "C01,,C07" start is 0, then 4, then 5: the empty piece at 4 is dropped, and the last
    // search finds no comma and is clamped to the size, 8. start then becomes 9, which ends the
    // loop. An empty selection gives an empty set, which matches no clip, unlike the nullopt of
    // "all".
    while (start <= selection.size()) {
        const std::size_t comma = std::min(selection.find(',', start), selection.size());
        if (comma > start) tags.insert(selection.substr(start, comma - start));
        start = comma + 1;
    }
    return tags;
}

// The selected clips of footage that is there, by number; clips of one number keep their order.
std::vector<Clip> clipsToDo(const Project& project, const std::string& selection, const std::set<Uuid>& missing) {
    const auto tags = tagsOf(selection);
    std::vector<Clip> clips;
    for (const auto& clip : project.clips) {
        if (tags && !tags->contains(clip.tag())) continue;
        if (missing.contains(clip.source)) continue;
        clips.push_back(clip);
    }
    std::ranges::stable_sort(clips, {}, &Clip::number);
    return clips;
}

// The project's own language wins over the saved default; "th" is used when neither is set.
std::string languageOf(const Project& project) {
    if (project.language) return *project.language;
    return Defaults::shared().string("language").value_or("th");
}

}  // namespace

void transcribe(const std::vector<std::string>& arguments, std::size_t option) {
    const Path package = arguments.at(option + 1);
    Project project = HeadlessPackage::read(package);
    const auto missing = SourceFinder::find(project);
    // A signal stops whisper; the package is written whole or not at all.
    const InterruptStop interrupt;
    // at() throws std::out_of_range when no selection follows the path.
    for (const auto& clip : clipsToDo(project, arguments.at(option + 2), missing)) {
        const Source* found = project.source(clip.source);
        if (found == nullptr) continue;
        const Source source = *found;
        const auto started = std::chrono::steady_clock::now();
        const Project before = project;
        const Whisper engine(Whisper::standardModel());
        Activity activity{.kind = "transcribe",
                          .title = "Transcribe " + clip.tag(),
                          .engine = engine.name(),
                          .started = Date::now()};
        const auto result = Transcription::lines(source, {clip.start, clip.end}, languageOf(project),
                                                 source.note.value_or(""), engine, interrupt.token());
        // Checked before the merge, so that a clip whose run was interrupted leaves neither
        // replaced lines nor a log entry.
        interrupt.throwIfStopped();
        ProjectIntake::replaceLines(project, clip.source, clip.start, clip.end, result.lines);
        ProjectPackage::write(project, package, &before);
        activity.ended = Date::now();
        activity.state = "done";
        activity.request = result.request;
        Activity::log(activity, package);

        // Counted from before the engine is made until after the log entry, so it exceeds the
        // transcription alone.
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
        std::cout << clip.tag() << ": " << result.lines.size() << " lines in " << NumberText::fixed(took.count(), 1)
                  << " s\n";
        for (std::size_t i = 0; i < std::min<std::size_t>(3, result.lines.size()); ++i) {
            std::cout << "    " << result.lines[i].text << '\n';
        }
    }
}

}  // namespace tarvi::HeadlessTranscribe

/*
 * Sets up a real editor over a package in a temporary folder, with a fake clock, UI and player.
 * The constructor writes the package, makes the saver and then opens the editor, which refers to
 * members of the bench object throughout its life.
 */
#include "bench/support/BenchEditor.h"

#include "app/Editor/Workers.h"
#include "app/Support/FakeMediaPlayer.h"
#include "bench/support/BenchApplication.h"
#include "bench/support/UnkeptVolume.h"
#include "core/Format/ProjectPackage.h"
#include "core/History/PackageHistory.h"
#include "platform/system/UserError.h"

namespace tarvi::bench {

void settle() {
    // Workers finish first, so that the results they have queued for the main thread are there
    // when its events are processed.
    Workers::waitForDone();
    QCoreApplication::processEvents();
}

BenchEditor::BenchEditor(Project project, const History* stored) : volume(std::make_unique<UnkeptVolume>()) {
    needApplication();
    ProjectPackage::write(project, package);
    if (stored) ProjectPackage::writeHistory(*stored, package);
    // Made before open(), which gives the editor a raw pointer to it.
    saver = std::make_unique<PackageSaver>(package, project);
    std::set<Uuid> missing;
    for (const Source& source : project.sources) missing.insert(source.id);
    open(std::move(project), std::move(missing));
}

BenchEditor::~BenchEditor() {
    // The editor goes first: it holds a raw pointer to the saver, and what it hands over while
    // closing still comes before the flush.
    editor.reset();
    saver->flush();
}

void BenchEditor::open(Project project, std::set<Uuid> missing) {
    // The new editor is built before the assignment destroys the old one, so for a moment both
    // exist on the same package and saver.
    editor = std::make_unique<Editor>(
        std::move(project), std::move(missing), package, [this](const Project& saved) { saver->save(saved); },
        EditorServices{
            .clock = clock,
            .ui = ui,
            .preferences = preferences,
            .volume = volume,
            .makePlayer = [this](const std::string&) { return std::make_shared<FakeMediaPlayer>(clock); },
            .build = [](CompositionRequest) -> QCoro::Task<VideoComposition> {
                throw UserError("not built in the benchmark");
                // Never reached, but it makes the lambda a coroutine, so the error comes out of
                // the awaited task and not out of the call.
                co_return VideoComposition{};
            },
            .saver = saver.get(),
        });
}

}  // namespace tarvi::bench

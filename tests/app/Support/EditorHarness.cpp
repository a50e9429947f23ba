/*
 * Builds an Editor over a package in a temporary folder, with fake players and with composition
 * builds that wait until a test lets them go. A build the editor asks for is entered in builds and
 * stops at its gate; finish() then opens the gate, with or without a failure. Saves go through the
 * editor's callback, which counts them, to the PackageSaver. The package is written first, so that
 * the saver and the editor start from one that exists.
 */
#include "app/Support/EditorHarness.h"

#include <QCoreApplication>
#include <fstream>
#include <sstream>

#include "app/Editor/Workers.h"
#include "core/Format/ProjectPackage.h"
#include "core/History/PackageHistory.h"
#include "platform/system/UserError.h"

namespace tarvi {

Project smallProject() {
    Project project;
    for (int i = 0; i < 2; ++i) {
        Source source;
        source.path = "/nowhere/footage-" + std::to_string(i) + ".mov";
        source.length = 120;
        project.sources.push_back(source);
    }
    for (int i = 0; i < 3; ++i) {
        Clip clip;
        clip.number = i + 1;
        clip.source = project.sources[i % 2].id;
        // The clips run 0 to 8, 10 to 18 and 20 to 28, from sources 0, 1 and 0.
        clip.start = 10.0 * i;
        clip.end = 10.0 * i + 8;
        project.clips.push_back(clip);
    }
    for (int v = 0; v < 2; ++v) {
        Video video;
        video.number = v + 1;
        video.title = "Video " + std::to_string(v + 1);
        for (int c = 0; c < 3; ++c)
            video.cuts.push_back(Cut{.source = project.sources[c % 2].id, .start = 5.0 * c, .end = 5.0 * c + 4});
        project.videos.push_back(video);
    }
    // The highest numbers given above, for three clips and two videos; they must follow if the
    // loops change.
    project.lastClip = 3;
    project.lastVideo = 2;
    return project;
}

namespace {
std::set<Uuid> allSources(const Project& project) {
    std::set<Uuid> ids;
    for (const Source& source : project.sources) ids.insert(source.id);
    return ids;
}
}  // namespace

EditorHarness::EditorHarness(const Project& project, const History* stored, PackageWriting writing)
    : package(folder.path() / "test.tvproj"),
      defaults(folder.path() / "defaults.json"),
      preferences(defaults),
      volume(std::make_unique<MemoryVolumeStore>(volumeValues)) {
    ProjectPackage::write(project, package);
    if (stored) ProjectPackage::writeHistory(*stored, package);
    saver = std::make_unique<PackageSaver>(package, project, std::move(writing));
    EditorServices services{
        .clock = clock,
        .ui = ui,
        .preferences = preferences,
        .volume = volume,
        .makePlayer =
            [this](const std::string& plays) {
                playerNames.push_back(plays);
                auto player = std::make_shared<FakeMediaPlayer>(clock);
                player->setReadyAtOnce(true);
                players.push_back(player);
                return player;
            },
        .build = [this](CompositionRequest request) -> QCoro::Task<VideoComposition> {
            // Held by pointer, so this reference stays good while the build waits and builds
            // grows.
            Build& build = *builds.emplace_back(std::make_unique<Build>());
            build.request = std::move(request);
            co_await build.gate.wait();
            if (build.failure) throw UserError(*build.failure);
            co_return VideoComposition::make(build.request.video, build.request.project, build.request.missing,
                                             build.request.fonts, build.request.package, 30.0);
        },
        .saver = saver.get(),
    };
    editor = std::make_unique<Editor>(
        project, allSources(project), package,
        [this](const Project& saved) {
            ++saves;
            saver->save(saved);
        },
        std::move(services));
    // With a stored history, settling is left to the test.
    if (!stored) settle();
}

EditorHarness::~EditorHarness() {
    // The editor goes first, because its services hold a bare pointer to the saver.
    editor.reset();
    // Builds still waiting hold suspended coroutines (theirs and the closed editor's); failing
    // them lets both run to their end and free their frames.
    for (std::size_t i = 0; i < builds.size(); ++i)
        if (!builds[i]->finished) finish(i, "The editor closed.");
    saver.reset();
}

void EditorHarness::settle() {
    // The worker hands its result over through a queued signal; a few turns carry it through.
    for (int i = 0; i < 3; ++i) {
        // Waiting comes first, so that a finished worker's result is already queued when the
        // events are processed.
        Workers::waitForDone();
        QCoreApplication::processEvents();
    }
}

void EditorHarness::finish(std::size_t build, std::optional<std::string> failure) {
    Build& which = *builds.at(build);
    // Set before the gate opens, because the build reads it as soon as it goes on.
    which.failure = std::move(failure);
    which.finished = true;
    which.gate.open();
}

void EditorHarness::finishAll() {
    // The size is read anew each turn, so builds begun by finishing an earlier one are finished
    // too.
    for (std::size_t i = 0; i < builds.size(); ++i)
        if (!builds[i]->finished) finish(i);
}

std::string EditorHarness::packageFile(const std::string& name) const {
    // A file that is missing or cannot be opened gives an empty text.
    std::ifstream file(package / name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace tarvi

/*
 * Wires a ProjectController to fakes and keeps what it would show a person, errors and questions
 * about unsaved work, in fields a test can read and set.
 */
#include "app/Support/DocumentHarness.h"

#include "core/Format/ProjectPackage.h"

namespace tarvi {

DocumentHarness::DocumentHarness()
    : defaults(folder.path() / "defaults.json"),
      preferences(defaults),
      volume(std::make_unique<MemoryVolumeStore>(volumeValues)) {
    controller = std::make_unique<ProjectController>(DocumentServices{
        .clock = clock,
        .preferences = preferences,
        .volume = volume,
        .makePlayer =
            [this](const std::string&) {
                auto player = std::make_shared<FakeMediaPlayer>(clock);
                player->setReadyAtOnce(true);
                return player;
            },
        .dropUnsaved =
            [this](const QString&) {
                // Counts each question and answers with drop, which a test can set beforehand.
                ++askedToDrop;
                return drop;
            },
    });
    controller->presentError = [this](const QString& message) { errors.push_back(message); };
}

DocumentHarness::~DocumentHarness() {
    // Closes the documents while the services they were given still live.
    controller->closeAll();
    controller.reset();
}

Path DocumentHarness::makePackage(const std::string& name) const {
    const Path package = folder.path() / name;
    ProjectPackage::create(package);
    return package;
}

}  // namespace tarvi

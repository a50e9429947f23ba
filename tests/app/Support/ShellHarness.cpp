/*
 * Runs the application's shell inside a test process and drives it as a person would. Launching
 * wires the shell to services that record exits, errors and questions about unsaved changes where
 * a test can read them. Helpers wait for the window or card they need and throw when it does not
 * come in time. Packages are made beforehand by running the program's command line, and ending
 * takes the shell down before its workers are waited for.
 */
#include "app/Support/ShellHarness.h"

#include <filesystem>
#include <stdexcept>

#include <QListView>

#include "app/Editor/Player/CompositionPlayer.h"
#include "app/Editor/QtClock.h"
#include "app/Editor/Workers.h"
#include "app/Support/Person.h"
#include "app/Support/WaitFor.h"
#include "app/Window/Browser/ClipCards.h"
#include "app/Window/Sheets/SidebarView.h"
#include "app/Window/ProjectWindowController.h"
#include "core/Format/ProjectPackage.h"
#include "support/RunTarvi.h"

namespace tarvi {

ShellHarness::ShellHarness()
    : defaults(folder.path() / "defaults.json"),
      preferences(defaults),
      volume(std::make_unique<MemoryVolumeStore>(volumeValues)) {}

ShellHarness::~ShellHarness() {
    // A test may have ended the shell itself, or never launched it; then nothing is left to do.
    if (shell_) end();
}

void ShellHarness::launch(std::vector<std::string> arguments) {
    Clock& clock = QtClock::shared();
    shell_ = std::make_unique<Shell>(
        Shell::Services{
            .documents =
                DocumentServices{
                    .clock = clock,
                    .preferences = preferences,
                    .volume = volume,
                    .makePlayer =
                        [&clock, decoders = decoders_](const std::string& plays) {
                            // The players share one decoder cache, held by the callback as well as
                            // by the harness.
                            return std::make_shared<CompositionPlayer>(clock, SoundOutput::standard(clock, plays),
                                                                       decoders);
                        },
                    // The program asks in a box of its own.
                    .dropUnsaved =
                        [this](const QString&) {
                            ++askedToDrop;
                            return true;
                        },
                },
            .startHost = {},
            .exit = [this](int status) { exits.push_back(status); },
        },
        std::move(arguments));
    // Set before the launch, so that failures while the arguments are handled are recorded too.
    shell_->controller().presentError = [this](const QString& message) { errors.push_back(message); };
    shell_->launch();
}

// Exactly one document has to be open: with two, the wait runs out and this throws. The pointer is
// looked up afresh on each try, so none is kept from an earlier one.
ProjectWindowController& ShellHarness::window() {
    ProjectDocument* shown = nullptr;
    waitFor([&] {
        const auto& documents = controller().documents();
        shown = documents.size() == 1 && documents.front()->window().isVisible() ? documents.front() : nullptr;
        return shown != nullptr;
    });
    if (!shown) throw std::runtime_error("no project window showed");
    return shown->window();
}

// Needs a launched shell. Letting go of it here keeps the destructor from ending it a second time.
void ShellHarness::end() {
    shell_->terminate();
    shell_.reset();
    // The program's process waits for its workers as it ends; what they leave is what a person finds.
    Workers::waitForDone();
    // No event loop is left to carry out deleteLater(), so the pending deletions are done here,
    // after the workers that may have led to some.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

Path ShellHarness::packageWithAClip(const std::string& name, const Path& movie) const {
    const Path package = folder.path() / name;
    // The order matters: the first command makes the package that the second adds the movie to.
    // The first to fail stops the rest, and its output goes into the exception.
    for (const auto& arguments : {std::vector<std::string>{"--new", package.string()},
                                  std::vector<std::string>{"--add-files", package.string(), movie.string()}})
        if (const Ran ran = runTarvi(folder.path(), arguments); ran.status != 0)
            throw std::runtime_error("tarvi " + arguments.front() + " failed: " + ran.output);
    return package;
}

void ShellHarness::chooseForFirstClip(const Path& package, const QString& item) {
    // The id comes from the package on disk, and at() throws when it has no clips.
    const Uuid clip = ProjectPackage::read(package).clips.at(0).id;
    ClipCards* cards = nullptr;
    std::optional<QRectF> frame;
    ProjectWindowController& shown = window();
    // The browser opens on the sources: the clips are one row of the sidebar away.
    Person::clickRow(shown.findChild<SidebarView*>()->list(), QStringLiteral("Clips"));
    // Cards may take a moment to be laid out, and the window may have several such views: one
    // counts only when it is visible and has a frame for the clip.
    waitFor([&] {
        for (ClipCards* each : shown.findChildren<ClipCards*>())
            if (each->isVisible() && (frame = each->frameOf(clip))) cards = each;
        return cards != nullptr;
    });
    if (!cards) throw std::runtime_error("no card of the clip shows");
    // The menu opens on the viewport, so the middle of the card is turned into the viewport's
    // coordinates.
    Person::chooseFromContextMenu(*cards->viewport(), cards->toViewport(frame->center()).toPoint(), item);
}

}  // namespace tarvi

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/App/Shell.h"
#include "app/Editor/Preferences.h"
#include "app/Editor/PreviewVolume.h"
#include "app/Support/MemoryVolumeStore.h"
#include "platform/media/DecoderCache.h"
#include "support/TemporaryFolder.h"

namespace tarvi {

class ProjectWindowController;

// The application as the program wires it — documents, menus, delegate, real players, real
// dialogs — over private preferences in a temporary folder. Ending it does what the program does
// after its event loop: the shell terminates, goes, and the workers finish.
class ShellHarness {
public:
    TemporaryFolder folder;
    Defaults defaults;
    Preferences preferences;
    MemoryVolumeStore::Values volumeValues;
    PreviewVolume volume;
    // Each status the application was told to exit with.
    std::vector<int> exits;
    // What the application told of failures, in a box of its own.
    std::vector<QString> errors;
    // How often closing asked whether to let unsaved changes go (always answered yes).
    int askedToDrop = 0;

    ShellHarness();
    ~ShellHarness();

    // Launches as the program does with these arguments after its name.
    void launch(std::vector<std::string> arguments = {});

    ProjectController& controller() { return shell_->controller(); }
    // The window of the one open project, once it shows; throws when none does.
    ProjectWindowController& window();
    // What the program does once told to exit; the harness does it as it goes if not before.
    void end();

    // A package in the folder with the movie added as the command line adds it: one source and
    // its clip.
    Path packageWithAClip(const std::string& name, const Path& movie) const;
    // Right-clicks the card of the package's first clip in the open window's browser and picks
    // the item of its menu; throws when no card shows.
    void chooseForFirstClip(const Path& package, const QString& item);

private:
    std::shared_ptr<DecoderCache> decoders_ = std::make_shared<DecoderCache>();
    std::unique_ptr<Shell> shell_;
};

}  // namespace tarvi

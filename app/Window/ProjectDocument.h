#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include <QObject>

#include "app/Editor/CompositionBuilder.h"
#include "app/Editor/Player/MediaPlayer.h"
#include "app/Window/WindowUi.h"
#include "core/Format/Project.h"
#include "platform/system/Clock.h"
#include "platform/system/Files.h"

namespace tarvi {

class Editor;
class PackageSaver;
class Preferences;
class PreviewVolume;
class ProjectWindowController;

// What a document is given to make its editor and window; each replaceable in tests.
struct DocumentServices {
    Clock& clock;
    Preferences& preferences;
    PreviewVolume& volume;
    std::function<std::shared_ptr<MediaPlayer>(const std::string& plays)> makePlayer;
    CompositionBuilder build = buildOnWorker;
    // Asked when closing would drop changes that could not be saved, with the reason; true lets
    // them go. None: they are dropped without asking (the screenshot mode shows no dialog).
    std::function<bool(const QString& reason)> dropUnsaved;
    // Whether a closed window keeps its frame for the next opening of its package (the screenshot
    // mode resizes windows for its pictures and must not leave those sizes behind).
    bool keepFrames = true;
};

// One open project package: its editor, its window, and the package saved in place after every
// change the editor saves. It never holds a change back: there is no Save step and no dirty state.
// Main thread only; the package is written on the saver's thread.
class ProjectDocument : public QObject {
    Q_OBJECT
public:
    // A package as read from disk, with its sources looked for.
    struct Read {
        Project project;  // with the sources found elsewhere corrected
        Project saved;    // exactly as on disk
        std::set<Uuid> missing;
        // Why no change can be saved into the package (a read-only disk or folder), when none can.
        std::optional<std::string> unwritable;
    };
    // Reads the package, removes the temporary files that writers killed mid-write left in it,
    // and finds its sources; blocking, so callers run it on a worker. Throws the package's errors.
    static Read read(const Path& package);

    // Makes the editor and the window (not shown yet); corrections found while reading are
    // written at once, without an undo step.
    ProjectDocument(Path package, Read read, DocumentServices services, QObject* parent = nullptr);
    ~ProjectDocument() override;

    const Path& package() const { return package_; }
    // The package name without its extension.
    QString title() const;
    Editor& editor() { return *editor_; }
    ProjectWindowController& window() { return *window_; }

    // Shows the window, minimised or not, and brings it to the front with the keys.
    void show();
    // Blocks until every save asked for so far is written.
    void flush();
    // Whether closing may ask the person about changes that could not be saved: a window closed
    // asks, the application ending does not, for it ends whatever the answer and nobody may be
    // there to give one.
    enum class Closing { asking, ending };
    // Writes the undo history and any change a failed save left behind, stops both players, keeps
    // the window's frame and hides the window. False when a change could not be saved and the
    // person, asked, chose to keep the window open.
    bool close(Closing closing);

    // The first free name beside the package: "Trip copy", then "Trip copy 2", "Trip copy 3"…;
    // throws UserError when none of FreeNames::most is free.
    static Path duplicatePath(const Path& package);
    // Copies the package whole to duplicatePath(); the copy's path. Blocking, so callers run it
    // on a worker. Throws FileError; a partly made copy is removed.
    static Path duplicate(const Path& package);
    // Renames the package within its folder to the path given. Blocking, so callers run it on a
    // worker. Throws UserError when something is there already, FileError when it fails; the
    // package then stays where it was.
    static void rename(const Path& package, const Path& renamed);
    // Copies the package whole to the path given, then removes it from its old place. Blocking,
    // so callers run it on a worker. Throws as rename(); a partly made copy is removed and the
    // package stays where it was. A copy that cannot be removed from its old place is left there
    // beside the new one, which is then the document.
    static void move(const Path& package, const Path& moved);
    // Shows the package in the file manager; says so in a toast when that could not be done.
    void showInFiles();

signals:
    // The person asked to close the window.
    void closeRequested();

private:
    void saveNow(const Project& project);

    Path package_;
    DocumentServices services_;
    WindowUi ui_;
    std::unique_ptr<PackageSaver> saver_;
    std::unique_ptr<Editor> editor_;
    std::unique_ptr<ProjectWindowController> window_;
};

}  // namespace tarvi

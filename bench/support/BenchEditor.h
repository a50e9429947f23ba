#pragma once

#include <memory>
#include <set>

#include "app/Editor/Editor.h"
#include "app/Editor/PackageSaver.h"
#include "app/Editor/Preferences.h"
#include "app/Editor/PreviewVolume.h"
#include "app/Support/FakeClock.h"
#include "app/Support/FakeUiPort.h"
#include "core/History/History.h"
#include "support/TemporaryFolder.h"

namespace tarvi::bench {

// Lets worker results reach the main thread.
void settle();

// An editor on a package of a project (with its stored history, if any), its files all missing
// and every composition build failing at once, so only the editor's own work is timed. Makes the
// application object the editor's signals and coroutines need.
class BenchEditor {
public:
    explicit BenchEditor(Project project, const History* stored = nullptr);
    ~BenchEditor();

    // Opens an editor on the project in place of the current one.
    void open(Project project, std::set<Uuid> missing);

    TemporaryFolder folder;
    Path package = folder.path() / "large.tvproj";
    FakeClock clock;
    FakeUiPort ui;
    Defaults defaults{folder.path() / "defaults.json"};
    Preferences preferences{defaults};
    PreviewVolume volume;
    std::unique_ptr<PackageSaver> saver;
    std::unique_ptr<Editor> editor;
};

}  // namespace tarvi::bench

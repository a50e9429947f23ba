#pragma once

#include <memory>
#include <vector>

#include <QCoro/QCoroTask>

#include "app/Editor/Preferences.h"
#include "app/Editor/PreviewVolume.h"
#include "app/Support/FakeClock.h"
#include "app/Support/FakeMediaPlayer.h"
#include "app/Support/MemoryVolumeStore.h"
#include "app/Window/ProjectController.h"
#include "support/TemporaryFolder.h"

namespace tarvi {

// A document controller over a temporary folder, with private defaults, a fake clock and fake
// players; failures it would tell are kept instead.
class DocumentHarness {
public:
    TemporaryFolder folder;
    FakeClock clock;
    Defaults defaults;
    Preferences preferences;
    MemoryVolumeStore::Values volumeValues;
    PreviewVolume volume;
    std::vector<QString> errors;
    int askedToDrop = 0;
    bool drop = true;
    std::unique_ptr<ProjectController> controller;

    DocumentHarness();
    ~DocumentHarness();

    // A new empty package in the folder.
    Path makePackage(const std::string& name) const;
    // Runs the task to its end, letting the workers report back.
    template <typename T>
    static T await(QCoro::Task<T> task) {
        return QCoro::waitFor(std::move(task));
    }
    static void await(QCoro::Task<> task) { QCoro::waitFor(std::move(task)); }
};

}  // namespace tarvi

#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Editor/Editor.h"
#include "app/Editor/PackageSaver.h"
#include "app/Editor/Preferences.h"
#include "app/Editor/PreviewVolume.h"
#include "app/Support/FakeClock.h"
#include "app/Support/FakeMediaPlayer.h"
#include "app/Support/FakeUiPort.h"
#include "app/Support/Gate.h"
#include "app/Support/MemoryVolumeStore.h"
#include "support/TemporaryFolder.h"

namespace tarvi {

// A small project of two sources (their files absent, so every build is quick and real), three
// clips and two videos of three cuts each.
Project smallProject();

// An editor on a temporary package with a fake clock, window and players, and composition builds
// that wait until the test finishes them, in any order.
class EditorHarness {
public:
    struct Build {
        CompositionRequest request;
        Gate gate;
        std::optional<std::string> failure;
        bool finished = false;
    };

    TemporaryFolder folder;
    Path package;
    FakeClock clock;
    FakeUiPort ui;
    Defaults defaults;
    Preferences preferences;
    MemoryVolumeStore::Values volumeValues;
    PreviewVolume volume;
    std::vector<std::shared_ptr<FakeMediaPlayer>> players;  // [0] the video player, [1] the source viewer's
    std::vector<std::string> playerNames;                   // each player's sound as named, in order
    std::deque<std::unique_ptr<Build>> builds;
    std::unique_ptr<PackageSaver> saver;
    int saves = 0;
    std::unique_ptr<Editor> editor;

    // Writes the project into the package, then opens the editor on it. With a stored history,
    // that goes into the package too and is left being read; without, the empty history is read.
    // The editor's saves write the package through `writing`.
    explicit EditorHarness(const Project& project = smallProject(), const History* stored = nullptr,
                           PackageWriting writing = PackageWriting::toDisk());
    ~EditorHarness();

    FakeMediaPlayer& videoPlayer() { return *players.at(0); }
    FakeMediaPlayer& sourcePlayer() { return *players.at(1); }

    // Lets the worker results waiting for the main thread arrive (history read, loudness).
    static void settle();
    // Finishes the build, failing with the message when one is given.
    void finish(std::size_t build, std::optional<std::string> failure = std::nullopt);
    // Finishes every build not finished yet, oldest first.
    void finishAll();
    // The text of a file of the package; empty when absent.
    std::string packageFile(const std::string& name) const;
};

}  // namespace tarvi

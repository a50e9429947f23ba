#pragma once

#include <memory>
#include <vector>

#include <QImage>

#include "app/Editor/Editor.h"
#include "app/Editor/Player/CompositionPlayer.h"
#include "app/Editor/Preferences.h"
#include "app/Editor/PreviewVolume.h"
#include "app/Support/FakeClock.h"
#include "app/Support/FakeUiPort.h"
#include "app/Support/MemoryVolumeStore.h"
#include "app/Window/Viewer/VideoViewer.h"
#include "support/TemporaryFolder.h"

namespace tarvi {

// The video viewer (400 × 600, shown) of an editor whose players are the program's own, drawing
// real frames of real footage through real builds of the video, with silent sound and a fake
// clock that stands until a test moves it. The project holds the movie as its one source, with one
// clip over its whole length. Main thread only.
class RealPlayersViewer {
public:
    RealPlayersViewer(const Path& movie, double length);

    // A new video of the project's clip, opened in the viewer as Clips makes it.
    void makeVideoOfTheClip();
    // The viewer's picture of the video now, as shown.
    QImage shown() const;

    TemporaryFolder folder;
    Project project;
    FakeClock clock;
    FakeUiPort ui;
    std::vector<std::shared_ptr<CompositionPlayer>> players;  // [0] the video player
    Defaults defaults{folder.path() / "defaults.json"};
    Preferences preferences{defaults};
    MemoryVolumeStore::Values volumeValues;
    PreviewVolume volume{std::make_unique<MemoryVolumeStore>(volumeValues)};
    Editor editor;
    VideoViewer viewer{editor};
};

}  // namespace tarvi

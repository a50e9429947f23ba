#pragma once

#include <memory>
#include <vector>

#include "app/Editor/Editor.h"
#include "app/Editor/Player/CompositionPlayer.h"
#include "app/Editor/Preferences.h"
#include "app/Editor/PreviewVolume.h"
#include "app/Editor/QtClock.h"
#include "app/Support/FakeUiPort.h"
#include "core/Render/VideoComposition.h"
#include "support/TemporaryFolder.h"

namespace tarvi::bench {

// An editor on a project (without a package) as it plays in the program: the real clock, players
// and sound output, the project's first video built at once into the composition given (another,
// once opened, built from the project). Main thread only.
class PlayingEditor {
public:
    PlayingEditor(const Project& project, VideoComposition built);

    CompositionPlayer& videoPlayer() { return *players.at(0); }

    QtClock clock;
    FakeUiPort ui;
    TemporaryFolder folder;
    Defaults defaults{folder.path() / "defaults.json"};
    Preferences preferences{defaults};
    PreviewVolume volume;
    std::vector<std::shared_ptr<CompositionPlayer>> players;  // [0] the video player, [1] the source viewer's
    std::unique_ptr<Editor> editor;
};

}  // namespace tarvi::bench

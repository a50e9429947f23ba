#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include <QImage>

#include "app/Editor/Editor.h"
#include "app/Editor/Player/CompositionPlayer.h"
#include "app/Editor/Player/SilentSoundOutput.h"
#include "app/Support/FakeClock.h"
#include "app/Support/FakeUiPort.h"
#include "app/Support/MemoryVolumeStore.h"
#include "app/Support/WaitFor.h"
#include "app/Window/Viewer/PlayerLayerView.h"
#include "app/Window/Viewer/VideoViewer.h"
#include "core/Render/CaptionCache.h"
#include "core/Render/Stills.h"
#include "support/TemporaryFolder.h"
#include "support/TestMedia.h"

namespace tarvi {
namespace {

// A second of footage of that size with gentle waves of colour, which scale alike whichever
// filter shrinks them, and which change from picture to picture.
Path wavesFootage(const Path& folder, const std::string& size) {
    const Path file = folder / ("waves-" + size + ".mp4");
    TestMedia::ffmpeg("-f lavfi -i \"nullsrc=size=" + size + ":rate=10:duration=1,format=yuv420p,"
                      "geq=lum='128+80*sin((X+N*20)/70)*cos(Y/90)':cb='128+50*sin(Y/120)':cr='128+50*cos((X-N*9)/110)'\" "
                      "-c:v libx264 -preset ultrafast -crf 12 -g 5 '" + file.string() + "'");
    return file;
}

Project wavesProject(const Path& movie) {
    Project project;
    project.groups.push_back(SourceGroup{.name = "Footage"});
    Source source{.group = project.groups[0].id, .path = movie.string(), .length = 1};
    project.sources.push_back(source);
    project.clips.push_back(Clip{.number = 1, .source = source.id, .start = 0, .end = 1});
    project.lastClip = 1;
    return project;
}

// The mean difference per colour channel, in levels of 255, of two images of one size.
double meanDifference(const QImage& a, const QImage& b) {
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            sum += std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) + std::abs(p.blue() - q.blue());
        }
    return sum / (3.0 * a.width() * a.height());
}

// An editor whose players are the program's own, with a new video made from the project's
// clip, shown in a viewer.
struct ViewerOfANewVideo {
    explicit ViewerOfANewVideo(Project made) : project(std::move(made)) {
        viewer.resize(400, 600);
        viewer.show();
        editor.hold(project.clips[0].id);
        editor.newVideoFromSelection();
    }

    // The viewer's picture of the video now, as shown.
    QImage shown() const {
        const QRect program = viewer.programView().geometry();
        return viewer.pictureArea().grab().toImage().copy(program).convertToFormat(QImage::Format_RGB32);
    }

    TemporaryFolder folder;
    Project project;
    FakeClock clock;
    FakeUiPort ui;
    std::vector<std::shared_ptr<CompositionPlayer>> players;  // [0] the video player
    Defaults defaults{folder.path() / "defaults.json"};
    Preferences preferences{defaults};
    MemoryVolumeStore::Values volumeValues;
    PreviewVolume volume{std::make_unique<MemoryVolumeStore>(volumeValues)};
    Editor editor{project, {}, std::nullopt, [](const Project&) {},
                  EditorServices{
                      .clock = clock,
                      .ui = ui,
                      .preferences = preferences,
                      .volume = volume,
                      .makePlayer =
                          [this] {
                              players.push_back(std::make_shared<CompositionPlayer>(
                                  clock, std::make_unique<SilentSoundOutput>(clock, [](std::span<const float>) {})));
                              return players.back();
                          },
                  }};
    VideoViewer viewer{editor};
};

// Footage of the sizes phones and vertical exports store, whose widths the scaler's blocks do not
// divide: the viewer shows the picture a still of the same moment shows, within what the export
// tests allow between a still and the exported movie.
TEST(VideoViewerStill, TheViewerShowsTheStillOfTheMomentForFootageOfEverySize) {
    for (const char* size : {"1080x1920", "1080x1350", "1080x1080", "1000x1600", "1912x1080"}) {
        SCOPED_TRACE(size);
        TemporaryFolder footage;
        ViewerOfANewVideo shown(wavesProject(wavesFootage(footage.path(), size)));
        ASSERT_NE(shown.editor.video(), nullptr);
        constexpr double kMoment = 0.5;
        // Sought once the new video plays in the player, as a person would.
        ASSERT_TRUE(waitFor([&] {
            if (shown.players.empty()) return false;
            if (shown.editor.playback().time() != kMoment) shown.editor.playback().seek(kMoment);
            return shown.players[0]->shownTime() == kMoment;
        }, 20000));
        CaptionCache captions;
        const graphics::Image frame =
            Stills::frame(*shown.editor.video(), shown.editor.project(), {}, "", std::nullopt, kMoment, nullptr, captions);
        const graphics::PixelBuffer still = frame.render(frame.extent());
        const QImage stillImage(reinterpret_cast<const uchar*>(still.data()), still.width(), still.height(), still.stride(),
                                QImage::Format_ARGB32_Premultiplied);
        // The viewer draws the picture in its own time: the difference falls once it has.
        double difference = 255;
        EXPECT_TRUE(waitFor([&] {
            const QImage viewed = shown.shown();
            const QImage expected = stillImage.scaled(viewed.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                        .convertToFormat(QImage::Format_RGB32);
            difference = meanDifference(viewed, expected);
            return difference <= 3.0;
        })) << difference;
    }
}

}  // namespace
}  // namespace tarvi

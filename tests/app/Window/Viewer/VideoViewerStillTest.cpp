#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include <QImage>

#include "app/Support/RealPlayersViewer.h"
#include "app/Support/WaitFor.h"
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

// Footage of the sizes phones and vertical exports store, whose widths the scaler's blocks do not
// divide: the viewer shows the picture a still of the same moment shows, within what the export
// tests allow between a still and the exported movie.
TEST(VideoViewerStill, TheViewerShowsTheStillOfTheMomentForFootageOfEverySize) {
    for (const char* size : {"1080x1920", "1080x1350", "1080x1080", "1000x1600", "1912x1080"}) {
        SCOPED_TRACE(size);
        TemporaryFolder footage;
        RealPlayersViewer shown(wavesFootage(footage.path(), size), 1);
        shown.makeVideoOfTheClip();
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

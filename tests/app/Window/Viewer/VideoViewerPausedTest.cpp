#include <gtest/gtest.h>

#include <QImage>
#include <cmath>

#include "app/Support/RealPlayersViewer.h"
#include "app/Support/WaitFor.h"
#include "core/Format/RawValue.h"
#include "platform/media/MediaTime.h"
#include "support/TemporaryFolder.h"
#include "support/TestMedia.h"

namespace tarvi {
namespace {

// 4 s of red footage with a blue block where a face is looked for by default (the lower right),
// so that each framing paints the top and the bottom of a vertical picture its own way: split
// red over blue, face blue over blue, content red over red.
Path faceFootage(const Path& folder) {
    const Path file = folder / "face.mp4";
    TestMedia::ffmpeg("-f lavfi -i color=c=red:size=320x180:rate=30:duration=4 "
                      "-vf drawbox=x=192:y=79:w=122:h=101:color=blue:t=fill "
                      "-c:v libx264 -preset ultrafast -g 15 -pix_fmt yuv420p -an '" + file.string() + "'");
    return file;
}

enum class Ink { red, blue, other };

Ink inkOf(QColor colour) {
    if (colour.red() > 180 && colour.blue() < 80) return Ink::red;
    if (colour.blue() > 180 && colour.red() < 80) return Ink::blue;
    return Ink::other;
}

// The inks of a vertical picture, a quarter of the way down and a quarter up.
struct Picture {
    Ink top;
    Ink bottom;
    bool operator==(const Picture&) const = default;
};

constexpr Picture split{Ink::red, Ink::blue};
constexpr Picture face{Ink::blue, Ink::blue};
constexpr Picture content{Ink::red, Ink::red};

// The viewer of an editor whose players are the program's own, with play never started (the clock
// stands).
class VideoViewerPausedTest : public ::testing::Test {
protected:
    // What the viewer paints now.
    Picture painted() {
        const QImage image = shown.shown();
        const int x = image.width() / 2;
        return {inkOf(image.pixelColor(x, image.height() / 4)),
                inkOf(image.pixelColor(x, image.height() - 1 - image.height() / 4))};
    }
    bool paints(Picture wanted) {
        return waitFor([&] { return painted() == wanted; }, 10000);
    }

    TemporaryFolder footage;
    RealPlayersViewer shown{faceFootage(footage.path()), 4};
    Editor& editor = shown.editor;
};

TEST_F(VideoViewerPausedTest, EveryFramingKeyOfANewVideoIsPaintedWhilePaused) {
    shown.makeVideoOfTheClip();
    ASSERT_TRUE(paints(split)) << "the new video's own picture";

    // A ruler's seek lands anywhere (these between two ticks of 1/600 s, and inside a frame); the
    // playhead stands on the start of the frame it lands in, and the shot a key puts there shows.
    const struct {
        double playhead;
        Shot::Layout layout;
        Picture shows;
    } keys[] = {
        {1 + 0.4 / kTicksPerSecond, Shot::Layout::face, face},  // the video's first look
        {1 + 0.4 / kTicksPerSecond, Shot::Layout::content, content},
        {1 + 0.4 / kTicksPerSecond, Shot::Layout::split, split},
        {2.5 + 0.45 / kTicksPerSecond, Shot::Layout::face, face},
        {3 + 0.35 / kTicksPerSecond, Shot::Layout::content, content},
    };
    for (const auto& key : keys) {
        const double frame = std::floor(key.playhead * 30) / 30;
        if (editor.playback().time() != frame) {
            editor.playback().seek(key.playhead);
            ASSERT_TRUE(waitFor([&] { return shown.players[0]->shownTime() == frame; })) << key.playhead;
        }
        const Picture before = painted();
        ASSERT_NE(before, key.shows) << key.playhead;
        editor.cutTo(key.layout);
        EXPECT_TRUE(paints(key.shows)) << key.playhead << " " << rawValue(key.layout);
        EXPECT_EQ(editor.playback().time(), frame);
    }
    EXPECT_EQ(editor.video()->look->shots.size(), 3U);
}

}  // namespace
}  // namespace tarvi

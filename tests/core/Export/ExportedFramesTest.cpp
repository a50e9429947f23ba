#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "../Render/MediaProject.h"
#include "core/Export/Exporter.h"
#include "core/Render/Stills.h"
#include "platform/media/FrameReader.h"
#include "support/TemporaryFolder.h"

namespace tarvi {
namespace {

// Moving stripes and colour waves in which every pixel changes from one picture to the next,
// stored sideways with a display matrix when `turned`, as phones record.
Path movingFootage(const Path& folder, const std::string& name, const std::string& size, const std::string& rate,
                   bool turned) {
    const Path made = folder / (name + ".mp4");
    const Path stored = turned ? folder / (name + "-stored.mp4") : made;
    TestMedia::ffmpeg("-f lavfi -i \"nullsrc=size=" + size + ":rate=" + rate +
                      ":duration=1.2,format=yuv420p,geq=lum='128+90*sin((X+N*13)/9)*cos(Y/11)'"
                      ":cb='128+60*sin(Y/20)':cr='128+60*cos((X-N*7)/25)'\" -c:v libx264 -preset ultrafast -crf 12 -g 10 '" +
                      stored.string() + "'");
    if (turned) TestMedia::ffmpeg("-i '" + stored.string() + "' -c copy -metadata:s:v:0 rotate=90 '" + made.string() + "'");
    return made;
}

// The mean difference per colour channel of two opaque frames of one size, in levels of 255.
double meanDifference(const VideoFrame& movie, const graphics::PixelBuffer& still) {
    EXPECT_EQ(movie.width, still.width());
    EXPECT_EQ(movie.height, still.height());
    double sum = 0;
    for (int y = 0; y < still.height(); ++y)
        for (int x = 0; x < still.width(); ++x) {
            const std::uint8_t* m = movie.row(y) + static_cast<std::ptrdiff_t>(x) * 4;
            const std::uint32_t s = still.at(x, y);
            sum += std::abs(m[0] - int(graphics::Pixel::blue(s))) + std::abs(m[1] - int(graphics::Pixel::green(s))) +
                   std::abs(m[2] - int(graphics::Pixel::red(s)));
        }
    return sum / (3.0 * still.width() * still.height());
}

// The largest mean difference per colour channel of one row of two opaque frames of one size: a
// layer drawn out of place or in other colours shows in its rows however little of the frame it
// covers.
double largestRowDifference(const VideoFrame& movie, const graphics::PixelBuffer& still) {
    double largest = 0;
    for (int y = 0; y < still.height(); ++y) {
        double sum = 0;
        for (int x = 0; x < still.width(); ++x) {
            const std::uint8_t* m = movie.row(y) + static_cast<std::ptrdiff_t>(x) * 4;
            const std::uint32_t s = still.at(x, y);
            sum += std::abs(m[0] - int(graphics::Pixel::blue(s))) + std::abs(m[1] - int(graphics::Pixel::green(s))) +
                   std::abs(m[2] - int(graphics::Pixel::red(s)));
        }
        largest = std::max(largest, sum / (3.0 * still.width()));
    }
    return largest;
}

struct ExportedFootage {
    std::string name;
    std::string size;
    std::string rate;
    double pictureRate;
    bool turned;
};

TEST(ExportedFrames, SplitExportShowsTheStillsFramesExactly) {
    // HD footage is sampled straight from its planes into the encoder's pictures; smaller footage
    // (another colour matrix) and turned footage are drawn as pixels first.
    const ExportedFootage cases[] = {{"ntsc", "480x270", "30000/1001", 30000.0 / 1001, false},
                             {"phone", "480x270", "30", 30, true},
                             {"hd", "1280x720", "30", 30, false}};
    for (const ExportedFootage& footage : cases) {
        SCOPED_TRACE(footage.name);
        TemporaryFolder folder;
        Project project;
        Video video{.number = 1};
        video.aspect = Video::Aspect::vertical;
        const Path made = movingFootage(folder.path(), footage.name, footage.size, footage.rate, footage.turned);
        video.cuts = {Cut{.source = mediaTest::addSource(project, made),
                          .start = 0,
                          .end = 1}};
        const Path movie = folder.path() / "out.mp4";
        Exporter::exportVideo(video, project, {}, "", std::nullopt, 30, movie, false, false, false, {});

        FrameReader reader(movie, {});
        CaptionCache captions;
        const auto still = [&](double t) {
            const graphics::Image frame = Stills::frame(video, project, {}, "", std::nullopt, t, nullptr, captions);
            return frame.render(frame.extent());
        };
        for (int k : {4, 13, 22}) {
            const double t = k / 30.0;
            const auto exported = reader.frame(t);
            ASSERT_TRUE(exported) << k;
            const double same = meanDifference(*exported, still(t));
            const double next = meanDifference(*exported, still(t + 1 / footage.pictureRate));
            EXPECT_LE(same, 3.0) << k;
            EXPECT_GT(next, std::max(3 * same, 6.0)) << k;
        }
    }
}

TEST(ExportedFrames, CaptionsAndAStickerOverSampledFootageShowAsInTheStills) {
    // Their ink is laid onto the samples of the footage under it rather than drawn with it.
    TemporaryFolder folder;
    Project project;
    Video video{.number = 1};
    video.aspect = Video::Aspect::vertical;
    const Path made = movingFootage(folder.path(), "hd", "1280x720", "30", false);
    const Uuid source = mediaTest::addSource(project, made);
    video.cuts = {Cut{.source = source, .start = 0, .end = 1}};
    project.transcripts[source] = Transcript{.lines = {Line{.start = 0, .end = 1, .text = "the quick brown fox jumps"}}};
    Look look;
    look.shots = {Shot{.source = source, .at = 0, .layout = Shot::Layout::split}};
    look.captions.on = true;
    look.overlays = {Overlay{.playbook = "stock.sticker", .source = source, .at = 0, .length = 1, .stretch = true}};
    video.look = look;
    const Path movie = folder.path() / "out.mp4";
    Exporter::exportVideo(video, project, {}, "", std::nullopt, 30, movie, false, false, false, {});

    FrameReader reader(movie, {});
    CaptionCache captions;
    for (int k : {4, 13, 22}) {
        const double t = k / 30.0;
        const graphics::Image frame = Stills::frame(video, project, {}, "", std::nullopt, t, nullptr, captions);
        const graphics::PixelBuffer still = frame.render(frame.extent());
        const auto exported = reader.frame(t);
        ASSERT_TRUE(exported) << k;
        EXPECT_LE(meanDifference(*exported, still), 3.0) << k;
        EXPECT_LE(largestRowDifference(*exported, still), 7.0) << k;
    }
}

}  // namespace
}  // namespace tarvi

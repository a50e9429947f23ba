#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <mutex>

#include "core/Playbooks/Footage.h"
#include "core/Playbooks/PlaybookMedia.h"
#include "core/Render/CaptionText.h"
#include "platform/graphics/Generators.h"
#include "platform/graphics/Png.h"
#include "platform/system/CloudFiles.h"
#include "tests/support/TemporaryFolder.h"

namespace tarvi {
namespace {

using graphics::Image;
using graphics::Rect;
namespace Pixel = graphics::Pixel;

// Finds the left half of every picture as its subject, counting its calls and the sizes it saw.
class LeftHalf final : public Segmenter {
public:
    // Gives white over the left half and opaque black over the rest, at the picture's size but
    // with its corner at 0,0. The rounding keeps the mask on whole pixels.
    std::optional<Image> mask(const Image& picture) const override {
        const Rect e = picture.extent();
        // The threads test calls this from four threads at once, so the counter and the size
        // change under the lock.
        const std::lock_guard guard(lock_);
        ++calls;
        seen = e;
        return graphics::constantColour({1, 1, 1, 1})
            .cropped({0, 0, std::round(e.width / 2), std::round(e.height)})
            .composited(graphics::constantColour({0, 0, 0, 1}).cropped({0, 0, std::round(e.width), std::round(e.height)}));
    }
    // Mutable because mask() is const but still has to lock and record.
    mutable std::mutex lock_;
    mutable int calls = 0;
    mutable Rect seen;
};

PlaybookMedia::Limits limits() { return PlaybookMedia::Limits{}; }

TEST(PlaybookMedia, CutoutsAreAnalysedSmallAndKeptPerFifteenthOfASecond) {
    auto segmenter = std::make_shared<LeftHalf>();
    PlaybookMedia media(segmenter, limits());
    const Image wide = graphics::constantColour({1, 0, 0, 1}).cropped({10, 20, 1920, 1080});
    const Image cut = media.cutout(wide, "A#0", 2.00);
    // The picture goes in shrunk to 512 wide and moved to the origin: 1080 * 512 / 1920 = 288.
    EXPECT_EQ(segmenter->seen, (Rect{0, 0, 512, 288}));
    EXPECT_EQ(cut.extent(), wide.extent());
    // The picture spans x from 10 to 1930, so its middle is 970: 20 lies in the kept half and 1900
    // in the removed one. This also shows the mask was scaled up and moved back over the picture.
    EXPECT_EQ(Pixel::alpha(cut.render({20, 500, 1, 1}).at(0, 0)), 255u);
    EXPECT_EQ(Pixel::alpha(cut.render({1900, 500, 1, 1}).at(0, 0)), 0u);
    // Times are cut down to fifteenths, not rounded: 2.00 * 15 = 30 and 2.06 * 15 = 30.9 share
    // slot 30, while 2.07 * 15 = 31.05 opens slot 31.
    media.cutout(wide, "A#0", 2.06);
    EXPECT_EQ(segmenter->calls, 1);
    media.cutout(wide, "A#0", 2.07);
    EXPECT_EQ(segmenter->calls, 2);
    media.cutout(wide, "B#0", 2.00);  // another placement keeps its own masks
    EXPECT_EQ(segmenter->calls, 3);
    media.cutout(graphics::constantColour({1, 0, 0, 1}).cropped({0, 0, 400, 300}), "C#0", 0);
    // A picture already smaller than 512 is not enlarged.
    EXPECT_EQ(segmenter->seen, (Rect{0, 0, 400, 300}));
}

TEST(PlaybookMedia, NoSubjectLeavesThePictureAndStoresNothing) {
    PlaybookMedia media;
    const Image picture = graphics::constantColour({1, 0, 0, 1}).cropped({0, 0, 40, 30});
    const Image same = media.cutout(picture, "A#0", 1);
    // Compares rendered pixels, which shows the picture passed through unchanged when no mask was
    // found.
    EXPECT_EQ(same.render({0, 0, 40, 30}).pixels(), picture.render({0, 0, 40, 30}).pixels());
    EXPECT_EQ(media.maskCount(), 0u);
}

TEST(PlaybookMedia, MasksAreEvictedOldestFirstInBlocks) {
    auto segmenter = std::make_shared<LeftHalf>();
    PlaybookMedia media(segmenter, limits());
    const Image tiny = graphics::constantColour({1, 0, 0, 1}).cropped({0, 0, 4, 4});
    // The extra 0.001 puts the time just inside its slot, so a rounding error in i / 15.0 cannot
    // drop it into the one before. Slots 0 to 900 make 901 masks.
    for (int i = 0; i < 901; ++i) media.cutout(tiny, "K", i / 15.0 + 0.001);
    EXPECT_EQ(media.maskCount(), 901u);
    media.cutout(tiny, "K", 901 / 15.0 + 0.001);
    // One more mask first pushes out a block of the 300 oldest: 901 - 300 + 1 = 602.
    EXPECT_EQ(media.maskCount(), 602u);
    const int calls = segmenter->calls;
    media.cutout(tiny, "K", 0.001);  // the first one stored went with the oldest
    EXPECT_EQ(segmenter->calls, calls + 1);
    media.cutout(tiny, "K", 600 / 15.0 + 0.001);  // a later one stayed
    // Slots 0 to 299 were dropped, so slot 0 had to be analysed again, while slot 600 is still
    // answered from the cache.
    EXPECT_EQ(segmenter->calls, calls + 1);
}

TEST(PlaybookMedia, MasksAreBoundedByBytesToo) {
    auto segmenter = std::make_shared<LeftHalf>();
    PlaybookMedia::Limits small;
    // Room for three masks of 100 by 100 at four bytes a pixel, 120,000 bytes. With an eviction
    // block of one, the cache settles at exactly three rather than falling further.
    small.maskBytes = 3 * 100 * 100 * 4;
    small.maskEviction = 1;
    PlaybookMedia media(segmenter, small);
    const Image picture = graphics::constantColour({1, 0, 0, 1}).cropped({0, 0, 100, 100});
    for (int i = 0; i < 10; ++i) media.cutout(picture, "K", i);
    EXPECT_EQ(media.maskCount(), 3u);
}

// Fills the picture with one opaque colour and returns the path, so a call can stand directly
// inside media.image().
Path writePicture(const Path& file, int width, int height) {
    graphics::PixelBuffer pixels(width, height);
    for (auto& p : pixels.pixels()) p = 0xFF112233;
    graphics::Png::write(pixels, file);
    return file;
}

TEST(PlaybookMedia, PicturesAreEmptiedWholePastTheirLimit) {
    TemporaryFolder folder;
    PlaybookMedia::Limits few;
    few.images = 3;
    PlaybookMedia media(Segmenter::none(), few);
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(media.image(writePicture(folder.path() / (std::to_string(i) + ".png"), 2, 2)));
    // Four are held with a limit of three, because the count is compared before a picture is
    // added. The fifth finds four, empties the whole cache and is stored alone.
    EXPECT_EQ(media.imageCount(), 4u);
    media.image(writePicture(folder.path() / "5.png", 2, 2));
    EXPECT_EQ(media.imageCount(), 1u);
    // A cached picture is answered after its file has gone.
    std::filesystem::remove(folder.path() / "5.png");
    EXPECT_TRUE(media.image(folder.path() / "5.png"));
    EXPECT_FALSE(media.image(folder.path() / "missing.png"));
}

TEST(PlaybookMedia, PicturesAreEmptiedByBytes) {
    TemporaryFolder folder;
    PlaybookMedia::Limits few;
    // Two pictures of 100 by 100 fill the 80,000 bytes. The third would bring them to 120,000, so
    // the first two go and it stays alone.
    few.imageBytes = 2 * 100 * 100 * 4;
    PlaybookMedia media(Segmenter::none(), few);
    for (int i = 0; i < 3; ++i) media.image(writePicture(folder.path() / (std::to_string(i) + ".png"), 100, 100));
    EXPECT_EQ(media.imageCount(), 1u);
}

TEST(PlaybookMedia, ReadersAreOnePerKeyAndFile) {
    PlaybookMedia media;
    // No such file is needed: a reader is handed out without the clip being there.
    const Path file = "/nowhere/clip.mp4";
    const auto a = media.footage(file, "A#1");
    EXPECT_EQ(media.footage(file, "A#1"), a);
    EXPECT_NE(media.footage(file, "B#1"), a);
    for (int i = 0; i < 23; ++i) media.footage(file, "C#" + std::to_string(i));
    // A#1, B#1 and the 23 C keys make 25. The next new key empties them all before it is added,
    // which leaves one.
    EXPECT_EQ(media.readerCount(), 25u);
    media.footage(file, "D#0");
    EXPECT_EQ(media.readerCount(), 1u);
}

TEST(PlaybookMedia, GlyphsAndTextsAreCachedApart) {
    PlaybookMedia media;
    const auto glyph = media.glyph("A", 160);
    ASSERT_TRUE(glyph);
    // The glyph's picture starts at x = 0, whatever margin the letter has in its font.
    EXPECT_EQ(glyph->extent().x, 0);
    // Fitted to the ink: a capital A at 160 points is far less tall than its line.
    EXPECT_LT(glyph->extent().height, 160);
    EXPECT_GT(glyph->extent().height, 100);
    const auto text = media.text("A", CaptionStyle::pop(), "");
    ASSERT_TRUE(text);
    // The same letter counts twice, once as a glyph and once as a styled text. A changed fill
    // makes a third entry, and repeating the glyph adds none.
    EXPECT_EQ(media.drawnCount(), 2u);
    CaptionStyle other = CaptionStyle::pop();
    other.fill = "FF0000";
    media.text("A", other, "");
    EXPECT_EQ(media.drawnCount(), 3u);
    media.glyph("A", 160);
    EXPECT_EQ(media.drawnCount(), 3u);
    // A blank has no ink and size zero has no area, so neither gives a picture.
    EXPECT_FALSE(media.glyph(" ", 160));
    EXPECT_FALSE(media.glyph("A", 0));
}

TEST(PlaybookMedia, AGlyphOfMegabytesIsDrawnAsItsLaidOutStart) {
    // One character a playbook file may name as its glyph: laying it out whole would take minutes.
    std::string marks = "e";
    // The accents all combine with the "e", so this is a single character of about three
    // megabytes. A limit that counted characters would let it through.
    for (int i = 0; i < 1'500'000; ++i) marks += "\u0301";
    // Each call uses its own PlaybookMedia, so the second result cannot come from the first one's
    // cache.
    const auto whole = PlaybookMedia().glyph(marks, 160);
    const auto start = PlaybookMedia().glyph(CaptionText::laidOut(marks), 160);
    ASSERT_TRUE(whole);
    ASSERT_TRUE(start);
    EXPECT_EQ(whole->extent(), start->extent());
}

// A cloud drive on which one file is away until it arrives; counts the questions asked.
class OneFileAway final : public CloudFiles {
public:
    explicit OneFileAway(Path file) : file_(std::move(file)) {}
    // Answers no for the one file until arrived is set, and yes for others. The counter shows
    // whether PlaybookMedia asked again or used its remembered answer.
    bool here(const Path& file) const override {
        ++questions;
        return file != file_ || arrived.load();
    }
    // Starts nothing, so asking for a download does not make the file arrive.
    void startDownload(const Path&) const override {}
    mutable std::atomic<int> questions{0};
    std::atomic<bool> arrived{false};

private:
    Path file_;
};

TEST(PlaybookMedia, AFileAwayIsAskedAboutAtMostOnceASecond) {
    const Path file = "/cloud/picture.png";
    const auto cloud = std::make_shared<OneFileAway>(file);
    // Replaces the cloud files for the whole process, so the last line of the test must put them
    // back. The checks between are all EXPECT, which carry on after a failure and still reach it.
    CloudFiles::use(cloud);
    PlaybookMedia media;
    EXPECT_FALSE(media.here(file));
    EXPECT_EQ(cloud->questions.load(), 1);
    EXPECT_FALSE(media.here(file));
    EXPECT_EQ(cloud->questions.load(), 1);
    EXPECT_FALSE(media.footage(file, "A#0"));
    EXPECT_FALSE(media.image(file));
    // The reader and the picture rely on the answer here() already got: four requests within the
    // second, one question.
    EXPECT_EQ(cloud->questions.load(), 1);
    EXPECT_TRUE(media.here("/cloud/other.png"));
    CloudFiles::use(nullptr);
}

TEST(PlaybookMedia, IsSafeToShareBetweenThreads) {
    PlaybookMedia media(std::make_shared<LeftHalf>(), limits());
    const Image picture = graphics::constantColour({1, 0, 0, 1}).cropped({0, 0, 64, 64});
    std::vector<std::thread> threads;
    std::atomic<int> drawn{0};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 30; ++i) {
                if (media.glyph(std::string(1, static_cast<char>('a' + i % 10)), 40)) ++drawn;
                // Two threads share each key, T#0 or T#1, so they look for and store the same
                // masks at the same time.
                media.cutout(picture, "T#" + std::to_string(t % 2), i / 10.0);
                media.cube({0, 1, static_cast<double>(i % 3) / 2, 1});
            }
        });
    for (auto& thread : threads) thread.join();
    // Four threads of 30 rounds: no glyph may fail to draw. The threads are joined first, so the
    // count is final.
    EXPECT_EQ(drawn.load(), 120);
}

}  // namespace
}  // namespace tarvi

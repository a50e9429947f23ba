/*
 * Runs whole exports of short clips and inspects what lands on disk: pictures, frame rate, audible
 * parts, subtitles and the names in the folder. The fixture holds the project, the video and the
 * reported progress; a test alters these first and then exports, mostly through exportTo, which
 * always uses 30 pictures a second. Several tests check the opposite of success, namely that a
 * refused, failed or cancelled export leaves the folder and any earlier movie as they were.
 */
#include "core/Export/Exporter.h"

#include <gtest/gtest.h>

#include "../Render/MediaProject.h"
#include <algorithm>
#include <set>

#include "platform/graphics/PixelBuffer.h"
#include "platform/media/MovieError.h"
#include "platform/media/FrameReader.h"
#include "platform/system/Cancelled.h"
#include "support/MovieProbe.h"
#include "support/TemporaryFolder.h"

namespace tarvi {
namespace {

class ExporterTest : public ::testing::Test {
protected:
    // Red fills 0 to 1 s of the movie and blue 1 to 2 s. Both clips lie in the same folder the
    // exports go to, so red.mp4 can be named as a target and the clips count in folder listings.
    void SetUp() override {
        video.aspect = Video::Aspect::square;
        video.cuts = {Cut{.source = mediaTest::addSource(project, mediaTest::colourClip(folder.path(), "red")), .start = 0, .end = 1},
                      Cut{.source = mediaTest::addSource(project, mediaTest::colourClip(folder.path(), "blue")), .start = 0, .end = 1}};
    }

    // Progress is appended to shares across calls and is not cleared in between. The default stop
    // token has no stop source behind it, so such an export cannot be cancelled. Subtitles, when
    // asked for, go beside the movie under the same name with .srt.
    void exportTo(const Path& movie, std::stop_token stop = {}, bool subtitles = false) {
        Exporter::exportVideo(video, project, {}, "", std::nullopt, 30, movie, subtitles, false, false,
                              [this](double share) { shares.push_back(share); }, stop);
    }

    // The names in the folder.
    std::set<std::string> names() const {
        // A set makes two listings comparable, since the order of directory iteration is
        // unspecified.
        std::set<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            found.insert(entry.path().filename().string());
        return found;
    }

    TemporaryFolder folder;
    Project project;
    Video video{.number = 1};
    std::vector<double> shares;
};

TEST_F(ExporterTest, SourcesComeOutAtTheirTimesInOrder) {
    const Path movie = folder.path() / "out.mp4";
    exportTo(movie);
    FrameReader reader(movie, {});
    const auto centre = [&](double t) {
        const auto frame = reader.frame(t);
        EXPECT_TRUE(frame);
        const std::uint8_t* pixel = frame->row(frame->height / 2) + static_cast<std::ptrdiff_t>(frame->width / 2) * 4;
        return std::tuple{int{pixel[2]}, int{pixel[0]}};  // red, blue of BGRA
    };
    // Samples the middle of each cut, half a second from the join, and the wide colour limits
    // leave room for lossy encoding.
    const auto [red0, blue0] = centre(0.5);
    EXPECT_GT(red0, 200);
    EXPECT_LT(blue0, 60);
    const auto [red1, blue1] = centre(1.5);
    EXPECT_LT(red1, 60);
    EXPECT_GT(blue1, 200);
    ASSERT_FALSE(shares.empty());
    // Equal neighbours pass as sorted. Together with the checks on both ends this keeps every
    // share within 0 to 1.
    EXPECT_TRUE(std::ranges::is_sorted(shares));
    EXPECT_GE(shares.front(), 0);
    EXPECT_EQ(shares.back(), 1);
}

TEST_F(ExporterTest, TheMovieRunsAtTheChosenRateNotTheFootages) {
    video.cuts.resize(1);  // 1 s of 30 fps footage
    // 60 asks for twice the footage's rate, and 23.976 shows that a fractional choice is written
    // as the whole rate 24/1.
    for (const auto& [chosen, written] : {std::pair{60.0, "r_frame_rate=60/1"}, std::pair{23.976, "r_frame_rate=24/1"}}) {
        const Path movie = folder.path() / "out.mp4";
        Exporter::exportVideo(video, project, {}, "", std::nullopt, chosen, movie, false, false, false, nullptr);
        const std::string facts = probeMovie(movie);
        EXPECT_NE(facts.find(written), std::string::npos) << chosen << "\n" << facts;
    }
}

TEST_F(ExporterTest, EachMutedChoiceBringsBackOnlyWhatItNames) {
    // Drops the red and blue sources from SetUp, so only the parts added by mutedParts can be
    // heard.
    project = Project{};
    video = mediaTest::mutedParts(project, folder.path());
    struct Case {
        bool rows;
        bool blocks;
        mediaTest::HeardParts heard;
    };
    // Each round switches on one of the two choices and expects just its own part back; a mix-up
    // of the two arguments would fail both rounds.
    for (const auto& [rows, blocks, heard] :
         {Case{true, false, {.mutedRow = true}}, Case{false, true, {.mutedClip = true}}}) {
        const Path movie = folder.path() / "out.mp4";
        Exporter::exportVideo(video, project, {}, "", std::nullopt, 30, movie, false, rows, blocks, nullptr);
        const auto [clip, row] = mediaTest::heardParts(movie);
        EXPECT_EQ(clip, heard.mutedClip) << "muted tracks " << rows << ", muted clips " << blocks;
        EXPECT_EQ(row, heard.mutedRow) << "muted tracks " << rows << ", muted clips " << blocks;
    }
}

TEST_F(ExporterTest, AnExportOntoItsOwnFootageIsRefusedBeforeAnythingIsWritten) {
    const Path red = folder.path() / "red.mp4";
    const Bytes footage = Files::read(red);
    // A hard link is a second name for the same file with no link to resolve, so comparing paths
    // is not enough to recognise the footage.
    std::filesystem::create_hard_link(red, folder.path() / "hard.mp4");
    std::filesystem::create_symlink(red, folder.path() / "soft.mp4");
    // Here the movie's own name, captions.mp4, is free. The danger is the subtitles file beside
    // it, whose name leads back to the footage, so this case exports with subtitles on.
    std::filesystem::create_symlink(red, folder.path() / "captions.srt");
    // Taken after the links are made, so any name added or lost later comes from the export.
    const auto before = names();
    struct Case {
        const char* target;
        bool subtitles;
    };
    for (const auto& [target, subtitles] :
         {Case{"red.mp4", false}, Case{"hard.mp4", false}, Case{"soft.mp4", false}, Case{"captions.mp4", true}}) {
        SCOPED_TRACE(target);
        EXPECT_THROW(exportTo(folder.path() / target, {}, subtitles), MovieError);
        EXPECT_EQ(Files::read(red), footage);
        EXPECT_EQ(names(), before);
    }
    // Refusal comes before the first progress report, in all four cases.
    EXPECT_TRUE(shares.empty());
}

TEST_F(ExporterTest, SubtitlesHoldTheShownCaptionsAtTheirVideoTimes) {
    // Appends a line to the source's transcript, timed in seconds of that footage, and returns its
    // id so that a caption can refer to it.
    const auto say = [&](const Uuid& source, double start, double end, const char* text) {
        Transcript& transcript = project.transcripts[source].edit();
        transcript.lines.push_back(Line{.start = start, .end = end, .text = text});
        return transcript.lines.back().id;
    };
    // The blue cut begins 1 s into the movie, so its line at 0.25 to 0.75 must come out at 1.25 to
    // 1.75. The hidden line is left out and takes no number: the blue entry is 2, not 3.
    say(video.cuts[0].source, 0.1, 0.5, "Red first");
    const Uuid hidden = say(video.cuts[0].source, 0.5, 0.9, "never shown");
    say(video.cuts[1].source, 0.25, 0.75, "Then blue");
    video.look = Look{};
    video.look->captions.lines.push_back(CaptionLine{.line = hidden, .hidden = true});

    // Captions burned into the pictures or not, the subtitles hold them.
    for (const bool burnedIn : {true, false}) {
        video.look->captions.on = burnedIn;
        exportTo(folder.path() / "out.mp4", {}, true);
        EXPECT_EQ(Files::readText(folder.path() / "out.srt"),
                  "1\n00:00:00,100 --> 00:00:00,500\nRed first\n\n"
                  "2\n00:00:01,250 --> 00:00:01,750\nThen blue\n")
            << burnedIn;
        // Without this the second round could pass on the file left by the first.
        std::filesystem::remove(folder.path() / "out.srt");
    }
}

TEST_F(ExporterTest, AMissingFolderIsNamedByTheMovie) {
    try {
        exportTo(folder.path() / "gone" / "out.mp4");
        FAIL();
    } catch (const FileError& error) {
        // The error must carry the movie's path as asked for, not that of the missing folder or of
        // some intermediate file.
        EXPECT_EQ(error.path(), (folder.path() / "gone" / "out.mp4").string());
    }
}

TEST_F(ExporterTest, AFailedOrCancelledExportLeavesThePreviousMovie) {
    const Path movie = folder.path() / "out.mp4";
    Files::writeAtomically(movie, "the previous movie");
    std::stop_source stop;
    // The stop is requested before the export starts, so it is cancelled however fast the machine
    // is.
    stop.request_stop();
    EXPECT_THROW(exportTo(movie, stop.get_token()), Cancelled);
    // "the previous movie" is 18 bytes long, so an unchanged size stands for an unchanged file.
    EXPECT_EQ(Files::read(movie).size(), 18U);

    Files::writeAtomically(folder.path() / "broken.mp4", "not a movie");
    // The unreadable clip comes third, behind two good ones.
    video.cuts.push_back(Cut{.source = mediaTest::addSource(project, folder.path() / "broken.mp4"), .start = 0, .end = 1});
    EXPECT_THROW(exportTo(movie), UserError);
    EXPECT_EQ(Files::read(movie).size(), 18U);

    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path())) ++entries;
    EXPECT_EQ(entries, 4U);  // red, blue, broken and the movie: no partial file left
}

TEST_F(ExporterTest, AFolderInTheWayIsNeverRemoved) {
    const Path taken = folder.path() / "taken.mp4";
    // The inner folder makes the obstacle non-empty, and finding it afterwards proves that neither
    // the export nor its cleanup cleared the way.
    Files::makeFolders(taken / "inside");
    EXPECT_THROW(exportTo(taken), UserError);
    EXPECT_TRUE(std::filesystem::is_directory(taken / "inside"));
}

}  // namespace
}  // namespace tarvi

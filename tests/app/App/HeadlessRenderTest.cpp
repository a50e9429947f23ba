#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "core/Format/ProjectPackage.h"
#include "platform/system/FileBookmark.h"
#include "platform/system/Files.h"
#include "platform/text/NumberText.h"
#include "support/RunTarvi.h"
#include "support/TemporaryFolder.h"
#include "support/TestMedia.h"

namespace tarvi {
namespace {

std::string shellOutput(const std::string& line) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(line.c_str(), "r"), pclose);
    std::string output;
    char buffer[4096];
    while (const auto got = std::fread(buffer, 1, sizeof buffer, pipe.get())) output.append(buffer, got);
    return output;
}

// Stream facts of a movie as ffprobe reports them, one "key=value" per line.
std::string probe(const Path& movie) {
    return shellOutput("ffprobe -v error -show_entries stream=codec_name,width,height,r_frame_rate "
                       "-show_entries format=duration -of default=noprint_wrappers=1 '" +
                       movie.string() + "'");
}

// A package "p.tvproj" in the folder whose video V1 plays the cuts of one source.
void writeProject(const Path& folder, const Path& footage, std::vector<std::pair<double, double>> spans) {
    Project project;
    project.groups.push_back(SourceGroup{.name = "Footage"});
    const Source source{.group = project.groups[0].id, .path = footage.string(),
                        .bookmark = FileBookmark::make(footage), .length = 2};
    project.sources = {source};
    Video video{.number = 1};
    for (const auto& [start, end] : spans) video.cuts.push_back(Cut{.source = source.id, .start = start, .end = end});
    project.videos = {video};
    ProjectPackage::write(project, folder / "p.tvproj");
}

// 2 s of 29.97 fps footage with a sine tone.
Path ntscFootage(const Path& folder) {
    const Path file = folder / "ntsc.mp4";
    TestMedia::ffmpeg("-f lavfi -i testsrc=size=320x180:rate=30000/1001:duration=2 -f lavfi -i sine=frequency=440:duration=2 "
                      "-c:v libx264 -preset ultrafast -c:a aac -shortest '" + file.string() + "'");
    return file;
}

TEST(HeadlessRender, ExportWritesAVerticalMovieAtTheFootageRateWithSubtitles) {
    TemporaryFolder folder;
    writeProject(folder.path(), ntscFootage(folder.path()), {{0.5, 2.0}});

    const auto ran = runTarvi(folder.path(), {"--export", "p.tvproj", "V1", "out.mp4", "--srt"});
    EXPECT_EQ(ran.output, (folder.path() / "out.mp4").string() + " 30 fps\n");
    EXPECT_EQ(ran.status, 0);
    const std::string facts = probe(folder.path() / "out.mp4");
    EXPECT_NE(facts.find("codec_name=h264\nwidth=1080\nheight=1920\nr_frame_rate=30/1"), std::string::npos) << facts;
    EXPECT_NE(facts.find("codec_name=aac"), std::string::npos) << facts;
    const auto duration = facts.find("duration=");
    ASSERT_NE(duration, std::string::npos);
    const std::string seconds = facts.substr(duration + 9, facts.find('\n', duration) - duration - 9);
    EXPECT_NEAR(NumberText::read(seconds).value_or(0), 1.5, 0.05) << seconds;
    EXPECT_TRUE(Files::exists(folder.path() / "out.srt"));
    // Only the movie and its subtitles remain beside the package: no partial file.
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path())) ++entries;
    EXPECT_EQ(entries, 4U);
}

TEST(HeadlessRender, ExportTakesTheGivenFrameRateAndRefusesOnesThatCannotBe) {
    TemporaryFolder folder;
    writeProject(folder.path(), ntscFootage(folder.path()), {{0.0, 1.0}});

    const auto given = runTarvi(folder.path(), {"--fps", "25", "--export", "p.tvproj", "v1", "out.mp4"});
    EXPECT_EQ(given.output, (folder.path() / "out.mp4").string() + " 25 fps\n");
    EXPECT_NE(probe(folder.path() / "out.mp4").find("r_frame_rate=25/1"), std::string::npos);
    EXPECT_FALSE(Files::exists(folder.path() / "out.srt"));

    for (const std::string rate : {"0", "-5", "inf", "nan"}) {
        const auto refused = runTarvi(folder.path(), {"--export", "p.tvproj", "V1", "bad.mp4", "--fps", rate});
        EXPECT_EQ(refused.output, "error: The frame rate after --fps must be a number above 0.\n") << rate;
        EXPECT_EQ(refused.status, 1);
        EXPECT_FALSE(Files::exists(folder.path() / "bad.mp4"));
    }
}

TEST(HeadlessRender, StillWritesTheValidTimesAndNamesAMissingVideo) {
    TemporaryFolder folder;
    writeProject(folder.path(), TestMedia::frames(), {{0.0, 2.0}, {0.0, 2.0}});

    const auto ran = runTarvi(folder.path(), {"--still", "p.tvproj", "V1", "1.5,abc,,3", "out"});
    const Path out = folder.path() / "out";
    EXPECT_EQ(ran.output, (out / "V1 001.50.jpg").string() + "\n" + (out / "V1 003.00.jpg").string() + "\n");
    EXPECT_EQ(ran.status, 0);
    EXPECT_TRUE(Files::exists(out / "V1 001.50.jpg"));
    EXPECT_TRUE(Files::exists(out / "V1 003.00.jpg"));

    const auto missing = runTarvi(folder.path(), {"--still", "p.tvproj", "V9", "1", "out"});
    EXPECT_EQ(missing.output, "error: The project has no video V9.\n");
    EXPECT_EQ(missing.status, 1);
}

}  // namespace
}  // namespace tarvi

/*
 * Checks read_loudness, which turns the loudness samples held per source in the Context into text
 * about loud places, loudest moments and stretches without speech. Each test shapes the cuts, the
 * samples or the sets of missing and unreadable sources, then compares the text or the Problem's
 * message. The fixture measures just the first source, so a test that cuts to the second decides
 * how its lack of samples is to be taken.
 */
#include <gtest/gtest.h>

#include "core/MCP/MCPCalls.h"
#include "core/Playbooks/Problem.h"
#include "platform/json/Json.h"

namespace tarvi {
namespace {

// Two sources of 20 s; clip C01 over the first, lines every 2 s speaking the whole source.
class MCPLoudnessTest : public testing::Test {
protected:
    Project project;
    Uuid first = Uuid::random();
    Uuid second = Uuid::random();
    MCPCalls::Context context;

    MCPLoudnessTest() {
        project.sources.push_back(Source{.id = first, .path = "/f/one.mov", .length = 20});
        project.sources.push_back(Source{.id = second, .path = "/f/two.mov", .length = 20});
        project.clips.push_back(Clip{.number = 1, .source = first, .start = 0, .end = 20});
        for (int i = 0; i < 10; ++i)
            project.transcripts[first].edit().lines.push_back(Line{.start = i * 2.0, .end = i * 2.0 + 2, .text = "x"});
        // A sample stands for 0.1 s, so 200 of them span the 20 s source and index 50 is 5.0 s.
        context.loudness[first] = std::vector<std::uint8_t>(200, 10);
        // Loud from 5.0 to 6.0 s.
        for (int i = 50; i < 60; ++i) context.loudness[first][static_cast<std::size_t>(i)] = 90;
    }
    MCPCalls::Result read(std::string_view arguments) {
        return MCPCalls::call("read_loudness", json::parse(arguments), project, context);
    }
};

TEST_F(MCPLoudnessTest, ClipsTellLoudPlacesByLineOnTheSource) {
    // Moments are picked loudest first, the earliest among equals, and told in order of time. 5.0
    // s is taken first, then 0 and 2 s; 3.0 s is too near 2 and 4.0 s too near 5, so 7 and 9 s
    // follow. The lines meet end to end, which leaves no gap in the speech to report.
    const auto result = read(R"({"clips":["C01"]})");
    EXPECT_EQ(result.step, std::nullopt);
    EXPECT_EQ(result.looked, std::nullopt);
    // The scan steps by repeated addition of 0.1 s, so it meets the loud sample at 5.0999… s.
    EXPECT_TRUE(result.text.starts_with("Times are on each clip's source; each place names the line it falls in.\n\n"
                                        "Loud (well above the usual level): 0:05 (C01.03 + 1.1 s) to 0:06\n\n"
                                        "The loudest moments, at least 2 s apart, where a punch-in or a sound fits: 0:00 "
                                        "(C01.01), 0:02 (C01.02), 0:05 (C01.03 + 1.0 s), 0:07 (C01.04 + 1.0 s), 0:09 "
                                        "(C01.05 + 1.0 s)"))
        << result.text;
    EXPECT_TRUE(result.text.ends_with("\n\nNobody speaks for 2 s or more: none")) << result.text;
}

TEST_F(MCPLoudnessTest, AVideosTimesAreOnTheVideoAndPlaybookCutsAreSkipped) {
    project.newVideo("V", Video::Aspect::vertical);
    // The generated cut has no source to measure but still takes up the video's first 2 s. Only
    // the clock time moves with it; the place within the line is still counted on the source.
    project.videos[0].cuts = {Cut::generated("card", 1, std::nullopt, 2), Cut{.source = first, .start = 4, .end = 8}};
    const auto text = read(R"({"video":"V1"})").text;
    EXPECT_NE(text.find("Times are on the video;"), std::string::npos);
    // 5.0 s of the source plays at 2 + 1 = 3 s on the video.
    EXPECT_NE(text.find("Loud (well above the usual level): 0:03 (C01.03 + 1.1 s) to 0:04"), std::string::npos) << text;
}

TEST_F(MCPLoudnessTest, AnUnmeasuredSourceIsStillBeingMeasured) {
    project.newVideo("V", Video::Aspect::vertical);
    // The second source has no samples and is in neither the missing nor the unreadable set, so it
    // counts as pending. That holds back the whole answer, even for the first source, which is
    // measured.
    project.videos[0].cuts = {Cut{.source = first, .start = 0, .end = 4}, Cut{.source = second, .start = 0, .end = 4}};
    try {
        read(R"({"video":"V1"})");
        FAIL();
    } catch (const Problem& problem) {
        EXPECT_EQ(problem.message(), "Tarvi is still measuring how loud the footage is. Ask again in a minute.");
    }
}

TEST_F(MCPLoudnessTest, AMissingSourceIsNamedInsteadOfWaitedFor) {
    project.newVideo("V", Video::Aspect::vertical);
    project.videos[0].cuts = {Cut{.source = first, .start = 0, .end = 4}, Cut{.source = second, .start = 0, .end = 4}};
    // Waiting would never bring samples for a missing file, so the read goes through and names it
    // by the last part of its path.
    context.missing = {second};
    EXPECT_TRUE(read(R"({"video":"V1"})").text.ends_with("\n\nNot measured, the file is missing: two.mov."));
}

TEST_F(MCPLoudnessTest, ASourceThatCouldNotBeReadIsNamedNotTakenForSilence) {
    project.newVideo("V", Video::Aspect::vertical);
    // This second cut plays from 4 to 8 s on the video, so a quiet place reported for it would
    // begin with "0:04 to".
    project.videos[0].cuts = {Cut{.source = first, .start = 0, .end = 4}, Cut{.source = second, .start = 8, .end = 12}};
    // An entry without samples is not enough to tell a failed reading from silence; the unreadable
    // set does that.
    context.loudness[second] = {};
    context.unreadable = {second};
    const auto text = read(R"({"video":"V1"})").text;
    EXPECT_TRUE(text.ends_with("\n\nNot measured, the file cannot be read: two.mov.")) << text;
    // Its span is not reported as quiet.
    EXPECT_EQ(text.find("0:04 to"), std::string::npos) << text;
}

TEST_F(MCPLoudnessTest, NeitherVideoNorClips) {
    try {
        // A blank tag counts as no video at all, so the call turns to the clips, and none are
        // given either.
        read(R"({"video":"  "})");
        FAIL();
    } catch (const Problem& problem) {
        EXPECT_EQ(problem.message(), "Name the clips by tag, like C14.");
    }
}

TEST_F(MCPLoudnessTest, LoudestMomentsStandTwoSecondsApart) {
    auto& levels = context.loudness[first];
    // Flattens the fixture's loud second, so that the three samples raised below are the only
    // peaks.
    std::fill(levels.begin(), levels.end(), 10);
    levels[10] = 200;  // 1.0 s
    levels[29] = 199;  // 2.9 s: 1.9 s from the loudest, passed over
    // Exactly 2.0 s from the loudest is far enough, so this one is taken although 2.9 s was
    // louder.
    levels[30] = 198;  // 3.0 s
    const auto text = read(R"({"clips":["C01"]})").text;
    // Skips the 6 characters of "fits: " to begin at the first moment.
    const auto moments = text.substr(text.find("fits: ") + 6);
    EXPECT_TRUE(moments.starts_with("0:01 (C01.01 + 1.0 s), 0:03 (C01.02 + 1.0 s), ")) << moments;
}

TEST_F(MCPLoudnessTest, AVideoWithoutCutsSaysNoneThrice) {
    project.newVideo("V", Video::Aspect::vertical);
    // A video with nothing in it is answered and not refused, since no source is left waiting to
    // be measured.
    EXPECT_EQ(read(R"({"video":"V1"})").text,
              "Times are on the video; each place names the line it falls in.\n\nLoud (well above the usual level): "
              "none\n\nThe loudest moments, at least 2 s apart, where a punch-in or a sound fits: none\n\nNobody "
              "speaks for 2 s or more: none");
}

}  // namespace
}  // namespace tarvi

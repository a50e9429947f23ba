/*
 * Builds a small project in memory and compares, to the character, the text Brief writes about its
 * clips, cuts and videos; the last test takes a JSON object out of a reply in words. Each test
 * puts its lines and notes into the project first, then builds Said from it, and passes that to
 * the Brief calls that need to know what was said. Times in the project are seconds of the source
 * file, and much of what is checked is how they turn into clock times, lengths and places on the
 * video.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/AI/Brief.h"
#include "core/AI/Reply.h"

namespace tarvi {
namespace {

// Clip C07 of match.mov over 725…820 s and clip C08 over 840…880 s.
class BriefTest : public ::testing::Test {
protected:
    Project project;
    Uuid source = Uuid::random();

    BriefTest() {
        project.sources.push_back(Source{.id = source, .path = "/footage/match.mov"});
        project.clips.push_back(Clip{.number = 7, .source = source, .start = 725, .end = 820});
        project.clips.push_back(Clip{.number = 8, .source = source, .start = 840, .end = 880});
    }
    Clip& c07() { return project.clips[0]; }
    Clip& c08() { return project.clips[1]; }

    void addLine(double start, double end, std::string text, bool gone = false) {
        // Indexing makes the source's transcript on first use. A line that is not gone leaves the
        // member unset instead of storing false.
        project.transcripts[source].edit().lines.push_back(
            Line{.start = start, .end = end, .text = std::move(text), .gone = gone ? std::optional(true) : std::nullopt});
    }
    void addNote(double start, double end, std::string text) {
        project.transcripts[source].edit().notes.push_back(Note{.start = start, .end = end, .text = std::move(text)});
    }
};

TEST_F(BriefTest, LinesOfClipsShowTheHeaderAndEveryPieceNotGone) {
    addLine(726, 728, "we go left here");
    addLine(728, 729, "no wait", true);
    addNote(750, 752, "the car flips");
    addLine(841, 842, "okay so now we go");
    const Said said(project);
    // 725 s reads 12:05 and 820 s reads 13:40. Notes have a numbering of their own (n1), and a
    // blank line parts the clips.
    EXPECT_EQ(Brief::lines(project.clips, project, said),
              "## C07, match.mov, 12:05 to 13:40\n"
              "C07.01 [12:06] we go left here\n"
              "C07.n1 [12:30] (seen, not said) the car flips\n"
              "\n"
              "## C08, match.mov, 14:00 to 14:40\n"
              "C08.01 [14:01] okay so now we go\n");
    EXPECT_EQ(Brief::lines(std::vector<Clip>{}, project, said), "");
}

TEST_F(BriefTest, AClipWithoutLinesOrSourceIsStillTold) {
    // 3725 s is past the hour, so the time gains an hour part: 1:02:05. The other clip's source is
    // not in the project, which leaves its file without a name.
    Clip far{.number = 9, .source = source, .start = 3725, .end = 3755};
    Clip lost{.number = 10, .source = Uuid::random(), .start = 60, .end = 90};
    const Said said(project);
    EXPECT_EQ(Brief::lines(far, project, said), "## C09, match.mov, 1:02:05 to 1:02:35\n");
    EXPECT_EQ(Brief::lines(lost, project, said), "## C10, a missing file, 1:00 to 1:30\n");
    EXPECT_EQ(Brief::digest({far}, project, said), "C09 (match.mov at 1:02:05, 0:30): not described yet, nothing said.");
}

TEST_F(BriefTest, DigestTellsEachClipOnOneLine) {
    c07().name = "The jump";
    c07().rating = 1;
    c07().summary = Clip::Summary{.title = "Big jump", .summary = "He lands it on the third try", .energy = "high",
                                  .kind = "gameplay"};
    c08().rating = -1;
    addLine(840, 841, "gone words", true);
    addNote(841, 842, "a door opens");
    addLine(842, 843, "okay so");
    addLine(843, 844, "now we go");
    addLine(845, 846, "fourth line");
    const Said said(project);
    // A summary, where there is one, stands in for the spoken words. C08 has none, so its opening
    // is told: the gone line is left out, the note and the next two lines are joined, and the
    // fourth is dropped. A rating of 1 is mentioned, one of -1 is not.
    EXPECT_EQ(Brief::digest(project.clips, project, said),
              "C07 “The jump” (match.mov at 12:05, 1:35; high, gameplay; a favourite): Big jump. He lands it on "
              "the third try\n"
              "C08 (match.mov at 14:00, 0:40): not described yet. It starts: a door opens okay so now we go");

    // Each emptied part has to go together with its comma, semicolon or quotation marks.
    c07().summary->energy = "";
    c07().rating = std::nullopt;
    c07().name = "";
    EXPECT_EQ(Brief::digest({c07()}, project, said),
              "C07 (match.mov at 12:05, 1:35; gameplay): Big jump. He lands it on the third try");
}

TEST_F(BriefTest, DigestOpeningIsCutAtACharacterCount) {
    std::string thai;
    for (int i = 0; i < 200; ++i) thai += "กั";  // one character of two scalars
    addLine(726, 728, thai);
    const Said said(project);
    const std::string line = Brief::digest({c07()}, project, said);
    // Each character here takes 6 bytes, so the 160 that are kept make 960 bytes. A limit counted
    // in bytes or scalars would cut sooner, perhaps in the middle of a character.
    const std::string expected = "It starts: " + thai.substr(0, 160 * std::string("กั").size());
    EXPECT_EQ(line.substr(line.size() - expected.size()), expected);
}

TEST_F(BriefTest, NotesComeFromTheClipsSourcesInProjectOrder) {
    const Uuid other = Uuid::random();
    project.sources.insert(project.sources.begin(), Source{.id = other, .path = "/footage/trip.mp4", .note = "a trip"});
    project.sources.push_back(Source{.id = Uuid::random(), .path = "/footage/unused.mp4", .note = "unused"});
    // The insertion at the front moved match.mov to index 1. The clips are passed with match.mov
    // first, so the expected order can come only from the project.
    project.sources[1].note = "a racing game";
    Clip onOther{.number = 20, .source = other};
    EXPECT_EQ(Brief::notes({c07(), onOther}, project), "trip.mp4: a trip\nmatch.mov: a racing game");
    project.sources[0].note = "";
    EXPECT_EQ(Brief::notes({onOther}, project), "");
}

TEST_F(BriefTest, CutsAreNumberedWithTheirLinesOrWhatTheyAre) {
    addLine(726, 727, "we go");
    addLine(727, 728, "left", true);
    addLine(728, 729, "here");
    addLine(729, 730, "and then");
    const Said said(project);
    Video video;
    // From 725.9 to 730 is 4.1 s. The gone line is left out of the words but keeps its number, so
    // the last line is C07.04 and not C07.03.
    video.cuts.push_back(Cut{.source = source, .start = 725.9, .end = 730.0, .role = "hook"});
    video.cuts.push_back(Cut::generated("titlecard", 1, std::map<std::string, std::string>{{"title", "Part two"}}, 2));
    video.cuts.back().role = "title";
    // A generated cut without values is told by its name alone. Its 1.25 s lies exactly between
    // two tenths and is printed as 1.2.
    video.cuts.push_back(Cut::generated("sticker", 1, std::nullopt, 1.25));
    video.cuts.push_back(Cut{.source = source, .start = 760, .end = 763.5});
    EXPECT_EQ(Brief::cuts(video, said),
              "1. C07.01 to C07.04, 4.1 s, hook: we go here and then\n"
              "2. 2.0 s, title, frames of their own: titlecard “Part two”\n"
              "3. 1.2 s, frames of their own: sticker\n"
              "4. 3.5 s, nothing said");
}

TEST_F(BriefTest, ScriptTimesPiecesOnTheVideo) {
    addLine(720, 732, "started before the cut");
    addLine(733, 734, "and then we jump");
    addNote(735, 736, "the car flips");
    const Said said(project);
    Video video;
    video.cuts.push_back(Cut{.source = source, .start = 800, .end = 820});  // nothing said: 20 s
    video.cuts.push_back(Cut{.source = source, .start = 730, .end = 736});
    video.cuts.push_back(Cut{.source = source, .start = 733, .end = 734});
    // The first cut fills 20 s, so the second starts there. Its first line began before the cut
    // and is set to the cut's start; the line at 733 s falls at 20 + 3 = 23 s and the note at 25
    // s. The third cut starts at 26 s and repeats a line already told.
    EXPECT_EQ(Brief::script(video, said),
              "C07.01 [0:20.0] started before the cut\n"
              "C07.02 [0:23.0] and then we jump\n"
              "C07.n1 [0:25.0] (seen, not said) the car flips\n"
              "C07.02 [0:26.0] and then we jump");
    video.cuts = {Cut{.source = source, .start = 650, .end = 736}};
    // 720 - 650 is 70 s, told as 1:10.0. The 42 characters are the first line, its newline and the
    // start of the next.
    EXPECT_EQ(Brief::script(video, said).substr(0, 42), "C07.01 [1:10.0] started before the cut\nC07");
    EXPECT_EQ(Brief::script(Video{}, said), "");
}

TEST(ReplyTest, TheObjectIsTakenFromAroundTheWords) {
    // A stray closing brace after the object gives nothing, not the object before it. An array is
    // no object, and braces in the wrong order enclose nothing.
    const std::vector<std::pair<std::string, std::optional<json::Value>>> cases{
        {"Sure. {\"read\": [\"C07\"]} Hope that helps.", json::Value{{"read", {"C07"}}}},
        {"```json\n{\"title\": \"x\"}\n```", json::Value{{"title", "x"}}},
        {"{\"read\": [\"C07\"]} and then }", std::nullopt},
        {"[\"C07\"]", std::nullopt},
        {"} {", std::nullopt},
        {"no json here", std::nullopt},
        {"{not json}", std::nullopt},
    };
    for (const auto& [reply, object] : cases) EXPECT_EQ(Reply::object(reply), object) << reply;
}

}  // namespace
}  // namespace tarvi

/*
 * Checks how a project names the lines and notes of one source after the clips that cover them, as
 * in C05.01 for a line and C14b.n1 for a note. The fixture keeps one project and one source id,
 * and its helpers append clips, lines and notes to them. Tests then ask for the tags, which are
 * looked up by line or note id, and compare them in stored order or one at a time. The order in
 * which clips are added matters, because it settles who gets a shared line.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>

#include "core/Format/Project.h"

namespace tarvi {
namespace {

// A project with one source whose transcript holds lines (and notes) of the given spans.
class ProjectTagsTest : public ::testing::Test {
protected:
    Project project;
    Uuid source = Uuid::random();

    // The first call creates the transcript for the source. The returned reference points into a
    // vector, so use it or copy from it before adding another line, which may move the elements.
    Line& addLine(double start, double end) {
        auto& lines = project.transcripts[source].edit().lines;
        lines.push_back(Line{.start = start, .end = end, .text = "words"});
        return lines.back();
    }
    Note& addNote(double start, double end) {
        auto& notes = project.transcripts[source].edit().notes;
        notes.push_back(Note{.start = start, .end = end, .text = "quiet"});
        return notes.back();
    }
    void addClip(std::int64_t number, double start, double end, std::optional<std::string> part = std::nullopt) {
        project.clips.push_back(Clip{.number = number, .part = part, .source = source, .start = start, .end = end});
    }
    // The tag of each line in stored order; "-" for a line without one.
    std::vector<std::string> lineTags() const {
        // Reads the transcript with at(), so a test must have added a line or note first; the test
        // without a transcript asks the project directly instead.
        const auto tags = project.tags(source);
        std::vector<std::string> out;
        for (const auto& line : project.transcripts.at(source)->lines) {
            const auto found = tags.find(line.id);
            out.push_back(found == tags.end() ? "-" : found->second);
        }
        return out;
    }
};

TEST_F(ProjectTagsTest, NoTranscriptGivesNothing) {
    addClip(1, 0, 10);
    EXPECT_TRUE(project.tags(source).empty());
    project.transcripts[Uuid::random()] = Transcript{.lines = {Line{.start = 1, .end = 2}}};
    EXPECT_TRUE(project.tags(source).empty());
    EXPECT_TRUE(project.tags(Uuid::random()).empty());
}

// The midpoints are 10.5, 13.5, 20.5 and 23. The first line starts before the clip and still
// belongs to it, while the third starts inside but has its middle past 20.
TEST_F(ProjectTagsTest, LinesAreTakenByTheirMidpoint) {
    addClip(5, 10, 20);
    for (auto [start, end] : {std::pair{9.0, 12.0}, {12.0, 15.0}, {19.0, 22.0}, {21.0, 25.0}}) addLine(start, end);
    EXPECT_EQ(lineTags(), (std::vector<std::string>{"C05.01", "C05.02", "-", "-"}));
}

TEST_F(ProjectTagsTest, MidpointOnTheStartIsInsideAndOnTheEndIsOutside) {
    addClip(1, 10, 20);
    addLine(9, 11);   // midpoint 10
    addLine(19, 21);  // midpoint 20
    EXPECT_EQ(lineTags(), (std::vector<std::string>{"C01.01", "-"}));
}

// Sorted by start, the lines are 10, 30, 30 and 50, so the one stored first gets 04. The two that
// start at 30 keep their stored order as 02 and 03.
TEST_F(ProjectTagsTest, NumberedByStartWithTiesInStoredOrder) {
    addClip(2, 0, 100);
    addLine(50, 52);
    addLine(10, 12);
    addLine(30, 31);
    addLine(30, 33);
    EXPECT_EQ(lineTags(), (std::vector<std::string>{"C02.04", "C02.01", "C02.02", "C02.03"}));
}

// Later means later in the project's list, not a higher number. Each clip numbers every line
// within its span before shared lines are settled, so a line lost to another clip leaves its
// number unused.
TEST_F(ProjectTagsTest, LaterClipsWinSharedLinesAndLeaveGaps) {
    struct Case {
        bool laterFirst;
        std::vector<std::string> tags;
    };
    // The middle line, at 25, lies in both clips. With clip 4 listed first, clip 3 takes it as
    // C03.02, and the line at 35 remains C04.02 although no line is tagged C04.01.
    for (const auto& [laterFirst, expected] :
         {Case{false, {"C03.01", "C04.01", "C04.02"}}, Case{true, {"C03.01", "C03.02", "C04.02"}}}) {
        project.clips.clear();
        project.transcripts.clear();
        if (laterFirst) addClip(4, 20, 40);
        addClip(3, 0, 30);
        if (!laterFirst) addClip(4, 20, 40);
        addLine(9, 11);
        addLine(24, 26);
        addLine(34, 36);
        EXPECT_EQ(lineTags(), expected) << "clip 4 listed first: " << laterFirst;
    }
}

TEST_F(ProjectTagsTest, PartsNotesAndGoneLines) {
    addClip(14, 0, 100, "b");
    // A gone line keeps its tag and its place in the count, so the next line is 02. Notes are
    // counted apart from lines, with an n and no padding.
    addLine(1, 2).gone = true;
    const auto secondLine = addLine(3, 4).id;
    const auto firstNote = addNote(5, 6).id;
    const auto secondNote = addNote(7, 8).id;
    const auto tags = project.tags(source);
    EXPECT_EQ(tags.at(secondLine), "C14b.02");
    EXPECT_EQ(tags.at(firstNote), "C14b.n1");
    EXPECT_EQ(tags.at(secondNote), "C14b.n2");
    EXPECT_EQ(tags.size(), 4u);
}

// Two digits is a minimum width for lines, not a limit: the ninth is 09 and the hundredth is 100.
TEST_F(ProjectTagsTest, NumbersRunPastNinetyNine) {
    addClip(140, 0, 1000);
    for (int i = 0; i < 100; ++i) addLine(i, i + 0.5);
    for (int i = 0; i < 10; ++i) addNote(i, i + 0.5);
    const auto tags = project.tags(source);
    const auto& said = *project.transcripts.at(source);
    EXPECT_EQ(tags.at(said.lines[8].id), "C140.09");
    EXPECT_EQ(tags.at(said.lines[99].id), "C140.100");
    EXPECT_EQ(tags.at(said.notes[9].id), "C140.n10");
}

// A clip whose end is not after its start covers nothing, and a NaN midpoint fails every range
// comparison. Clip 4 would cover both lines, so the dash on the second comes from its NaN start
// alone.
TEST_F(ProjectTagsTest, TagsNothingForEmptyClipsOtherSourcesOrUnmeasurableLines) {
    addClip(1, 20, 20);
    addClip(2, 30, 10);
    project.clips.push_back(Clip{.number = 3, .source = Uuid::random(), .start = 0, .end = 100});
    addLine(5, 25);
    addLine(std::numeric_limits<double>::quiet_NaN(), 12);
    addClip(4, 0, 100);
    EXPECT_EQ(lineTags(), (std::vector<std::string>{"C04.01", "-"}));
}

}  // namespace
}  // namespace tarvi

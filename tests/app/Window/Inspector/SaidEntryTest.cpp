/*
 * Checks that saidIn gathers a clip's transcript lines and notes, keeps those whose midpoint lies
 * within the clip, leaves out lines marked gone and sorts the rest by start.
 */
#include <gtest/gtest.h>

#include "app/Window/Inspector/SaidEntry.h"

namespace tarvi {
namespace {

TEST(SaidIn, ListsWhatIsSaidByMidpointInOrderOfStart) {
    Project project;
    Clip clip;
    clip.source = Uuid::random();
    clip.start = 10;
    clip.end = 20;
    Transcript transcript;
    // The clip runs from 10 to 20. The line from 9 to 11 has its midpoint at 10 and counts, while
    // 19 to 21 has it at 20 and does not: the start is inside, the end outside.
    transcript.lines = {
        Line{.start = 18, .end = 19, .text = "late"},
        Line{.start = 9, .end = 11, .text = "midpoint on the start"},
        Line{.start = 19, .end = 21, .text = "midpoint on the end"},
        Line{.start = 14, .end = 15, .text = "gone", .gone = true},
        Line{.start = 12, .end = 13, .text = "kept", .gone = false},
    };
    transcript.notes = {
        Note{.start = 12, .end = 12.5, .text = "a note beside a line"},
        Note{.start = 30, .end = 31, .text = "outside"},
    };
    project.transcripts.emplace(clip.source, CopyOnWrite(transcript));

    // The last field marks a note. At the equal start of 12 the line comes before the note.
    const std::vector<SaidEntry> expected{
        {9, "midpoint on the start", false},
        {12, "kept", false},
        {12, "a note beside a line", true},
        {18, "late", false},
    };
    EXPECT_EQ(saidIn(clip, project), expected);

    Clip elsewhere = clip;
    // A source without a transcript gives an empty list.
    elsewhere.source = Uuid::random();
    EXPECT_TRUE(saidIn(elsewhere, project).empty());
}

}  // namespace
}  // namespace tarvi

/*
 * Pins the plain-text report of a project by building projects in memory and comparing whole
 * strings, so spacing and line order count as much as wording. The time and count helpers are
 * checked on their own first, because the report's rows are put together from such pieces. The
 * full report then runs from groups, with their sources and clips indented below, to bookmarks,
 * videos and a closing totals line. Which sources are missing is passed in beside the project as a
 * set of ids.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/Format/ProjectSummary.h"

namespace tarvi {
namespace {

// Fractions are dropped, not rounded, so 59.99 stays 0:59 and does not turn into 1:00. Hours
// appear from 3600 on, and minutes are padded to two digits only behind an hour: 3725 is 1 hour, 2
// minutes and 5 seconds.
TEST(ProjectSummary, Clock) {
    struct Case {
        double seconds;
        std::string text;
    };
    // A negative time is rounded down first, then split by division toward zero, and both parts
    // keep their sign: -65 gives -1 and -5, while -0.5 becomes -1, or 0 minutes and -1 seconds.
    // 1e19 is finite but too large for a 64-bit integer, so it shares the placeholder with NaN and
    // infinity.
    for (const auto& [seconds, text] : std::vector<Case>{
             {0, "0:00"},
             {59.9, "0:59"},
             {59.99, "0:59"},
             {61, "1:01"},
             {3599, "59:59"},
             {3600, "1:00:00"},
             {3725, "1:02:05"},
             {36000, "10:00:00"},
             {360000, "100:00:00"},
             {-65, "-1:-5"},
             {-0.5, "0:-1"},
             {std::numeric_limits<double>::quiet_NaN(), "-:--"},
             {std::numeric_limits<double>::infinity(), "-:--"},
             {1e19, "-:--"},
         }) {
        EXPECT_EQ(ProjectSummary::clock(seconds), text) << seconds;
    }
}

// The singular belongs to exactly 1; zero and -1 both take the plural.
TEST(ProjectSummary, Count) {
    EXPECT_EQ(ProjectSummary::count(1, "note"), "1 note");
    EXPECT_EQ(ProjectSummary::count(0, "note"), "0 notes");
    EXPECT_EQ(ProjectSummary::count(2, "line"), "2 lines");
    EXPECT_EQ(ProjectSummary::count(-1, "clip"), "-1 clips");
}

TEST(ProjectSummary, EmptyProjectIsTheTotalsLineAlone) {
    EXPECT_EQ(ProjectSummary::text(Project(), {}),
              "0 sources (0 missing), 0 clips, 0 lines, 0 notes, 0 bookmarks, 0 videos");
}

TEST(ProjectSummary, WholeProject) {
    Project project;
    const SourceGroup day{.name = "Day one"};
    const SourceGroup empty{.name = "Nothing yet"};
    project.groups = {day, empty};
    const Source stream{.group = day.id, .path = "/f/night stream.mkv", .kind = Source::Kind::stream, .length = 3725.5};
    const Source phone{.group = day.id, .path = "/f/phone/IMG_1.mov", .length = 59.99};
    // No group in the project has this id, so the source gets no row and neither does its clip 4.
    // Both still count in the totals (3 sources, 5 clips), while the source's one line and one
    // note do not.
    const Source stray{.group = Uuid::random(), .path = "/f/stray.mov", .length = 10};
    project.sources = {stream, phone, stray};

    Transcript said;
    // The midpoints are 2, 12, 22 and 32, which decide the clip each line counts for: two fall in
    // 0 to 20 and two in 20 to 40.
    for (int i = 0; i < 4; ++i) said.lines.push_back(Line{.start = i * 10.0 + 1, .end = i * 10.0 + 3, .text = "x"});
    said.notes.push_back(Note{.start = 25, .end = 26, .text = "quiet"});
    project.transcripts[stream.id] = said;
    project.transcripts[stray.id] = Transcript{.lines = {Line{.start = 1, .end = 2}}, .notes = {Note{}}};

    // Stored out of order on purpose: rows come out by start, so 7b moves below the two clips that
    // start at 0. The ratings cover each mark: 2 gives a star, -1 and 0 both give a cross, and an
    // unset rating gives no mark.
    project.clips = {
        Clip{.number = 7, .part = "b", .source = stream.id, .start = 20, .end = 40, .rating = 2,
             .summary = Clip::Summary{.title = "The jump"}},
        Clip{.number = 7, .source = stream.id, .start = 0, .end = 20, .rating = -1},
        Clip{.number = 12, .source = stream.id, .start = 0, .end = 5, .rating = 0},
        Clip{.number = 3, .source = phone.id, .start = 1, .end = 2},
        Clip{.number = 4, .source = stray.id, .start = 0, .end = 5},
    };
    // An unknown source is shown as a question mark. An absent note ends the row after the time,
    // but an empty one still writes its two-space separator, hence the trailing spaces on B3.
    project.bookmarks = {
        Bookmark{.number = 1, .source = stream.id, .at = 75, .note = "look here"},
        Bookmark{.number = 12, .source = Uuid::random(), .at = 5},
        Bookmark{.number = 3, .source = phone.id, .at = 1, .note = ""},
    };
    // The three cuts last 4, 4.3 and 4.04 seconds; their sum of 12.34 is shown with one decimal as
    // 12.3.
    project.videos = {
        Video{.number = 2, .part = "a", .title = "Jump", .aspect = Video::Aspect::portrait,
              .cuts = {Cut{.start = 0, .end = 4}, Cut{.start = 10, .end = 14.3}, Cut{.start = 20, .end = 24.04}}},
        Video{.number = 3, .title = "Empty", .aspect = Video::Aspect::horizontal},
    };
    // The second id belongs to no source, yet the totals say 2 missing: that figure is the size of
    // this set, not the number of rows marked missing.
    const std::set<Uuid> missing{phone.id, Uuid::random()};

    EXPECT_EQ(ProjectSummary::text(project, missing),
              "Day one\n"
              "  night stream.mkv  stream, 1:02:05, 4 lines\n"
              "    C07  0:00\u20130:20  1 line  \u2715\n"  // its first line went to C12, listed after it
              "    C12  0:00\u20130:05  1 line  \u2715\n"
              "    C07b  0:20\u20130:40  2 lines, 1 note  \u2605  The jump\n"
              "  IMG_1.mov  file, 0:59, 0 lines  (missing)\n"
              "    C03  0:01\u20130:02  0 lines\n"
              "Nothing yet\n"
              "B1  night stream.mkv 1:15  look here\n"
              "B12  ? 0:05\n"
              "B3  IMG_1.mov 0:01  \n"
              "V2a  Jump  4:5, 3 cuts, 12.3 s\n"
              "V3  Empty  16:9, 0 cuts, 0.0 s\n"
              "3 sources (2 missing), 5 clips, 4 lines, 1 note, 3 bookmarks, 2 videos");
}

// Names, paths, titles and notes come from stored data and may hold line breaks or direction
// controls. Each such character is written as a backslash, u and four lowercase hex digits, so one
// record stays one row.
TEST(ProjectSummary, AStoredTextStaysOnItsLineAndTurnsNothingAround) {
    Project project;
    const SourceGroup day{.name = "Day\none"};
    const Source source{.group = day.id, .path = "/footage/a\nb.mov", .length = 5};
    project.groups.push_back(day);
    project.sources.push_back(source);
    project.clips.push_back(Clip{.number = 1, .source = source.id, .start = 0, .end = 5,
                                 .summary = Clip::Summary{.title = "a\u2028b"}});
    project.bookmarks.push_back(Bookmark{.number = 1, .source = source.id, .at = 1, .note = "x\ny"});
    // Written raw, the line break would start a row that reads like a second video, and U+202E
    // would make the text after it display right to left.
    project.videos.push_back(
        Video{.number = 1, .title = "Fake\u202Eeliforp\nV2  Real", .aspect = Video::Aspect::vertical});

    EXPECT_EQ(ProjectSummary::text(project, {}),
              "Day\\u000aone\n"
              "  a\\u000ab.mov  file, 0:05, 0 lines\n"
              "    C01  0:00\u20130:05  0 lines  a\\u2028b\n"
              "B1  a\\u000ab.mov 0:01  x\\u000ay\n"
              "V1  Fake\\u202eeliforp\\u000aV2  Real  9:16, 0 cuts, 0.0 s\n"
              "1 source (0 missing), 1 clip, 0 lines, 0 notes, 1 bookmark, 1 video");
}

}  // namespace
}  // namespace tarvi

#include <gtest/gtest.h>

#include <functional>

#include "app/Window/Timeline/CaptionCueCache.h"

namespace tarvi {
namespace {

// Two sources with three lines each, and a video of three cuts over both.
Project twoSources() {
    Project project;
    project.sources = {Source{.path = "/nowhere/a.mov", .length = 60}, Source{.path = "/nowhere/b.mov", .length = 60}};
    for (const Source& source : project.sources) {
        Transcript transcript;
        transcript.lines = {Line{.start = 1, .end = 3, .text = "The first thing we do is sort the boards"},
                            Line{.start = 4, .end = 6, .text = "Then the frame"}, Line{.start = 8, .end = 9, .text = "Done"}};
        project.transcripts[source.id] = transcript;
    }
    Video video{.number = 1, .title = "Boards"};
    video.cuts = {Cut{.source = project.sources[0].id, .start = 0, .end = 7},
                  Cut{.source = project.sources[1].id, .start = 3.5, .end = 9.5},
                  Cut{.source = project.sources[0].id, .start = 7.5, .end = 10}};
    video.look = Look{};
    project.videos.push_back(video);
    return project;
}

void expectSame(const std::vector<CaptionCue>& got, const std::vector<CaptionCue>& wanted) {
    ASSERT_EQ(got.size(), wanted.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].start, wanted[i].start, 1e-9) << i;
        EXPECT_NEAR(got[i].end, wanted[i].end, 1e-9) << i;
        CaptionCue same = got[i];
        same.start = wanted[i].start;
        same.end = wanted[i].end;
        EXPECT_EQ(same, wanted[i]) << i;
    }
}

TEST(CaptionCueCache, GivesTheCuesOfTheVideoAfterEachKindOfEdit) {
    using Edit = std::function<void(Project&)>;
    const auto first = [](Project& project) -> Video& { return project.videos[0]; };
    const auto lineOf = [](Project& project, std::size_t source, std::size_t line) {
        return project.transcripts.at(project.sources[source].id)->lines[line].id;
    };
    const std::vector<std::pair<const char*, Edit>> edits{
        {"trim", [&](Project& p) { first(p).cuts[0].end = 5; }},
        {"move", [&](Project& p) { std::swap(first(p).cuts[0], first(p).cuts[2]); }},
        {"retime a line", [&](Project& p) {
             first(p).look->captions.lines.push_back(CaptionLine{.line = lineOf(p, 1, 1), .start = 3.8, .end = 9});
         }},
        {"split a line by hand", [&](Project& p) {
             first(p).look->captions.lines.push_back(CaptionLine{
                 .line = lineOf(p, 0, 0),
                 .pieces = std::vector<CaptionLine::Piece>{{.text = "The first thing we do", .until = 0.3},
                                                          {.text = "is sort the boards"}}});
         }},
        {"hide a line", [&](Project& p) {
             first(p).look->captions.lines.push_back(CaptionLine{.line = lineOf(p, 0, 2), .hidden = true});
         }},
        {"correct a line", [&](Project& p) {
             Transcript transcript = *p.transcripts.at(p.sources[1].id);
             transcript.lines[1].text = "Then the roof";
             p.transcripts[p.sources[1].id] = transcript;
         }},
        {"shorter caption lines", [&](Project& p) { first(p).look->captions.style = CaptionStyle{.most = 10}; }},
    };
    Project project = twoSources();
    CaptionCueCache cache;
    expectSame(cache.cues(project.videos[0], project), CaptionCue::cues(project.videos[0], project));
    // Each edit on top of those before it.
    for (const auto& [name, edit] : edits) {
        SCOPED_TRACE(name);
        edit(project);
        expectSame(cache.cues(project.videos[0], project), CaptionCue::cues(project.videos[0], project));
    }
}

}  // namespace
}  // namespace tarvi

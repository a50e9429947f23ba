/*
 * Checks the bounds on how large a project may grow, by giving refuseGrowthPastBounds the project
 * before and after a change. Each bound is weighed on its own: a change is refused when the amount
 * is over the bound and also larger than before. A project already past a bound can therefore
 * still be edited wherever that amount does not rise. Small builders make projects of an exact
 * size for the table of cases.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/MCP/MCPCalls.h"
#include "core/Playbooks/Problem.h"

namespace tarvi {
namespace {

// The refusal of a change from `before` to `after`, or "" when it is let through.
std::string refusal(const Project& before, const Project& after) {
    try {
        MCPCalls::refuseGrowthPastBounds(before, after);
        return "";
    } catch (const Problem& problem) {
        return problem.what();
    }
}

Project withIdeas(std::size_t count, std::size_t cutsEach = 0) {
    Project project;
    // The ideas are alike, so the project's cuts come to count × cutsEach.
    project.ideas.emplace(count, Idea{.title = "Idea", .cuts = std::vector<Cut>(cutsEach)});
    return project;
}

// One source's transcript of a line of that many bytes.
Project transcribed(std::size_t bytes) {
    // Made once and shared by all calls, so the before and after of a case hold the same source
    // and differ only in the text of its line.
    static const Uuid source = Uuid::random();
    Project project;
    project.transcripts[source].edit().lines.push_back(Line{.text = std::string(bytes, 'w')});
    return project;
}

TEST(MCPProjectBounds, AChangePastABoundIsRefusedNamingItAndOneThatDoesNotGrowIsLetThrough) {
    const std::string end = ", the most with which Tarvi stays quick; nothing was changed.";
    Project describedClip;
    // The title's 1 byte and the summary's 3,999,999 make exactly 4,000,000, which is still
    // allowed. The "s" added below goes one byte past.
    describedClip.clips.push_back(Clip{.summary = Clip::Summary{.title = "A", .summary = std::string(3'999'999, 's')}});
    Project longerDescription = describedClip;
    longerDescription.clips[0].summary->summary += "s";
    Project renamedVideo = longerDescription;
    renamedVideo.newVideo("Over", Video::Aspect::vertical);
    // Ten bytes over leaves room to shorten the line by five and still be past the bound.
    const Project longTranscript = transcribed(MCPCalls::mostTranscriptBytesKept + 10);
    Project ideasBesideIt = longTranscript;
    ideasBesideIt.ideas.emplace(1, Idea{.title = "Idea"});

    // Meeting a bound exactly is let through and one more is refused. The cuts go from 100 × 190 =
    // 19,000 to 100 × 201 = 20,100. From 16,000,010 bytes of transcript, 16,000,005 passes though
    // still over, while 16,000,011 does not. Going from 900 ideas to 800 passes for the same
    // reason.
    const struct {
        const char* name;
        Project before;
        Project after;
        std::string said;
    } cases[] = {
        {"ideas up to the bound", withIdeas(400), withIdeas(MCPCalls::mostIdeasKept), ""},
        {"one idea past it", withIdeas(400), withIdeas(MCPCalls::mostIdeasKept + 1),
         "That would take the project past 500 ideas" + end},
        {"cuts past their bound", withIdeas(100, 190), withIdeas(100, 201),
         "That would take the project past 20,000 cuts in its videos and ideas together" + end},
        {"text past its bound", describedClip, longerDescription,
         "That would take the project past 4,000,000 bytes of text in its ideas, clip descriptions and video titles" +
             end},
        {"transcripts up to their bound", transcribed(10), transcribed(MCPCalls::mostTranscriptBytesKept), ""},
        {"a line fixed past it", transcribed(10), transcribed(MCPCalls::mostTranscriptBytesKept + 1),
         "That would take the project past 16,000,000 bytes of transcript text" + end},
        // A project past a bound already keeps changing where it does not grow there.
        {"a line shortened in transcripts past their bound", longTranscript,
         transcribed(MCPCalls::mostTranscriptBytesKept + 5), ""},
        {"a line lengthened in transcripts past their bound", longTranscript,
         transcribed(MCPCalls::mostTranscriptBytesKept + 11),
         "That would take the project past 16,000,000 bytes of transcript text" + end},
        {"ideas beside transcripts past their bound", longTranscript, ideasBesideIt, ""},
        {"fewer ideas of a project past the bound", withIdeas(900), withIdeas(800), ""},
        {"a new video titled in a project past the text bound", longerDescription, renamedVideo,
         "That would take the project past 4,000,000 bytes of text in its ideas, clip descriptions and video titles" +
             end},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        EXPECT_EQ(refusal(each.before, each.after), each.said);
    }
    // A rename that does not lengthen the text of a project past the bound goes through.
    Project shorter = renamedVideo;
    // One byte shorter than "Over", so the text falls from 4,000,005 to 4,000,004 bytes: still
    // past the bound, but not growing.
    shorter.videos[0].title = "Ovr";
    EXPECT_EQ(refusal(renamedVideo, shorter), "");
}

}  // namespace
}  // namespace tarvi

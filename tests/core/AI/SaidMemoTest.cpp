/*
 * Checks when a SaidMemo may hand out the Said it already holds and when it must build another.
 * The tests ask the memo about one project, then about an edited copy, and read its build count
 * together with the identity of what it returned. Results are also compared with a Said built
 * directly from the same project, so a stale one fails by its content as well as by the count.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/AI/SaidMemo.h"
#include "core/History/Parts.h"

namespace tarvi {
namespace {

// Two sources, each with a clip and lines, and a video.
Project twoSources() {
    Project project;
    for (std::int64_t number : {1, 2}) {
        const Uuid source = Uuid::random();
        project.sources.push_back(Source{.id = source, .path = "/footage/take" + std::to_string(number) + ".mov"});
        // The clip spans all four lines of its source, the last of which runs from 25 to 27 s.
        project.clips.push_back(Clip{.number = number, .source = source, .start = 0, .end = 30});
        for (double start : {1.0, 5.0, 12.0, 25.0})
            project.transcripts[source].edit().lines.push_back(
                Line{.start = start, .end = start + 2, .text = "said at " + std::to_string(start)});
    }
    project.newVideo("Launch", Video::Aspect::vertical);
    return project;
}

// Compares contents, because a Said from the memo and one built directly are separate objects.
void expectSame(const Said& said, const Said& expected, const std::string& change) {
    EXPECT_EQ(said.byTag, expected.byTag) << change;
    EXPECT_EQ(said.byClip, expected.byClip) << change;
}

TEST(SaidMemo, BuildsAgainOnlyWhenWhatTagsTheLinesChanged) {
    const Project start = twoSources();
    const auto firstSource = start.sources[0].id;
    struct Case {
        std::string change;
        std::function<void(Project&)> edit;
        bool builtAgain;
    };
    const std::vector<Case> cases{
        {"nothing", [](Project&) {}, false},
        {"a video renamed", [](Project& p) { p.videos[0].title = "Renamed"; }, false},
        {"an idea", [](Project& p) { p.ideas = std::vector<Idea>{Idea{.title = "Comeback"}}; }, false},
        {"a clip described", [](Project& p) { p.clips[0].summary = Clip::Summary{.title = "Goal"}; }, false},
        {"a line fixed", [&](Project& p) { p.transcripts[firstSource].edit().lines[1].text = "fixed"; }, true},
        {"a line taken out", [&](Project& p) { p.transcripts[firstSource].edit().lines[0].gone = true; }, true},
        // Put back from the undo history: the same lines in a value of its own.
        {"a transcript put back",
         [&](Project& p) {
             // Against an empty project the transcript counts as changed, so changes.after holds
             // its present value under its part name. Applying that leaves the lines as they were,
             // but the memo must still build again.
             const auto changes = Parts::changed(Project{}, p);
             const std::string part = std::string(Parts::transcriptPrefix) + firstSource.text();
             p.apply({{part, changes.after.at(part)}});
         },
         true},
        {"a transcript removed", [&](Project& p) { p.transcripts.erase(firstSource); }, true},
        {"a clip shortened", [](Project& p) { p.clips[0].end = 10; }, true},
        {"a clip moved later", [](Project& p) { p.clips[1].start = 4; }, true},
        {"a clip renumbered", [](Project& p) { p.clips[0].number = 7; }, true},
        {"a clip given a part", [](Project& p) { p.clips[0].part = "b"; }, true},
        {"a clip moved to the other source", [](Project& p) { p.clips[0].source = p.sources[1].id; }, true},
        {"a clip added",
         [](Project& p) { p.clips.push_back(Clip{.number = 3, .source = p.sources[0].id, .start = 10, .end = 20}); },
         true},
        {"the sources reordered", [](Project& p) { std::swap(p.sources[0], p.sources[1]); }, true},
    };
    for (const auto& [change, edit, builtAgain] : cases) {
        // A fresh memo for each case keeps the counts apart: 1 after the first call, and 2 if the
        // edit forced a second build.
        SaidMemo memo;
        const auto before = memo.of(start);
        Project changed = start;
        edit(changed);
        const auto after = memo.of(changed);
        EXPECT_EQ(memo.built(), builtAgain ? 2u : 1u) << change;
        // Compares the handles and not what they point to: the transcript put back has equal lines
        // and must still give a different handle.
        EXPECT_EQ(after == before, !builtAgain) << change;
        expectSame(*after, Said(changed), change);
        // The Said given before is still whole.
        expectSame(*before, Said(start), change);
    }
}

TEST(SaidMemo, KeepsTheSaidOfTheSourcesLastAskedForBesideTheWholeOne) {
    const Project start = twoSources();
    const std::set<Uuid> first{start.sources[0].id};
    const std::set<Uuid> second{start.sources[1].id};
    SaidMemo memo;
    const auto whole = memo.of(start);
    const auto some = memo.of(start, first);
    expectSame(*some, Said(start, first), "the first source");
    // The whole project and the first source took one build each. Asking for both again must add
    // none, so neither may push the other out.
    EXPECT_EQ(memo.of(start, first), some);
    EXPECT_EQ(memo.of(start), whole);
    EXPECT_EQ(memo.built(), 2u);

    // The lines of a source not asked for are not looked at.
    Project otherFixed = start;
    otherFixed.transcripts[start.sources[1].id].edit().lines[0].text = "fixed";
    EXPECT_EQ(memo.of(otherFixed, first), some);
    EXPECT_EQ(memo.built(), 2u);

    // A different set of sources cannot be answered from the first source's Said, which makes this
    // the third build.
    expectSame(*memo.of(start, second), Said(start, second), "the second source");
    EXPECT_EQ(memo.built(), 3u);
    Project fixed = start;
    fixed.transcripts[start.sources[1].id].edit().lines[0].text = "fixed";
    // The set is the same as in the call before, but a line of its source has changed, so an equal
    // set alone is not enough for reuse.
    expectSame(*memo.of(fixed, second), Said(fixed, second), "the second source fixed");
    EXPECT_EQ(memo.built(), 4u);
}

}  // namespace
}  // namespace tarvi

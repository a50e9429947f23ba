/*
 * Checks scriptLines, which lists the transcript lines that a video's cuts cover, against a worked
 * example and against plainRule, the same rule as a bare double loop. Rows come cut by cut in the
 * video's order, and within a cut in the order the transcript stores them. The later tests run
 * both functions on the same input, first random times and then times that are NaN or infinite,
 * and expect equal results.
 */
#include <gtest/gtest.h>

#include <random>
#include <unordered_set>

#include "app/Window/Inspector/ScriptLines.h"

namespace tarvi {
namespace {

// The rule written plainly: every cut against every line.
std::vector<ScriptLine> plainRule(const Video& video, const Project& project) {
    std::vector<ScriptLine> result;
    // Shared by all the cuts, so a line goes to the first cut that covers it.
    std::unordered_set<Uuid> taken;
    for (const Cut& cut : video.cuts) {
        const auto transcript = project.transcripts.find(cut.source);
        if (transcript == project.transcripts.end()) continue;
        // The insert into taken stands last in the condition, so a line is marked only once it has
        // passed the other checks; marked earlier, a line one cut rejects would be lost to later
        // cuts. An unset gone counts as not gone. The rows point into the project's transcripts
        // and are valid only as long as those are.
        for (const Line& line : transcript->second->lines)
            if (line.gone != true && cut.start + 0.05 < line.end && line.start < cut.end - 0.05 &&
                taken.insert(line.id).second)
                result.push_back({&line, cut.source});
    }
    return result;
}

Line line(double start, double end, std::optional<bool> gone = std::nullopt) {
    return Line{.start = start, .end = end, .text = "words", .gone = gone};
}

TEST(ScriptLines, LinesOverlappingACutByMoreThanAMomentAtBothEnds) {
    const Uuid source = Uuid::random();
    Project project;
    // Stored out of time order: a cut's rows follow the transcript's order.
    Transcript transcript{.lines = {line(19.96, 25), line(5, 10.06), line(12, 14), line(15, 16, true), line(3, 10.05),
                                    line(11, 13, false)}};
    project.transcripts[source] = transcript;
    Video video;
    // The second cut covers only lines the first has already taken, and the third has a source
    // without a transcript, so neither adds a row.
    video.cuts = {Cut{.source = source, .start = 10, .end = 20}, Cut{.source = source, .start = 11.5, .end = 12.5},
                  Cut{.source = Uuid::random(), .start = 0, .end = 100}};
    const auto lines = scriptLines(video, project);
    std::vector<double> starts;
    for (const ScriptLine& each : lines) {
        starts.push_back(each.line->start);
        EXPECT_EQ(each.source, source);
    }
    // A line in two cuts comes once, with the first; gone lines and lines of 0.05 s or less are left out.
    EXPECT_EQ(starts, (std::vector<double>{5, 12, 11}));
}

TEST(ScriptLines, MatchesThePlainRuleOnRandomFixtures) {
    // The fixed seed makes each run use the same sequence, so a failing round can be repeated.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> time(0, 600);
    std::uniform_real_distribution<double> length(0, 20);
    std::uniform_int_distribution<int> pick(0, 9);
    for (int round = 0; round < 20; ++round) {
        Project project;
        const std::vector<Uuid> sources{Uuid::random(), Uuid::random(), Uuid::random()};
        // The third source gets no transcript, so cuts from it have to be skipped.
        for (std::size_t s = 0; s < 2; ++s) {
            Transcript transcript;
            for (int i = 0; i < 300; ++i) {
                const double start = time(random);
                // About one line in ten is gone; the others leave the mark unset.
                transcript.lines.push_back(line(start, start + length(random), pick(random) == 0 ? std::optional(true) : std::nullopt));
            }
            project.transcripts[sources[s]] = transcript;
        }
        Video video;
        for (int i = 0; i < 40; ++i) {
            const double start = time(random);
            // About one cut in ten has no length. It can still cover a line: a cut at 100 takes a
            // line from 99 to 101, since 100.05 < 101 and 99 < 99.95.
            video.cuts.push_back(Cut{.source = sources[static_cast<std::size_t>(pick(random)) % 3],
                                     .start = start, .end = start + length(random) * (pick(random) == 0 ? 0 : 3)});
        }
        EXPECT_EQ(scriptLines(video, project), plainRule(video, project)) << round;
    }
}

TEST(ScriptLines, TimesThatAreNotNumbersKeepNothingAndBreakNothing) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    const Uuid source = Uuid::random();
    Project project;
    // A comparison with NaN is false, so a NaN time on either side of the rule drops the line.
    // Infinity compares as usual: the cut from 0 to 10 keeps both the line from 2 to infinity and
    // the one from 3 to 4.
    project.transcripts[source] = Transcript{.lines = {line(nan, 5), line(1, nan), line(2, inf), line(3, 4)}};
    const std::pair<double, double> cuts[] = {{0, 10}, {nan, 10}, {0, inf}, {-inf, nan}};
    for (const auto& [start, end] : cuts) {
        Video video;
        video.cuts = {Cut{.source = source, .start = start, .end = end}};
        EXPECT_EQ(scriptLines(video, project), plainRule(video, project)) << start << " " << end;
    }
}

}  // namespace
}  // namespace tarvi

/*
 * Runs TranscriptFind over small projects of two sources with a transcript each, and compares the
 * lines it returns by their text. The cases cover how text is matched, the order and limit of the
 * results, and a transcript edited between two searches by the same finder.
 */
#include <gtest/gtest.h>

#include "app/Window/Inspector/TranscriptFind.h"

namespace tarvi {
namespace {

// Sources in project order "b.mp4" then "a.mp4"; the map of transcripts orders them by id instead.
struct Fixture {
    Project project;
    Uuid first;
    Uuid second;

    // Needs a list of lines for both sources: at() throws if said holds fewer than two. An empty
    // list is fine and gives a transcript without lines.
    explicit Fixture(std::vector<std::vector<Line>> said) {
        for (const char* path : {"/f/b.mp4", "/f/a.mp4"}) {
            Source source;
            source.path = path;
            project.sources.push_back(source);
        }
        first = project.sources[0].id;
        second = project.sources[1].id;
        project.transcripts.emplace(first, Transcript{.lines = said.at(0)});
        project.transcripts.emplace(second, Transcript{.lines = said.at(1)});
    }
};

// Keeps the order of the results, so comparing with a list checks order and count as well as
// wording.
std::vector<std::string> texts(const std::vector<TranscriptFind::Found>& found) {
    std::vector<std::string> out;
    for (const auto& each : found) out.push_back(each.line->text);
    return out;
}

TEST(TranscriptFind, MatchesFoldedTextAcrossSourcesInProjectOrder) {
    Fixture fixture({{{.text = "We WENT to the Straße"}, {.text = "a  gap"}, {.text = "gone line", .gone = true}},
                     {{.text = "went away"}, {.text = "one space only"}}});
    TranscriptFind finder;
    const struct {
        const char* find;
        std::vector<std::string> found;
    } cases[] = {
        {"went", {"We WENT to the Straße", "went away"}},
        {"STRASSE", {"We WENT to the Straße"}},
        {"  ", {"a  gap"}},
        {"gone", {"gone line"}},
        {"nowhere", {}},
    };
    // Two spaces match "a  gap" but not "one space only", so the search text is neither trimmed
    // nor collapsed. "STRASSE" finds "Straße" because folding turns ß into ss.
    for (const auto& each : cases) EXPECT_EQ(texts(finder.find(fixture.project, each.find)), each.found) << each.find;
    EXPECT_EQ(finder.find(fixture.project, "went").front().source->id, fixture.first);
}

TEST(TranscriptFind, GivesTheFirst300InSourceThenLineOrder) {
    std::vector<Line> many;
    for (int i = 0; i < 450; ++i) many.push_back({.text = "match " + std::to_string(i)});
    // With 450 matches in the first source, the limit is reached before this one: the results run
    // from "match 0" to "match 299".
    Fixture fixture({many, {{.text = "match later"}}});
    TranscriptFind finder;
    const auto found = finder.find(fixture.project, "match");
    ASSERT_EQ(found.size(), TranscriptFind::most);
    EXPECT_EQ(found.front().line->text, "match 0");
    EXPECT_EQ(found.back().line->text, "match 299");
}

TEST(TranscriptFind, AChangedTranscriptIsSearchedAsItIsNow) {
    Fixture fixture({{{.text = "before"}}, {}});
    TranscriptFind finder;
    EXPECT_EQ(texts(finder.find(fixture.project, "before")), std::vector<std::string>{"before"});
    // The same finder has already searched the old text, so anything it kept from that search must
    // not answer the next one.
    fixture.project.transcripts.at(fixture.first).edit().lines[0].text = "after";
    EXPECT_TRUE(finder.find(fixture.project, "before").empty());
    EXPECT_EQ(texts(finder.find(fixture.project, "AFTER")), std::vector<std::string>{"after"});
}

}  // namespace
}  // namespace tarvi

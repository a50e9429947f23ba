/*
 * Checks the named parts into which a project is divided for the history, each encoded as JSON
 * bytes. Parts::changed compares two projects and gives the before and after data of the parts
 * that differ; Project::apply writes such data into a project. Parts::decodes tells whether data
 * could be applied, and Parts::same compares two projects over a given set of names. Apply and
 * decodes follow one rule: bad data for a real part leaves that part as it was and makes decodes
 * false, while a name of no part is passed over by both.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>

#include "core/History/Parts.h"

namespace tarvi {
namespace {

Bytes data(std::string_view text) { return bytesOf(text); }

std::vector<std::string> partNamesOf(const PartData& parts) {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : parts) names.push_back(name);
    return names;
}

// The entries refer to each other by id: the source to its group, the clip and the transcript to
// the source. Each therefore has to be built after the one it points to.
Project sampleProject() {
    Project project;
    project.groups.push_back(SourceGroup{.name = "Day one"});
    project.sources.push_back(Source{.group = project.groups[0].id, .path = "/f/a.mov", .length = 90});
    const auto source = project.sources[0].id;
    project.clips.push_back(Clip{.number = 1, .source = source, .start = 1, .end = 9});
    project.transcripts[source] = Transcript{.lines = {Line{.start = 1, .end = 2, .text = "hello"}}};
    project.lastClip = 1;
    return project;
}

TEST(Parts, ChangedNamesEveryChangedPartAndApplyRestoresIt) {
    const Project from = sampleProject();
    Project to = from;
    const auto source = to.sources[0].id;
    const auto newSource = Uuid::random();
    to.groups[0].name = "Day two";
    to.sources[0].length = 91;
    to.clips[0].rating = 1;
    to.bookmarks.push_back(Bookmark{.number = 1, .source = source, .at = 3});
    to.videos.push_back(Video{.number = 1, .title = "Jump"});
    to.captionStyle = CaptionStyle::bold();
    to.styles.push_back(CaptionStyle::pop());
    to.lastVideo = 1;
    to.language = "fi";
    // An empty list is not the same as no list, so this counts as a change of the ideas.
    to.ideas = std::vector<Idea>{};
    // Removing one transcript and adding another changes two parts, since each source id names its
    // own.
    to.transcripts.erase(source);
    to.transcripts[newSource] = Transcript{.notes = {Note{.start = 4, .end = 5, .text = "quiet"}}};
    // Changed on purpose although it is no part: it must not appear among the names below.
    to.format = 7;

    const auto changes = Parts::changed(from, to);
    std::vector<std::string> expected{"bookmarks", "captionStyle", "clips", "counters", "groups", "ideas",
                                            "language", "sources", "styles", "transcript/" + newSource.text(),
                                            "transcript/" + source.text(), "videos"};
    // The new source id is random, so which transcript name comes first is not known until the
    // names are sorted. PartData iterates in that same order.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(partNamesOf(changes.before), expected);
    EXPECT_EQ(partNamesOf(changes.after), expected);
    EXPECT_EQ(textOf(changes.before.at("captionStyle")), "null");
    EXPECT_EQ(textOf(changes.after.at("transcript/" + source.text())), "null");
    // The middle number stays 0 because the change added a bookmark without raising lastBookmark;
    // the counters are not derived from the lists.
    EXPECT_EQ(textOf(changes.after.at("counters")), "[1,0,1]");
    EXPECT_EQ(textOf(changes.after.at("language")), "\"fi\"");

    Project restored = from;
    restored.apply(changes.after);
    Project expectedProject = to;
    expectedProject.format = from.format;  // the format is no part
    EXPECT_EQ(restored, expectedProject);
    // Going back has to remove the added transcript, stored as null on this side, as well as bring
    // the erased one back.
    restored.apply(changes.before);
    EXPECT_EQ(restored, from);
}

TEST(Parts, SameLooksOnlyAtTheNamedParts) {
    const Project from = sampleProject();
    const Uuid source = from.sources[0].id;
    // Only the names count for the comparison, so the data can stay empty. "no part" shows that an
    // unknown name does not count as a difference.
    const PartData named{{"clips", {}}, {"transcript/" + source.text(), {}}, {"no part", {}}};
    struct Case {
        const char* change;
        std::function<void(Project&)> make;
        bool same;
    };
    // Changes outside the named parts must go unnoticed, even in another source's transcript. The
    // edit() case also needs the copy's transcript to change alone; if the original changed with
    // it, the two would still be equal.
    const std::vector<Case> cases{
        {"nothing", [](Project&) {}, true},
        {"an unnamed part", [](Project& p) { p.videos.push_back(Video{.number = 1}); }, true},
        {"another source's transcript", [](Project& p) { p.transcripts[Uuid::random()] = Transcript(); }, true},
        {"a named part", [](Project& p) { p.clips[0].rating = 1; }, false},
        {"the named transcript", [&](Project& p) { p.transcripts[source].edit().lines.clear(); }, false},
        {"the named transcript gone", [&](Project& p) { p.transcripts.erase(source); }, false},
    };
    for (const Case& each : cases) {
        // A new copy for each case, so that one change does not carry over into the next.
        Project other = from;
        each.make(other);
        EXPECT_EQ(Parts::same(from, other, named), each.same) << each.change;
    }
}

TEST(Parts, EqualProjectsAndTheFormatChangeNothing) {
    const Project from = sampleProject();
    Project to = from;
    EXPECT_TRUE(Parts::changed(from, to).after.empty());
    to.format = 2;
    // Without changed parts History has nothing to record, so a new format alone never becomes an
    // undo step.
    EXPECT_TRUE(Parts::changed(from, to).after.empty());
}

TEST(Parts, APartThatCannotBeEncodedIsLeftOut) {
    const Project from = sampleProject();
    Project to = from;
    // JSON has no number for infinity, so the new clips cannot be encoded.
    to.clips[0].end = std::numeric_limits<double>::infinity();
    to.language = "en";
    const auto changes = Parts::changed(from, to);
    // The old clips could be encoded, but the part is left out on both sides. With one side alone,
    // a step could be applied in one direction and not in the other. The language change is still
    // kept.
    EXPECT_EQ(partNamesOf(changes.before), std::vector<std::string>{"language"});
    EXPECT_EQ(partNamesOf(changes.after), std::vector<std::string>{"language"});
}

TEST(Parts, ApplyKeepsEveryPartWhoseDataDoesNotDecode) {
    Project project = sampleProject();
    // The optional parts are filled first, so that bad data which cleared one of them would show
    // up as a difference.
    project.language = "fi";
    project.captionStyle = CaptionStyle::pop();
    project.ideas = std::vector<Idea>{Idea{.title = "An idea"}};
    const Project before = project;
    const auto source = project.sources[0].id;
    const std::vector<std::string> names{"groups", "sources",  "clips", "bookmarks", "videos", "styles",
                                         "captionStyle", "language", "ideas", "counters",
                                         "transcript/" + source.text()};
    for (const auto& name : names) {
        // Each text is wrong for all the names above: "[1,2]" is one number short for the counters
        // and holds no objects for the lists, and "7" is neither a list, a string nor an object.
        // "null" is not among them because it is valid for the optional parts.
        for (const auto& damaged : {"not json", "", "[1,2]", "7"}) {
            project.apply({{name, data(damaged)}});
            EXPECT_EQ(project, before) << name << " from " << damaged;
            EXPECT_FALSE(Parts::decodes({{name, data(damaged)}})) << name << " from " << damaged;
        }
    }
}

TEST(Parts, ApplySetsOptionalPartsAbsentFromNull) {
    Project project = sampleProject();
    project.language = "fi";
    project.captionStyle = CaptionStyle::pop();
    project.ideas = std::vector<Idea>{};
    const auto source = project.sources[0].id;
    // Null clears an optional part, and for a transcript it removes the entry from the map. The
    // ideas go from an empty list to no list at all.
    project.apply({{"language", data("null")},
                   {"captionStyle", data("null")},
                   {"ideas", data("null")},
                   {"transcript/" + source.text(), data("null")}});
    EXPECT_EQ(project.language, std::nullopt);
    EXPECT_EQ(project.captionStyle, std::nullopt);
    EXPECT_EQ(project.ideas, std::nullopt);
    EXPECT_FALSE(project.transcripts.contains(source));
}

TEST(Parts, ApplyPassesOverNamesOfNoPart) {
    Project project = sampleProject();
    const Project before = project;
    // Part names are matched exactly, so "Clips" is not "clips", and a transcript name needs a
    // readable id. The counters do name a part, but two numbers are too few, so that part stays as
    // it was.
    const PartData unknown{{"format", data("5")},
                           {"Clips", data("[]")},
                           {"transcript/not-an-id", data("{\"lines\":[],\"notes\":[]}")},
                           {"counters", data("[4,5]")}};
    project.apply(unknown);
    EXPECT_EQ(project, before);
    // Data under unknown names is not looked at, which is why a stored step with such a name
    // survives reading.
    EXPECT_TRUE(Parts::decodes({{"format", data("not json")}, {"transcript/x", data("")}}));
}

TEST(Parts, ApplyAddsATranscriptForAnIdOfNoSource) {
    Project project = sampleProject();
    // No source has this id. Neither decodes nor apply looks for one, so a transcript can be
    // applied without its source.
    const auto stranger = Uuid::random();
    const PartData parts{{"transcript/" + stranger.text(), data(R"({"lines":[],"notes":[]})")},
                         {"counters", data("[4,5,6]")}};
    EXPECT_TRUE(Parts::decodes(parts));
    project.apply(parts);
    ASSERT_TRUE(project.transcripts.contains(stranger));
    EXPECT_EQ(*project.transcripts.at(stranger), Transcript{});
    // The numbers 4, 5 and 6 differ so that swapped counters would be noticed.
    EXPECT_EQ(std::tuple(project.lastClip, project.lastBookmark, project.lastVideo), std::tuple(4, 5, 6));
}

TEST(Parts, CountersThatLeaveNoRoomToCountOnDoNotDecode) {
    EXPECT_TRUE(Parts::decodes({{"counters", data("[9007199254740992,0,0]")}}));
    // This is the largest signed 64-bit number, so the next clip number would overflow. Refusing
    // it while decoding keeps such a value out of the project.
    EXPECT_FALSE(Parts::decodes({{"counters", data("[9223372036854775807,0,0]")}}));
    // A negative number is refused even when the other two are good, since the counters decode
    // together or not at all.
    EXPECT_FALSE(Parts::decodes({{"counters", data("[0,0,-1]")}}));
}

}  // namespace
}  // namespace tarvi

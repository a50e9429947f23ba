/*
 * Checks how a whole project is written to JSON and read back, and how projects share and compare
 * their transcripts. Decoding tests start from the text of an empty project and add, remove or
 * replace single keys, so a refusal can be traced to one change. Transcripts live in the project
 * but outside its JSON, so a round trip gives an equal project only when there are none. They are
 * held copy-on-write, and the last test pins down that holder by itself.
 */
#include <gtest/gtest.h>

#include "core/Format/ProjectJson.h"
#include "support/JsonText.h"

namespace tarvi {
namespace {

// Left without its closing brace so that more keys can follow; it is not valid JSON until
// emptyProjectWith adds the brace.
constexpr const char* emptyProject =
    R"({"format":1,"groups":[],"sources":[],"clips":[],"bookmarks":[],"videos":[],"styles":[],)"
    R"("lastClip":0,"lastBookmark":0,"lastVideo":0)";

// The empty project's text with more keys written after its own.
std::string emptyProjectWith(const char* moreKeys = "") {
    std::string text = emptyProject;
    text += moreKeys;
    text += '}';
    return text;
}

Project withOneTranscript() {
    Project project;
    const Source source{.group = Uuid::random(), .path = "/a.mov", .kind = Source::Kind::file, .length = 10};
    project.sources.push_back(source);
    project.transcripts.emplace(source.id, Transcript{.lines = {Line{.start = 0, .end = 1, .text = "hello"}}});
    return project;
}

// Ideas, the caption style and the language are unset in a new project, and their keys are left
// out rather than written as null.
TEST(Project, EmptyProjectWritesItsTenKeys) {
    const auto encoded = encode(Project());
    EXPECT_EQ(keysOf(encoded), (std::vector<std::string>{"bookmarks", "clips", "format", "groups", "lastBookmark",
                                                         "lastClip", "lastVideo", "sources", "styles", "videos"}));
    EXPECT_EQ(encoded["format"], 1);
    EXPECT_EQ(decodeFrom(emptyProjectWith(), decodeProject), Project());
}

TEST(Project, RequiredKeysAndTypes) {
    for (const char* key : {"format", "groups", "sources", "clips", "bookmarks", "videos", "styles", "lastClip",
                            "lastBookmark", "lastVideo"}) {
        // Parsed afresh for each key, so exactly one key is at fault at a time. It is first absent
        // and then null, and both must be refused.
        auto document = json::parse(emptyProjectWith());
        document.erase(key);
        EXPECT_THROW(decodeProject(json::Reader(document)), json::DecodeError) << key;
        document[key] = nullptr;
        EXPECT_THROW(decodeProject(json::Reader(document)), json::DecodeError) << key;
    }
    EXPECT_THROW(decodeFrom(R"({"format":1,"groups":[],"sources":[],"clips":[],"bookmarks":[],"videos":[],"styles":[],)"
                            R"("lastClip":0,"lastBookmark":0,"lastVideo":"0"})",
                            decodeProject),
                 json::DecodeError);
}

// The highest counter accepted is 9007199254740992, which is 2 to the 53rd; one more is refused,
// as is the largest 64-bit integer, from which adding one would overflow. Negative counters are
// refused too. The three counters share the same bounds.
TEST(Project, CountersMustLeaveRoomToCountOn) {
    struct Case {
        const char* value;
        bool read;
    };
    for (const auto& [value, read] : {Case{"0", true}, Case{"9007199254740992", true}, Case{"9007199254740993", false},
                                      Case{"9223372036854775807", false}, Case{"-1", false}}) {
        for (const char* key : {"lastClip", "lastBookmark", "lastVideo"}) {
            SCOPED_TRACE(std::string(key) + " " + value);
            auto document = json::parse(emptyProjectWith());
            document[key] = json::parse(value);
            if (read)
                EXPECT_NO_THROW(decodeProject(json::Reader(document)));
            else
                EXPECT_THROW(decodeProject(json::Reader(document)), json::DecodeError);
        }
    }
}

// A null reads as absent, but an empty list stays a present, empty list, is written back as one,
// and makes the project differ from one without ideas.
TEST(Project, IdeasKeepAbsentApartFromEmpty) {
    EXPECT_FALSE(decodeFrom(emptyProjectWith(R"(,"ideas":null)"), decodeProject).ideas);
    const auto withEmptyIdeas = decodeFrom(emptyProjectWith(R"(,"ideas":[])"), decodeProject);
    ASSERT_TRUE(withEmptyIdeas.ideas);
    EXPECT_TRUE(withEmptyIdeas.ideas->empty());
    EXPECT_EQ(encode(withEmptyIdeas)["ideas"], json::Value::array());
    EXPECT_NE(withEmptyIdeas, Project());
}

// Reading does not raise an older format number to the current 1; whoever needs to know the
// original format can still see it after decoding.
TEST(Project, FormatIsKeptAsRead) {
    auto document = json::parse(emptyProjectWith());
    document["format"] = 0;
    const auto old = decodeProject(json::Reader(document));
    EXPECT_EQ(old.format, 0);
    EXPECT_EQ(encode(old)["format"], 0);
}

// Encoding cannot show a changed transcript, so comparing JSON is not enough to tell whether two
// projects are equal. Use sameButTranscripts to compare just what the JSON carries.
TEST(Project, TranscriptsStayOutOfTheJsonButTakePartInEquality) {
    const Project project = withOneTranscript();
    Project without = project;
    without.transcripts.clear();
    EXPECT_EQ(encode(project), encode(without));
    const auto decoded = decodeFrom(encode(project).dump(), decodeProject);
    EXPECT_TRUE(decoded.transcripts.empty());
    EXPECT_NE(decoded, project);
    EXPECT_TRUE(decoded.sameButTranscripts(project));

    Project changed = project;
    // The copy still shares its transcript with the original here. Going through edit() gives it a
    // transcript of its own first, which is why the original still says hello below.
    changed.transcripts.begin()->second.edit().lines[0].text = "hullo";
    EXPECT_NE(changed, project);
    EXPECT_EQ(project.transcripts.begin()->second->lines[0].text, "hello");
}

TEST(Project, EveryFieldRoundTrips) {
    Project project = withOneTranscript();
    const Uuid source = project.sources[0].id;
    project.groups.push_back(SourceGroup{.name = "Day 1"});
    project.clips.push_back(Clip{.number = 1, .source = source, .start = 0, .end = 2});
    project.bookmarks.push_back(Bookmark{.number = 1, .source = source, .at = 3, .end = 4});
    project.videos.push_back(Video{.number = 1, .title = "V", .aspect = Video::Aspect::vertical});
    project.ideas = std::vector<Idea>{Idea{.title = "I", .hook = "h", .why = "w"}};
    project.captionStyle = CaptionStyle{.base = "story"};
    project.styles.push_back(CaptionStyle{.id = "mine", .name = "Mine"});
    project.lastClip = 1;
    project.lastBookmark = 1;
    project.lastVideo = 1;
    project.language = "fi";
    // The helper's transcript was wanted only for its source. It has to go before comparing, since
    // decoding returns no transcripts and the projects would differ.
    project.transcripts.clear();
    EXPECT_EQ(decodeFrom(encode(project).dump(), decodeProject), project);
}

// Ids are not forced to be unique, so with duplicates the order of the list decides. An unknown id
// gives a null pointer, which callers must check.
TEST(Project, SourceFindsTheFirstWithTheId) {
    Project project;
    const Uuid shared = Uuid::random();
    project.sources = {Source{.id = shared, .path = "/first"}, Source{.id = shared, .path = "/second"}};
    ASSERT_NE(project.source(shared), nullptr);
    EXPECT_EQ(project.source(shared)->path, "/first");
    EXPECT_EQ(project.source(Uuid::random()), nullptr);
}

TEST(CopyOnWrite, CopiesShareUntilOneIsEdited) {
    const CopyOnWrite<Transcript> original(Transcript{.lines = {Line{.start = 0, .end = 1, .text = "a"}}});
    CopyOnWrite<Transcript> copy = original;
    EXPECT_TRUE(copy.shares(original));
    EXPECT_EQ(copy, original);

    // The value is shared at this point, so edit() separates the copy before handing out a
    // reference, and the original keeps its a.
    copy.edit().lines[0].text = "b";
    EXPECT_FALSE(copy.shares(original));
    EXPECT_EQ(original->lines[0].text, "a");
    EXPECT_NE(copy, original);

    // A holder no one else shares is changed in place.
    const Transcript* before = &copy.get();
    // The edit above already separated this holder, so no second copy is made and the address
    // stays the same.
    copy.edit().lines[0].text = "c";
    EXPECT_EQ(&copy.get(), before);

    // Equal values in different objects are equal.
    EXPECT_EQ(CopyOnWrite<Transcript>(*original), original);
}

}  // namespace
}  // namespace tarvi

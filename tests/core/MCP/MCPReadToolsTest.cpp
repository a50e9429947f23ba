/*
 * Runs the reading MCP tools against a small in-memory project and compares their answer texts
 * word for word. The fixture's constructor gives each test a source and a clip, the helpers add
 * spoken lines and videos, and a tool name with JSON arguments then goes to MCPCalls, which
 * answers with text or throws a Problem. Line tags such as C14.01 come from Said, built from the
 * project, so lines must be added before the call that names them. The last test hands the calls a
 * shared SaidMemo and counts how often the tags are built.
 */
#include <gtest/gtest.h>

#include "core/MCP/MCPCalls.h"
#include "core/MCP/MCPTool.h"
#include "core/Playbooks/Problem.h"
#include "platform/json/Json.h"
#include "platform/text/Shortened.h"

namespace tarvi {
namespace {

using json::Value;

// One source with clip C14 over 0…60 s; lines added one second long each.
class MCPReadToolsTest : public testing::Test {
protected:
    Project project;
    Uuid source = Uuid::random();

    MCPReadToolsTest() {
        // The length of 125 s is what overview prints as 2:05, and the name it shows is the last
        // part of the path.
        project.sources.push_back(Source{.id = source, .path = "/footage/match.mov", .length = 125});
        project.clips.push_back(Clip{.number = 14, .source = source, .start = 0, .end = 60});
    }
    // The reference points into the vector of lines, so the next addLine may leave it dangling;
    // take what is needed from it, such as the id, straight away. A clip tag counts lines in the
    // order of their starts, so tests add them in that order.
    Line& addLine(double start, std::string text, std::optional<bool> gone = std::nullopt) {
        // Indexing by the source creates its transcript on the first line, so a test that adds no
        // line leaves the project without one.
        auto& lines = project.transcripts[source].edit().lines;
        lines.push_back(Line{.start = start, .end = start + 1, .text = std::move(text), .gone = gone});
        return lines.back();
    }
    // Titles follow the count of videos, so the first is “Clip 1” and has the tag V1. The
    // reference lasts only until the next video is added.
    Video& addVideo(std::vector<Cut> cuts = {}) {
        project.newVideo("Clip " + std::to_string(project.videos.size() + 1), Video::Aspect::vertical);
        project.videos.back().cuts = std::move(cuts);
        return project.videos.back();
    }
    MCPCalls::Result call(std::string_view tool, std::string_view arguments, const MCPCalls::Context& context = {}) {
        return MCPCalls::call(tool, json::parse(arguments), project, context);
    }
    // Only a Problem is turned into text; another exception leaves the helper and fails the test.
    // The closing text stands for a call that went through, so a comparison with an expected
    // message then fails readably.
    std::string failure(std::string_view tool, std::string_view arguments) {
        try {
            call(tool, arguments);
        } catch (const Problem& problem) {
            return problem.message();
        }
        return "(no failure)";
    }
};

TEST_F(MCPReadToolsTest, TheEmptyProjectsOverview) {
    // The fixture's own project already holds a source and a clip, so the empty case needs a
    // project of its own.
    const Project empty;
    EXPECT_EQ(MCPCalls::overview(empty, Said(empty)),
              "Sources:\nnone yet\n\nClips (0; rejected ones left out):\nnone yet\n\nVideos:\nnone yet");
}

TEST_F(MCPReadToolsTest, OverviewListsSourcesVideosAndIdeasLeavingRejectedClipsOut) {
    project.sources[0].note = "the final";
    // The rating of -1 marks this clip as rejected: the heading below still counts 1 clip, though
    // the project holds two.
    project.clips.push_back(Clip{.number = 15, .source = source, .start = 60, .end = 70, .rating = -1});
    // The cut lasts 12.5 s and is printed as 0:12, so the part of a second is dropped, not rounded
    // up.
    addVideo({Cut{.source = source, .start = 0, .end = 12.5}});
    project.ideas = std::vector<Idea>{Idea{.title = "Comeback"}};
    const auto text = call("overview", "{}").text;
    EXPECT_TRUE(text.starts_with("Sources:\nmatch.mov, 2:05: the final\n\nClips (1; rejected ones left out):\n")) << text;
    EXPECT_TRUE(text.ends_with("\n\nVideos:\nV1 “Clip 1”, 9:16, 0:12, 1 cuts\n\nIdeas waiting: “Comeback”")) << text;
}

TEST_F(MCPReadToolsTest, StoredTextsOfAnyLengthAreReadCutPastTheToolsLimits) {
    std::string marks = "e";
    // Each accent combines with the letter before it, so the whole text is one visible character
    // of 3,000,001 bytes. A limit that counted visible characters would let it through uncut.
    for (int i = 0; i < 1'500'000; ++i) marks += "\u0301";
    // One character past the limit is the shortest text that must be cut, which pins the limit
    // itself.
    const std::string longText(MCPCalls::mostTextCharacters + 1, 'n');
    const std::string longTitle(MCPCalls::mostTitleCharacters + 1, 't');
    addLine(1, marks);
    addLine(2, longText);
    project.sources[0].note = longText;
    project.bookmarks.push_back(Bookmark{.number = 1, .source = source, .at = 1, .note = longText});
    addVideo({Cut{.source = source, .start = 0, .end = 12.5}}).title = longTitle;
    project.ideas = std::vector<Idea>{Idea{.title = longTitle}};

    const std::string cutText = longText.substr(0, MCPCalls::mostTextCharacters) + "…";
    const std::string cutTitle = "“" + longTitle.substr(0, MCPCalls::mostTitleCharacters) + "…”";
    const std::string cutMarks = Breaks::shortened(marks, MCPCalls::mostTextCharacters);
    // The tagged piece already holds the shortened text, so the tools that print pieces start from
    // the cut one.
    EXPECT_EQ(Said(project).byTag.at("C14.01").text, cutMarks);
    const auto overview = call("overview", "{}").text;
    EXPECT_NE(overview.find("match.mov, 2:05: " + cutText + "\n"), std::string::npos);
    EXPECT_NE(overview.find("V1 " + cutTitle), std::string::npos);
    EXPECT_TRUE(overview.ends_with("Ideas waiting: " + cutTitle));
    // UTF-8 needs at most 4 bytes for a code point, hence the factor. The overview holds one long
    // note and two long titles; the second text in the sum leaves room for everything else.
    EXPECT_LT(overview.size(), 4 * (2 * MCPCalls::mostTextCharacters + 2 * MCPCalls::mostTitleCharacters));
    // Three tools reach the accented line by different ways: through its clip, through the cut
    // from 0 to 12.5 s, and through a search for the letter it begins with.
    for (const auto& [tool, arguments] : {std::pair{"read_clips", R"({"clips":["C14"]})"},
                                          std::pair{"read_video", R"({"video":"V1"})"},
                                          std::pair{"search_lines", R"({"query":"e"})"}}) {
        const auto text = call(tool, arguments).text;
        EXPECT_NE(text.find(cutMarks), std::string::npos) << tool;
        EXPECT_LT(text.size(), 4 * 3 * MCPCalls::mostTextCharacters) << tool;
    }
    EXPECT_NE(call("list_bookmarks", "{}").text.find(": " + cutText), std::string::npos);
}

TEST_F(MCPReadToolsTest, ACallTagsOnlyTheLinesOfTheSourcesItReads) {
    // A second source with clip C15 and a line; the video plays the first source only.
    const Uuid other = Uuid::random();
    project.sources.push_back(Source{.id = other, .path = "/footage/other.mov", .length = 60});
    project.clips.push_back(Clip{.number = 15, .source = other, .start = 0, .end = 60});
    project.transcripts[other].edit().lines.push_back(Line{.start = 1, .end = 2, .text = "elsewhere"});
    addLine(1, "here");
    addVideo({Cut{.source = source, .start = 0, .end = 10}});
    project.bookmarks.push_back(Bookmark{.number = 1, .source = other, .at = 1});
    // Gives the tags of the lines prepared for a call without running the tool, so a changing tool
    // such as rename_video leaves the project as it was.
    const auto tags = [&](std::string_view tool, std::string_view arguments) {
        std::vector<std::string> found;
        const auto said = MCPCalls::saidFor(tool, json::parse(arguments), project);
        for (const auto& [tag, piece] : said->byTag) found.push_back(tag);
        return found;
    };
    using Tags = std::vector<std::string>;
    EXPECT_EQ(tags("read_video", R"({"video":"V1"})"), Tags{"C14.01"});
    EXPECT_EQ(tags("what_changed", R"({"video":"v1"})"), Tags{"C14.01"});
    // The only bookmark lies in the second source, so the first source's line is not tagged.
    EXPECT_EQ(tags("list_bookmarks", "{}"), Tags{"C15.01"});
    // Renaming needs no spoken line, and an unknown video such as V9 gives no tags here instead of
    // a Problem; the refusal is left to the call itself.
    EXPECT_EQ(tags("rename_video", R"({"video":"V1","title":"New"})"), Tags{});
    EXPECT_EQ(tags("read_video", R"({"video":"V9"})"), Tags{});
    // A search can match in any source, so it needs the lines of both.
    EXPECT_EQ(tags("search_lines", R"({"query":"here"})"), (Tags{"C14.01", "C15.01"}));
    // What the reads answer is what they answered from every line.
    EXPECT_EQ(call("list_bookmarks", "{}").text, "B1 other.mov 0:01, in C15, at C15.01");
}

TEST_F(MCPReadToolsTest, VideosAreNamedByTheirTags) {
    addVideo();
    addVideo();
    // The tag is trimmed and put in capitals before it is looked up and quoted, but its digits are
    // compared as written: V02 is not V2.
    EXPECT_EQ(failure("read_video", R"({"video":" v02 "})"), "There is no video V02. The videos are V1, V2.");
    // A missing argument counts as an empty tag, which leaves the gap in the message.
    EXPECT_EQ(failure("what_changed", "{}"), "There is no video . The videos are V1, V2.");
    // The result also carries the id of the video that was read, here the second one.
    EXPECT_EQ(call("read_video", R"({"video":" v2\t"})").looked, project.videos[1].id);
    project.videos.clear();
    EXPECT_EQ(failure("read_video", R"({"video":"V1"})"), "There is no video V1. The videos are .");
}

TEST_F(MCPReadToolsTest, SearchLinesListsSixtyAndCountsTheRest) {
    // The starts run from 0 to 30 s in half seconds, so the first two lines both show 0:00. With
    // 61 matches, one more than is listed, the closing count must be 1.
    for (int i = 0; i < 61; ++i) addLine(i * 0.5, "we go left");
    // This line would match too, since case is ignored, but it is marked as gone. Were it
    // searched, the closing count would be 2.
    addLine(40, "we GO right", true);
    const auto text = call("search_lines", R"({"query":"  Go "})").text;
    // Sixty listed lines have 59 breaks between them, and one more stands before the closing
    // count.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 60);
    EXPECT_TRUE(text.starts_with("C14.01 [0:00] we go left\nC14.02 [0:00] we go left\n")) << text.substr(0, 80);
    EXPECT_TRUE(text.ends_with("\n…and 1 more; ask with more words.")) << text;
}

TEST_F(MCPReadToolsTest, SearchLinesQueries) {
    addLine(1, "hello there");
    EXPECT_EQ(call("search_lines", R"({"query":"bye"})").text, "Nothing said holds “bye”.");
    // Only spaces and tabs are trimmed from a query: the line break stays, is searched for and is
    // quoted back. A query of nothing but spaces and tabs is refused, as is one that is not a
    // string.
    EXPECT_EQ(call("search_lines", R"({"query":"there\n"})").text, "Nothing said holds “there\n”.");
    EXPECT_EQ(failure("search_lines", R"({"query":" \t "})"), "Say what words to find.");
    EXPECT_EQ(failure("search_lines", R"({"query":3})"), "Say what words to find.");
    EXPECT_EQ(call("search_lines", R"({"query":"HELLO"})").text, "C14.01 [0:01] hello there");
}

TEST_F(MCPReadToolsTest, LineNamesTheLatestPieceStartedAndHowFarIn) {
    addLine(1, "a");
    addLine(3, "b");
    addLine(5, "c");
    const Said said(project);
    // Being 0.06 s into the line shows as 0.1 s, while the next check, about 0.05 s in, gives the
    // bare tag.
    EXPECT_EQ(MCPCalls::line(source, 5.06, said), "C14.03 + 0.1 s");
    EXPECT_EQ(MCPCalls::line(source, 5.05, said), "C14.03");
    EXPECT_EQ(MCPCalls::line(source, 4.99, said), "C14.03");  // starts within 0.01 s after
    // The line before runs from 3 to 4 s with its end left out, and the next one starts too far
    // ahead, so no line is named.
    EXPECT_EQ(MCPCalls::line(source, 4, said), std::nullopt);  // the end of C14.02 is not in it
}

TEST_F(MCPReadToolsTest, ReadClipsFindsClipsByTag) {
    addLine(1, "a");
    EXPECT_EQ(failure("read_clips", R"({"clips":[" c7 "]})"), "There is no clip C7. overview lists them.");
    EXPECT_EQ(failure("read_clips", R"({"clips":"C14"})"), "Name the clips by tag, like C14.");
    // The cast binds the parsed array to a reference so that its address can be taken; the array
    // lives until the end of this statement. A clip named twice, in either case, is given twice.
    const auto twice = MCPCalls::clips(&static_cast<const Value&>(json::parse(R"(["c14","C14"])")), project);
    EXPECT_EQ(twice.size(), 2u);
    EXPECT_NE(call("read_clips", R"({"clips":["C14"]})").text.find("C14.01"), std::string::npos);
}

TEST_F(MCPReadToolsTest, ReadVideoWithoutALook) {
    addLine(1, "a");
    addVideo({Cut{.source = source, .start = 0, .end = 10}});
    const auto text = call("read_video", R"({"video":"V1"})").text;
    // With no look set, the answer still has each section, filled with a plain “none” wording, and
    // shots fall back to split.
    EXPECT_TRUE(text.starts_with("V1 “Clip 1”, 9:16, 0:10.\n\nCuts:\n")) << text;
    EXPECT_TRUE(text.ends_with("\n\nShots:\nnone yet: all split\n\nCaptions: big none; hidden none\n\nSounds:\nnone"))
        << text;
}

TEST_F(MCPReadToolsTest, ReadVideoWithALook) {
    // The id is copied here because adding the second line may move the first.
    const Uuid first = addLine(1, "a").id;
    addLine(3, "b");
    Video& video = addVideo({Cut{.source = source, .start = 0, .end = 10}});
    Look look;
    // The line “b” starts at 3 s, so a shot at 3.2 s is placed at C14.02 + 0.2 s.
    look.shots.push_back(Shot{.source = source, .at = 3.2, .layout = Shot::Layout::face, .zoom = 1.2, .move = "push"});
    // No line covers 5 s, as “b” ends at 4, so the shot is given by its time on the video. The
    // layout left out reads as split, and a zoom of 1.01 is too near 1 to be printed.
    look.shots.push_back(Shot{.source = source, .at = 5, .zoom = 1.01});
    look.captions.lines.push_back(CaptionLine{.line = first, .pieces = std::vector<CaptionLine::Piece>{{.text = "x"}, {.text = "y"}}, .big = true});
    // This caption belongs to no line of the project, so it must not appear among the big ones.
    look.captions.lines.push_back(CaptionLine{.line = Uuid::random(), .big = true});
    // The volume is left out, and the answer shows 0.70 for it.
    look.sounds.push_back(SoundCue{.file = "whoosh.wav", .source = source, .at = 1, .muted = true});
    // The lane called overlays here is shown to the reader as Playbooks.
    look.mix = Mix{.muted = std::vector<Monitoring::Lane>{Monitoring::Lane::music, Monitoring::Lane::overlays}};
    video.look = look;
    const auto text = call("read_video", R"({"video":"V1"})").text;
    EXPECT_NE(text.find("\n\nShots:\nat C14.02 + 0.2 s: face, zoom 1.20, push\nat 0:05 on the video: split\n\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\n\nCaptions: big C14.01; hidden none\nBroken by hand:\nC14.01: “x” / “y”\n\n"), std::string::npos)
        << text;
    EXPECT_TRUE(text.ends_with("\n\nSounds:\nwhoosh.wav at C14.01, volume 0.70, muted by the owner\n\nMuted by the owner: "
                               "Music, Playbooks"))
        << text;
}

TEST_F(MCPReadToolsTest, UnknownAndInAppToolsAreNoTools) {
    // The first name is in the MCPTool catalogue, yet MCPCalls::call refuses it with the same
    // words as a name that differs only in its capitals.
    for (const auto* name : {"list_sounds", "Overview", "Set_cuts"})
        EXPECT_EQ(failure(name, "{}"), std::string("Tarvi has no tool called ") + name + ".");
    EXPECT_TRUE(MCPCalls::inApp().contains("write_playbook"));
}

TEST_F(MCPReadToolsTest, Bookmarks) {
    EXPECT_EQ(call("list_bookmarks", "{}").text, "The owner has no bookmarks.");
    addLine(1, "a");
    // The bookmarks are added as 3, 1, 2 and listed by number. This one sits at 60 s, the clip's
    // end, which is not part of the clip; its blank note is dropped with the colon.
    project.bookmarks.push_back(Bookmark{.number = 3, .source = source, .at = 60, .note = " \n"});
    // At 1.5 s the bookmark is half a second into the line that starts at 1 s. The note loses the
    // space and the line break around it.
    project.bookmarks.push_back(Bookmark{.number = 1, .source = source, .at = 1.5, .end = 4, .note = " look here\n"});
    // No source has this id, so the bookmark is still listed, but as lying in a missing file.
    project.bookmarks.push_back(Bookmark{.number = 2, .source = Uuid::random(), .at = 0});
    EXPECT_EQ(call("list_bookmarks", "{}").text,
              "B1 match.mov 0:01 to 0:04, in C14, at C14.01 + 0.5 s: look here\n"
              "B2 a missing file 0:00, in no clip\n"
              "B3 match.mov 1:00, in no clip");
}

TEST_F(MCPReadToolsTest, LibraryFilesStayInsideTheFolder) {
    const Path folder = "/lib/sounds";
    EXPECT_EQ(MCPCalls::libraryFile("hits/boom.wav", folder), Path("/lib/sounds/hits/boom.wav"));
    // A leading slash does not make the name absolute: it is still taken from the folder.
    EXPECT_EQ(MCPCalls::libraryFile("/boom.wav", folder), Path("/lib/sounds/boom.wav"));
    EXPECT_EQ(MCPCalls::libraryFile("../secret", folder), std::nullopt);
    // Going down one folder and up two ends outside, so it is the resolved path that counts, not
    // how the name begins.
    EXPECT_EQ(MCPCalls::libraryFile("a/../../x", folder), std::nullopt);
    EXPECT_EQ(MCPCalls::libraryFile("", folder), std::nullopt);
    // The file system reads a name only up to a NUL: "\0" would name the folder itself.
    using namespace std::string_literals;
    // The s suffix keeps the characters after a NUL, where a plain literal would be cut short at
    // it. The other names hold control characters: an escape, a line break and U+0085, which takes
    // two bytes in UTF-8.
    for (const auto& name : {"\0"s, "boom.wav\0.txt"s, "hits/\x1b[2J.wav"s, "two\nlines.wav"s, "next\xc2\x85line.wav"s})
        EXPECT_EQ(MCPCalls::libraryFile(name, folder), std::nullopt) << name;
}

TEST_F(MCPReadToolsTest, CallsGivenAMemoTagTheLinesOnlyOnceForEachChangeOfThem) {
    addLine(1, "here");
    addVideo({Cut{.source = source, .start = 0, .end = 10}});
    SaidMemo memo;
    const MCPCalls::Context context;
    // Sends reading tools through read and the others through call, both with the same memo, so
    // that the two ways share what has been built.
    const auto run = [&](std::string_view tool, std::string_view arguments) {
        const MCPTool* known = MCPTool::named(tool);
        return known != nullptr && known->kind == MCPTool::Kind::read
                   ? MCPCalls::read(tool, json::parse(arguments), project, context, &memo).text
                   : MCPCalls::call(tool, json::parse(arguments), project, context, &memo).text;
    };
    for (int i = 0; i < 3; ++i) run("overview", "{}");
    run("rename_video", R"({"video":"V1","title":"Renamed"})");
    run("propose_ideas", R"({"ideas":[{"title":"Here","cuts":[{"from":"C14.01","to":"C14.01"}]}]})");
    EXPECT_EQ(run("search_lines", R"({"query":"here"})"), "C14.01 [0:01] here");
    // Renaming a video and proposing ideas leave the transcript alone, so all six calls use one
    // build.
    EXPECT_EQ(memo.built(), 1u);
    // The lines of the video's sources only, kept beside all of them.
    for (int i = 0; i < 2; ++i) EXPECT_NE(run("read_video", R"({"video":"V1"})").find("C14.01 to C14.01"), std::string::npos);
    // Asking again for all lines costs nothing, because the smaller set built for the video did
    // not push them out.
    run("overview", "{}");
    EXPECT_EQ(memo.built(), 2u);

    // The correction changes a transcript, so both kept sets are out of date. The search and the
    // video reading each build theirs anew, taking the count from 2 to 4.
    run("fix_lines", R"({"lines":[{"line":"C14.01","text":"there"}]})");
    EXPECT_EQ(run("search_lines", R"({"query":"there"})"), "C14.01 [0:01] there");
    EXPECT_NE(run("read_video", R"({"video":"V1"})").find(": there"), std::string::npos);
    EXPECT_EQ(memo.built(), 4u);
}

}  // namespace
}  // namespace tarvi

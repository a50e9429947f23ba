/*
 * Runs the tools that change a project through the same entry point a client uses, with arguments
 * as JSON text, and checks the answer, the name of the undo step and the project afterwards. A
 * call that fails throws a Problem and must leave the project as it was, which the fixture's
 * failure method checks. The later tests cover undoing and the limits on texts and lists. Cases in
 * a table share one project, so a call that succeeds leaves its changes for the cases after it.
 */
#include <gtest/gtest.h>

#include "core/History/History.h"
#include "core/MCP/MCPCalls.h"
#include "core/Playbooks/Problem.h"
#include "platform/json/Json.h"

namespace tarvi {
namespace {

// Clip C07 over 0…60 s of one source, with lines C07.01 … C07.04 every two seconds, 1.5 s long,
// and the note C07.n1.
class MCPEditsTest : public testing::Test {
protected:
    Project project;
    Uuid source = Uuid::random();

    MCPEditsTest() {
        project.sources.push_back(Source{.id = source, .path = "/footage/match.mov", .length = 60});
        project.clips.push_back(Clip{.number = 7, .source = source, .start = 0, .end = 60});
        auto& transcript = project.transcripts[source].edit();
        for (int i = 0; i < 4; ++i)
            transcript.lines.push_back(Line{.start = i * 2.0, .end = i * 2.0 + 1.5, .text = "line " + std::to_string(i + 1)});
        transcript.notes.push_back(Note{.start = 9, .end = 10, .text = "a goal"});
    }
    // The context is empty, so tools run here know of no sound files and of no video read before.
    MCPCalls::Result call(std::string_view tool, std::string_view arguments) {
        return MCPCalls::call(tool, json::parse(arguments), project, {});
    }
    // The failure's message; the project must be left as it was.
    std::string failure(std::string_view tool, std::string_view arguments) {
        // The whole project is copied and compared, so a change made before the error was found
        // would show wherever it was made.
        const Project before = project;
        try {
            call(tool, arguments);
        } catch (const Problem& problem) {
            EXPECT_EQ(project, before);
            return problem.message();
        }
        // Reached when nothing was thrown. The text matches no expected message, so the comparison
        // in the test fails and shows it.
        return "(no failure)";
    }
    // The cut 0…3.5 runs from the start of C07.01 to the end of C07.02. The reference points into
    // project.videos and does not survive the adding of another video.
    Video& addVideo() {
        project.newVideo("Clip", Video::Aspect::vertical);
        project.videos.back().cuts = {Cut{.source = source, .start = 0, .end = 3.5}};
        return project.videos.back();
    }
};

TEST_F(MCPEditsTest, DescribeClipsNamesEachClipAsOftenAsItWasNamed) {
    // Tags are trimmed and read without regard to case. Both entries name one clip: the later
    // title wins, while the answer and the plural in the step name go by the entries.
    const auto result = call("describe_clips", R"({"clips":[{"clip":"C07","title":"First"},{"clip":" c07 ","title":"Goal"}]})");
    EXPECT_EQ(result, (MCPCalls::Result{"Described C07, C07.", "Describe Clips", std::nullopt}));
    EXPECT_EQ(project.clips[0].summary->title, "Goal");
    EXPECT_EQ(project.clips[0].runs->at("describeClips").by, Run::By::mcp);
    EXPECT_EQ(call("describe_clips", R"({"clips":[{"clip":"C07","title":"Once"}]})").step, "Describe Clip");
}

TEST_F(MCPEditsTest, ChangeToolsFailBeforeChangingAnything) {
    addVideo();
    const std::vector<std::pair<std::string, std::string>> cases{
        {R"(describe_clips|{"clips":[{"clip":"C07","title":" "}]})",
         "Nothing could be read: each entry needs a clip and a title."},
        {R"(describe_clips|{"clips":"C07"})", "Name the clips by tag, like C14."},
        {R"(fix_lines|{"lines":[{"line":"C07.01","text":" \n "},{"line":"C07.n1","text":"goal"}]})",
         "No line could be fixed: each needs the tag of a line that is there and its words."},
        {R"(propose_ideas|{"ideas":[{"title":"A","cuts":[{"from":"C07.01","to":"C07.09"}]}]})",
         "No idea had a cut that holds up: every cut needs a from and a to, lines that are there, in one clip."},
        {R"(make_video|{"cuts":[{"from":"C07.02","to":"C07.01"}]})",
         "No cut holds up: each needs a from and a to, lines that are there, in one clip."},
        {R"(set_cuts|{"video":"v1","cuts":[{"from":"C07.09","to":"C07.10"}]})", "No cut holds up, so V1 is left as it was."},
        {R"(rename_video|{"video":"V1","title":"   "})", "Say the new title."},
        {R"(rename_video|{"video":"V1","title":"\u0000"})", "Say the new title."},
        {R"(rename_video|{"video":"V1","title":" \u001b\u0085\n"})", "Say the new title."},
        {R"(describe_clips|{"clips":[{"clip":"C07","title":"\u0000\u0007"}]})",
         "Nothing could be read: each entry needs a clip and a title."},
        {R"(rename_video|{"video":"V2","title":"New"})", "There is no video V2. The videos are V1."},
    };
    for (const auto& [call, message] : cases) {
        // The split is at the first bar, so arguments could hold one themselves. Inside this loop
        // "call" is the packed string and hides the fixture's method of that name; failure is a
        // member and still reaches the method.
        const auto bar = call.find('|');
        EXPECT_EQ(failure(call.substr(0, bar), call.substr(bar + 1)), message) << call;
    }
}

TEST_F(MCPEditsTest, EveryToolTakesATextThatShowsNothingAsNoText) {
    addVideo();
    // Line and paragraph separators, ideographic and zero-width spaces, a word joiner, a byte
    // order mark, controls: nothing to see in any of them.
    for (const std::string blank : {R"(\u2028)", R"(\u3000\u200b)", R"(\u2060\u2029)", R"(\ufeff )", R"( \u0085\u0007)"}) {
        // The blank is spliced in as a JSON escape, so it becomes the actual characters only when
        // the arguments are parsed.
        SCOPED_TRACE(blank);
        EXPECT_EQ(failure("describe_clips", R"({"clips":[{"clip":"C07","title":")" + blank + R"("}]})"),
                  "Nothing could be read: each entry needs a clip and a title.");
        EXPECT_EQ(failure("rename_video", R"({"video":"V1","title":")" + blank + R"("})"), "Say the new title.");
        EXPECT_EQ(failure("fix_lines", R"({"lines":[{"line":"C07.01","text":")" + blank + R"("}]})"),
                  "No line could be fixed: each needs the tag of a line that is there and its words.");
        EXPECT_EQ(failure("search_lines", R"({"query":")" + blank + R"("})"), "Say what words to find.");
        // Here a title is optional, so a blank one counts as none and the video is made under the
        // default name. Each round adds a video, which is why the last one is checked.
        call("make_video", R"({"title":")" + blank + R"(","cuts":[{"from":"C07.01","to":"C07.02"}]})");
        EXPECT_EQ(project.videos.back().title, "Untitled Video");
    }
}

TEST_F(MCPEditsTest, FixLinesKeepsTheWordsAsSentAndPassesOverNotes) {
    // " c7.1 " is understood as C07.01: spaces, case and missing zeros do not matter in a tag. The
    // note's entry is dropped without an error because another entry could be used; with none left
    // the call would fail.
    const auto result = call("fix_lines", R"({"lines":[{"line":" c7.1 ","text":" we won "},{"line":"C07.n1","text":"x"}]})");
    EXPECT_EQ(result, (MCPCalls::Result{"Fixed C07.01.", "Fix Line", std::nullopt}));
    // The spaces round the words stay: trimming serves to tell whether there is any text and does
    // not change what is stored.
    EXPECT_EQ(project.transcripts.at(source)->lines[0].text, " we won ");
}

TEST_F(MCPEditsTest, ProposeIdeasAddsTheIdeasWithACutThatHolds) {
    // The second idea has no cut and is dropped, and the answer names only what was kept. A
    // missing "why" is stored as an empty text.
    const auto result = call("propose_ideas", R"({"ideas":[
        {"title":"Comeback","hook":"Look","cuts":[{"from":"C07.01","to":"C07.02","role":"setup"}]},
        {"title":"Nothing","cuts":[]}]})");
    EXPECT_EQ(result, (MCPCalls::Result{"The owner sees it in Project ▸ Ideas: “Comeback”.", "Propose Idea", std::nullopt}));
    ASSERT_EQ(project.ideas->size(), 1u);
    const Idea& idea = project.ideas->front();
    EXPECT_EQ(idea.hook, "Look");
    EXPECT_EQ(idea.why, "");
    EXPECT_EQ(idea.cuts[0].role, "setup");
    EXPECT_EQ(idea.run->by, Run::By::mcp);
}

TEST_F(MCPEditsTest, MakeVideoWithOneCutAndNoTitle) {
    const auto result = call("make_video", R"({"cuts":[{"from":"C07.01","to":"C07.02"}]})");
    ASSERT_EQ(project.videos.size(), 1u);
    // The cut runs 0…3.5, so the length is 3.5 s and is shown rounded down as 0:03. The third
    // value is the id of the new video.
    EXPECT_EQ(result, (MCPCalls::Result{"Made V1 “Untitled Video”, 0:03, 1 cuts.", "Make Video", project.videos[0].id}));
    EXPECT_EQ(project.videos[0].runs->at("cutToInstruction").by, Run::By::mcp);
}

TEST_F(MCPEditsTest, MakeVideoMatchesTheAspectExactly) {
    // The first strings carry their own quotes, so that the last case can be a bare number. What
    // is not exactly a known ratio, even for a space at its end, gives vertical and no error.
    const std::vector<std::pair<std::string, Video::Aspect>> cases{{"\"16:9 \"", Video::Aspect::vertical},
                                                                   {"\"vertical\"", Video::Aspect::vertical},
                                                                   {"\"16:9\"", Video::Aspect::horizontal},
                                                                   {"\"1:1\"", Video::Aspect::square},
                                                                   {"45", Video::Aspect::vertical}};
    for (const auto& [aspect, expected] : cases) {
        // The cut starts and ends at the same line, which holds up as a cut of that one line.
        call("make_video", R"({"title":"T","cuts":[{"from":"C07.01","to":"C07.01"}],"aspect":)" + aspect + "}");
        EXPECT_EQ(project.videos.back().aspect, expected) << aspect;
    }
}

TEST_F(MCPEditsTest, SetCutsKeepsTheOwnersTrimsAndRenameKeepsTheTitleAsSent) {
    const Uuid id = addVideo().id;
    // Stands for a trim made by hand: the line itself starts at 0.
    project.videos[0].cuts[0].start = 0.2;
    // The first new cut names the same lines as the one that is there and so keeps its start of
    // 0.2. The length is 3.3 + 1.5 = 4.8 s, shown as 0:04.
    const auto result = call("set_cuts", R"({"video":"V1","cuts":[{"from":"C07.01","to":"C07.02"},{"from":"C07.04","to":"C07.04"}]})");
    EXPECT_EQ(result, (MCPCalls::Result{"V1 now has 2 cuts, 0:04.", "Revise Cuts", id}));
    EXPECT_EQ(project.videos[0].cuts[0].start, 0.2);
    EXPECT_EQ(project.videos[0].runs->at("reviseCuts").by, Run::By::mcp);
    // As with lines, the spaces round a title are kept, in the answer as well as in the project.
    EXPECT_EQ(call("rename_video", R"({"video":"V1","title":" Win "})").text, "V1 is “ Win ”.");
    EXPECT_EQ(project.videos[0].title, " Win ");
}

TEST_F(MCPEditsTest, EveryChangeIsUndoneInOneStep) {
    addVideo();
    // One call for each tool that changes a project. All of them must work on the project as the
    // fixture and addVideo leave it, since no call sees the result of another.
    const std::vector<std::pair<std::string, std::string>> calls{
        {"describe_clips", R"({"clips":[{"clip":"C07","title":"First"}]})"},
        {"fix_lines", R"({"lines":[{"line":"C07.01","text":"won"}]})"},
        {"propose_ideas", R"({"ideas":[{"title":"A","cuts":[{"from":"C07.01","to":"C07.02"}]}]})"},
        {"make_video", R"({"cuts":[{"from":"C07.01","to":"C07.02"}]})"},
        {"set_cuts", R"({"video":"V1","cuts":[{"from":"C07.03","to":"C07.04"}]})"},
        {"rename_video", R"({"video":"V1","title":"New"})"},
        {"set_shots", R"({"video":"V1","shots":[{"at":"C07.02","layout":"face"}]})"},
        {"set_captions", R"({"video":"V1","big":["C07.01"]})"},
        {"set_sounds", R"({"video":"V1","sounds":[{"file":"hit.wav","at":"C07.01"}]})"},
    };
    for (const auto& [tool, arguments] : calls) {
        const Project before = project;
        // The tool works on a copy, and the project stays as it was for the next round.
        Project copy = project;
        // set_sounds names hit.wav, so the context has to offer that file.
        const auto result = MCPCalls::call(tool, json::parse(arguments), copy, {.sounds = {{"hit.wav", "media/hit.wav"}}});
        ASSERT_TRUE(result.step) << tool;
        // Without this check a tool that did nothing would pass, as undoing nothing also ends at
        // the earlier state.
        ASSERT_NE(copy, before) << tool;
        History history;
        // The step name from the tool is what the history keeps and what undo gives back. The
        // comparison after it covers the whole project, so a change outside the recorded step
        // would show.
        history.record(*result.step, before, copy);
        EXPECT_EQ(history.undo(copy), result.step) << tool;
        EXPECT_EQ(copy, before) << tool;
    }
}

TEST_F(MCPEditsTest, TextsTooLongToKeepAreRefusedByCharacterCount) {
    addVideo();
    // "ก" is three bytes: at the limit in characters a text passes whatever its size in bytes.
    const auto thai = [](std::size_t count) {
        std::string text;
        for (std::size_t i = 0; i < count; ++i) text += "ก";
        return text;
    };
    // Gives the text as a JSON string with its quotes, so the argument literals leave them out.
    const auto quoted = [](const std::string& text) { return json::dump(text, json::Style::compact); };
    // The accepted title has 1,000 characters in 3,000 bytes, and the refused one is a single
    // plain letter over the limit. Both together show that characters are counted and not bytes.
    const std::string title = quoted(thai(1'000)), longTitle = quoted(std::string(1'001, 'a'));
    // The longer limit of 10,000 characters holds for texts such as summary, unsure, words of a
    // line, role and pieces.
    const std::string text = quoted(thai(10'000)), longText = quoted(std::string(10'001, 'a'));
    const std::string titleError = "title is too long (at most 1,000 characters).";
    // The name at the head of the message is that of the field in the arguments, even for one
    // nested in a list, such as a cut's role. For pieces it is the name of the list, as its texts
    // have none of their own. V1 is there throughout, because no case removes it.
    const struct {
        std::string tool;
        std::string arguments;
        std::string error;  // empty: accepted
    } cases[] = {
        {"describe_clips", R"({"clips":[{"clip":"C07","title":)" + title + R"(,"summary":)" + text + "}]}", ""},
        {"describe_clips", R"({"clips":[{"clip":"C07","title":)" + longTitle + "}]}", titleError},
        {"describe_clips", R"({"clips":[{"clip":"C07","title":"a","unsure":)" + longText + "}]}",
         "unsure is too long (at most 10,000 characters)."},
        {"rename_video", R"({"video":"V1","title":)" + title + "}", ""},
        {"rename_video", R"({"video":"V1","title":)" + longTitle + "}", titleError},
        {"make_video", R"({"title":)" + longTitle + R"(,"cuts":[{"from":"C07.01","to":"C07.02"}]})", titleError},
        {"fix_lines", R"({"lines":[{"line":"C07.01","text":)" + longText + "}]}",
         "text is too long (at most 10,000 characters)."},
        {"propose_ideas", R"({"ideas":[{"title":"A","hook":"b","why":"c","cuts":[{"from":"C07.01","to":"C07.02","role":)" +
                              longText + "}]}]}",
         "role is too long (at most 10,000 characters)."},
        {"set_captions", R"({"video":"V1","breaks":[{"line":"C07.01","pieces":["line",)" + longText + "]}]}",
         "pieces is too long (at most 10,000 characters)."},
    };
    for (const auto& each : cases) {
        // Cut to 60 characters, since the arguments run to tens of thousands.
        SCOPED_TRACE(each.tool + " " + each.arguments.substr(0, 60));
        // Accepted cases go through call, because failure would answer with its placeholder text.
        if (each.error.empty())
            EXPECT_NO_THROW(call(each.tool, each.arguments));
        else
            EXPECT_EQ(failure(each.tool, each.arguments), each.error);
    }
    // Reads keep nothing and are not limited.
    EXPECT_NO_THROW(call("search_lines", R"({"query":)" + longText + "}"));
}

// One "character" may be a letter under any number of combining marks, or any number of emoji
// joined by U+200D: a character limit alone lets megabytes through.
TEST_F(MCPEditsTest, CharactersNoRealTextHoldsAreRefusedAsTooLong) {
    addVideo();
    const auto repeated = [](std::string_view piece, std::size_t count) {
        std::string text;
        for (std::size_t i = 0; i < count; ++i) text += piece;
        return text;
    };
    const auto quoted = [](const std::string& text) { return json::dump(text, json::Style::compact); };
    const std::string acute = "\xcc\x81";       // U+0301, a combining mark of two bytes
    const std::string smile = "\xf0\x9f\x98\x80";  // U+1F600, four bytes
    // Seven bytes: three for the joiner and four for the emoji. Put after another emoji it makes
    // that character longer and adds none to the count.
    const std::string joinedSmile = "\xe2\x80\x8d" + smile;
    const std::string titleError = "title is too long (at most 1,000 characters).";
    // The byte limit is four times the character limit, so a text of four-byte characters can use
    // up both at once: 1,000 × 4 = 4,000 passes.
    const std::string titleBytesError = "title is too long (at most 4,000 bytes).";
    // A family of four joined by three zero-width joiners: one character of 25 bytes.
    const std::string family =
        "\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x91\xa7\xe2\x80\x8d\xf0\x9f\x91\xa6";
    // 500 flags are 4,000 bytes and just pass; 501 are 4,008 and fail on bytes with only about
    // half the characters allowed.
    const std::string flag = "\xf0\x9f\x87\xab\xf0\x9f\x87\xae";  // two regional indicators, 8 bytes
    // A letter may carry 30 marks. With 31 the text is refused with the message about characters,
    // although it is a single one. Bytes are checked first: a letter and 20,000 marks are 1 +
    // 40,000 bytes and fail on size, while 19,999 marks make 39,999 bytes and fail on the marks.
    // Search queries keep to the byte limit and the limit on marks too, though not to the plain
    // count of characters.
    const struct {
        const char* name;
        std::string tool;
        std::string arguments;
        std::string error;  // empty: accepted
    } cases[] = {
        {"a letter with 30 marks", "rename_video", R"({"video":"V1","title":)" + quoted("e" + repeated(acute, 30)) + "}", ""},
        {"a letter with 31 marks", "rename_video", R"({"video":"V1","title":)" + quoted("e" + repeated(acute, 31)) + "}",
         titleError},
        {"a thousand four-byte characters", "rename_video",
         R"({"video":"V1","title":)" + quoted(repeated(smile, 1'000)) + "}", ""},
        {"one joined emoji of 4,201 bytes", "rename_video",
         R"({"video":"V1","title":)" + quoted(smile + repeated(joinedSmile, 600)) + "}", titleBytesError},
        // Characters of many bytes pass the byte bound long before the thousandth of them.
        {"200 families", "rename_video", R"({"video":"V1","title":)" + quoted(repeated(family, 200)) + "}",
         titleBytesError},
        {"501 flags", "rename_video", R"({"video":"V1","title":)" + quoted(repeated(flag, 501)) + "}", titleBytesError},
        {"500 flags", "rename_video", R"({"video":"V1","title":)" + quoted(repeated(flag, 500)) + "}", ""},
        {"a summary of one letter and 20,000 marks", "describe_clips",
         R"({"clips":[{"clip":"C07","title":"a","summary":)" + quoted("e" + repeated(acute, 20'000)) + "}]}",
         "summary is too long (at most 40,000 bytes)."},
        {"a summary of one letter and 19,999 marks", "describe_clips",
         R"({"clips":[{"clip":"C07","title":"a","summary":)" + quoted("e" + repeated(acute, 19'999)) + "}]}",
         "summary is too long (at most 10,000 characters)."},
        {"a search with one letter and 31 marks", "search_lines", R"({"query":)" + quoted("e" + repeated(acute, 31)) + "}",
         "query is too long (at most 10,000 characters)."},
        {"a search of 40,001 bytes", "search_lines", R"({"query":)" + quoted(std::string(40'001, 'a')) + "}",
         "query is too long (at most 40,000 bytes)."},
    };
    for (const auto& each : cases) {
        // The name is traced instead of the arguments, which run to thousands of bytes.
        SCOPED_TRACE(each.name);
        if (each.error.empty())
            EXPECT_NO_THROW(call(each.tool, each.arguments));
        else
            EXPECT_EQ(failure(each.tool, each.arguments), each.error);
    }
}

TEST_F(MCPEditsTest, ListsLongerThanTheirBoundAreRefusedWhole) {
    addVideo();
    // Repeats one entry. The limits count entries and not different ones, so copies are as good as
    // distinct values, and the error has to be about the number alone.
    const auto listOf = [](const std::string& entry, std::size_t count) {
        std::string list = "[";
        for (std::size_t i = 0; i < count; ++i) list += (i > 0 ? "," : "") + entry;
        return list + "]";
    };
    // Lines that are there, so in the accepted cases the cuts hold up and no other error can come
    // first.
    const std::string cut = R"({"from":"C07.01","to":"C07.02"})";
    const std::string idea = R"({"title":"A","hook":"b","why":"c","cuts":[)" + cut + "]}";
    // An idea with a chosen number of cuts, for the cases where the lists add up.
    const auto ideaOf = [&](std::size_t cuts) {
        return R"({"title":"A","hook":"b","why":"c","cuts":)" + listOf(cut, cuts) + "}";
    };
    // Used when each list keeps to its own limit and their sum does not. When a single list is too
    // long, the message names that list.
    const std::string allError = "The call has too many entries (at most 10,000 in all its lists together).";
    // The total counts outer and inner entries alike. 100 ideas of 99 cuts are 100 + 9,900 =
    // 10,000 and pass; with 100 cuts each they are 10,100 and fail. In the last case 5,000 hidden
    // lines, one break and its 5,000 pieces make 10,001. Tools that only read, such as read_clips,
    // have the limit as well.
    const struct {
        std::string tool;
        std::string arguments;
        std::string error;  // empty: accepted
    } cases[] = {
        {"propose_ideas", R"({"ideas":)" + listOf(idea, MCPCalls::mostIdeas) + "}", ""},
        {"propose_ideas", R"({"ideas":)" + listOf(idea, MCPCalls::mostIdeas + 1) + "}",
         "ideas has too many entries (at most 100)."},
        {"propose_ideas", R"({"ideas":[{"title":"A","hook":"b","why":"c","cuts":)" + listOf(cut, 10'001) + "}]}",
         "cuts has too many entries (at most 10,000)."},
        {"make_video", R"({"title":"A","cuts":)" + listOf(cut, 10'000) + "}", ""},
        {"make_video", R"({"title":"A","cuts":)" + listOf(cut, 10'001) + "}", "cuts has too many entries (at most 10,000)."},
        {"set_captions", R"({"video":"V1","hidden":)" + listOf(R"("C07.01")", 10'001) + "}",
         "hidden has too many entries (at most 10,000)."},
        {"read_clips", R"({"clips":)" + listOf(R"("C07")", 10'001) + "}", "clips has too many entries (at most 10,000)."},
        // Entries inside entries count with them: 100 ideas and their cuts together.
        {"propose_ideas", R"({"ideas":)" + listOf(ideaOf(99), MCPCalls::mostIdeas) + "}", ""},
        {"propose_ideas", R"({"ideas":)" + listOf(ideaOf(100), MCPCalls::mostIdeas) + "}", allError},
        {"propose_ideas", R"({"ideas":)" + listOf(ideaOf(1'000), MCPCalls::mostIdeas) + "}", allError},
        {"set_captions",
         R"({"video":"V1","hidden":)" + listOf(R"("C07.01")", 5'000) + R"(,"breaks":[{"line":"C07.01","pieces":)" +
             listOf(R"("a")", 5'000) + "}]}",
         allError},
    };
    for (const auto& each : cases) {
        // Traces the expected error, as the arguments can be far too long to print.
        SCOPED_TRACE(each.tool + " " + each.error);
        // A refused list is not shortened to fit: failure also checks that none of its entries
        // reached the project.
        if (each.error.empty())
            EXPECT_NO_THROW(call(each.tool, each.arguments));
        else
            EXPECT_EQ(failure(each.tool, each.arguments), each.error);
    }
}

}  // namespace
}  // namespace tarvi

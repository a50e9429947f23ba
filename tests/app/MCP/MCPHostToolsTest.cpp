/*
 * Runs the assistant's tools through an MCPHost that works on a harness editor, and checks what
 * comes of each call: the reply text, the project, the undo history and the host's log. A call is
 * a coroutine; the fixture starts it, waits until its text has arrived and hands that text to the
 * test. The owner's side is played by editing or dragging directly on the editor, so both kinds of
 * change meet in one history. Tests that need a sound or playbook library point Library at a
 * temporary folder and must set it back, because that override is shared state outside the
 * fixture.
 */
#include <gtest/gtest.h>

#include "app/MCP/MCPHost.h"
#include <fstream>
#include <memory>

#include "app/Support/EditorHarness.h"
#include "app/Support/WaitFor.h"
#include "core/Playbooks/Library.h"
#include "platform/system/FreeNames.h"
#include "support/TemporaryFolder.h"
#include "platform/json/Json.h"

namespace tarvi {
namespace {

// Shared with the call that waits for it: a call that outlasts the wait still has its text to
// write to.
QCoro::Task<> collect(QCoro::Task<json::Value> call, std::shared_ptr<std::string> text) {
    // Both parameters are taken by value, so the coroutine's frame owns them while it is suspended
    // here. References could dangle once the caller had moved on.
    const auto result = co_await call;
    *text = result.at("content").at(0).at("text").get<std::string>();
}

class MCPHostToolsTest : public testing::Test {
protected:
    // The signal may also come when there is no toast to show, so the pointer is tested before it
    // is read. Toasts are kept in the order they appeared.
    MCPHostToolsTest() {
        QObject::connect(editor.get(), &Editor::toastChanged, [this] {
            if (editor->toast()) toasts.push_back(editor->toast()->toStdString());
        });
    }

    // Runs a call that needs no approval and gives its reply, once its copies on workers are done.
    // A call that tries every free name of a sound (ten thousand files) takes over 20 s under the
    // sanitizers beside the whole suite: it is given a minute and a half.
    std::string call(const std::string& tool, json::Value arguments = json::Value::object()) {
        // Empty text stands for “not ended yet”, so a tool that answered with an empty string
        // would look as if it hung.
        auto text = std::make_shared<std::string>();
        // A QCoro task starts at once and runs to its first real suspension. A tool that needs no
        // worker can therefore have its text ready before the wait begins.
        auto task = collect(host.call(tool, std::move(arguments)), text);
        // EXPECT rather than ASSERT, since ASSERT returns without a value and this method gives a
        // string. After a timeout the caller gets empty text, which also fails its own comparison.
        EXPECT_TRUE(waitFor([&] { return !text->empty(); }, 90000)) << tool << " did not end";
        return *text;
    }
    // V1 here and videos.at(0) in title() are the same video, so a test can rename it and read the
    // result back.
    std::string rename(const std::string& title) { return call("rename_video", {{"video", "V1"}, {"title", title}}); }
    const std::string& title() const { return editor->project().videos.at(0).title; }

    EditorHarness harness;
    // A reference to the harness's own pointer: resetting it closes the editor for the harness and
    // the host as well.
    std::unique_ptr<Editor>& editor = harness.editor;
    // Declared after the harness because its folder, clock and preferences are used to build it.
    // The host gets a function instead of an editor pointer, so after a reset it is handed null
    // and not a stale address.
    MCPHost host{0, harness.folder.path() / "token", harness.clock, harness.preferences,
                 [this] { return editor.get(); }};
    std::vector<std::string> toasts;
};

// One sentence covers both causes, so a test that expects it has to set up the cause it means.
const std::string nothingToTakeBack =
    "Nothing of yours to take back: the owner has changed something since, or your last call changed nothing.";

TEST_F(MCPHostToolsTest, AChangeBecomesOneStepThatUndoMyLastTakesBackOnce) {
    EXPECT_EQ(rename("Opening"), "V1 is “Opening”.");
    EXPECT_EQ(title(), "Opening");
    ASSERT_EQ(host.log().size(), 1u);
    EXPECT_EQ(host.log()[0].step, "Rename Video");
    // The entry carries the id of the step that now tops the history, which ties a logged call to
    // the step it made.
    EXPECT_EQ(host.log()[0].made, editor->history().past().back().id);

    EXPECT_EQ(call("undo_my_last"), "Took back “Rename Video”.");
    EXPECT_EQ(title(), "Video 1");
    // One toast in all: the rename showed none, while taking it back tells the owner.
    EXPECT_EQ(toasts, std::vector<std::string>{"Undid Rename Video"});
    // Taking a change back does not itself count as something to take back, so the second request
    // fails and is logged as failed.
    EXPECT_EQ(call("undo_my_last"), nothingToTakeBack);
    EXPECT_TRUE(host.log().back().failed);
}

TEST_F(MCPHostToolsTest, UndoMyLastRefusesOnceTheOwnerChangedSomething) {
    rename("Opening");
    // The owner touches the second video and the assistant touched the first. The refusal goes by
    // whose change came last, not by whether the two overlap.
    editor->edit("Owner's Change", [](Project& project) { project.videos.at(1).title = "Mine"; });
    EXPECT_EQ(call("undo_my_last"), nothingToTakeBack);
    EXPECT_EQ(title(), "Opening");

    // A drag the owner still has open counts as a change of theirs too: it is closed first.
    rename("Second");
    editor->drag("Trim", [](Project& project) { project.videos.at(1).title = "Dragged"; });
    EXPECT_EQ(call("undo_my_last"), nothingToTakeBack);
    EXPECT_EQ(title(), "Second");
    // The drag ended up in the history as a step of its own, although the undo that closed it was
    // refused.
    EXPECT_EQ(editor->history().past().back().name, "Trim");
}

TEST_F(MCPHostToolsTest, AChangeThatChangesNothingRecordsNoStep) {
    rename("Opening");
    // The reply is the same as for a real rename; just the log tells that nothing was recorded.
    EXPECT_EQ(rename("Opening"), "V1 is “Opening”.");
    EXPECT_FALSE(host.log().back().step);
    EXPECT_FALSE(host.log().back().made);
    // The earlier change is still the assistant's last.
    EXPECT_EQ(call("undo_my_last"), "Took back “Rename Video”.");
    EXPECT_EQ(title(), "Video 1");
}

TEST_F(MCPHostToolsTest, AFailingToolLeavesTheProjectAndRecordsNoStep) {
    const auto before = editor->history().past().size();
    // A tool's error arrives as ordinary reply text in the same place as a success, so the failed
    // flag in the log is what sets the two apart.
    EXPECT_EQ(call("rename_video", {{"video", "V1"}}), "Say the new title.");
    EXPECT_EQ(editor->history().past().size(), before);
    EXPECT_TRUE(host.log().back().failed);
    EXPECT_FALSE(host.log().back().step);
    // The failed call left nothing behind, and no earlier change of the assistant's exists to fall
    // back on.
    EXPECT_EQ(call("undo_my_last"), nothingToTakeBack);
}

TEST_F(MCPHostToolsTest, AnAssistantsChangeThatWouldGrowTheProjectPastABoundIsRefusedAndNoneOfTheOwners) {
    // The owner fills the bound with one title of 4,000,000 bytes. The other titles come on top,
    // so the project is already past it, and the owner's edit is still accepted.
    editor->edit("Notes", [](Project& project) { project.videos.at(1).title = std::string(4'000'000, 'x'); });
    EXPECT_EQ(editor->project().videos.at(1).title.size(), 4'000'000u);
    const auto steps = editor->history().past().size();
    // “Video 1” is 7 bytes and “A longer title” is 14, so this would add 7 to a total that is
    // already too large. “Opening”, tried below, is 7 bytes as well: the total stays as it was and
    // the rename passes, even though the project is still past the bound.
    EXPECT_EQ(rename("A longer title"),
              "That would take the project past 4,000,000 bytes of text in its ideas, clip descriptions and video "
              "titles, the most with which Tarvi stays quick; nothing was changed.");
    EXPECT_EQ(title(), "Video 1");
    EXPECT_EQ(editor->history().past().size(), steps);
    EXPECT_TRUE(host.log().back().failed);
    // A change that does not add to it still goes through.
    EXPECT_EQ(rename("Opening"), "V1 is “Opening”.");
}

TEST_F(MCPHostToolsTest, TheAssistantsFixesMayNotLengthenTranscriptsPastTheirBoundAndTheOwnersEditsMay) {
    // The owner's own lines, one of them past the bound alone: C01.01 and C01.02.
    editor->edit("Transcribe", [](Project& project) {
        // A transcript is changed through edit() and read through the arrow, as the last check of
        // this test does.
        auto& lines = project.transcripts[project.sources.at(0).id].edit().lines;
        lines.push_back(Line{.start = 1, .end = 2, .text = std::string(MCPCalls::mostTranscriptBytesKept, 'w')});
        lines.push_back(Line{.start = 3, .end = 4, .text = "we go"});
    });
    const auto steps = editor->history().past().size();
    // Aims at the second line, C01.02, because the first is the one that fills the bound.
    const auto fix = [&](const std::string& text) {
        return call("fix_lines", {{"lines", json::Value::array({{{"line", "C01.02"}, {"text", text}}})}});
    };
    // From “we go” to “we go left” the line grows from 5 bytes to 10 and is refused. Cut to “we”
    // it shrinks to 2 and is accepted, though the total remains past the bound.
    EXPECT_EQ(fix("we go left"),
              "That would take the project past 16,000,000 bytes of transcript text, the most with which Tarvi stays "
              "quick; nothing was changed.");
    EXPECT_EQ(editor->history().past().size(), steps);
    // A fix that does not lengthen them goes through.
    EXPECT_EQ(fix("we"), "Fixed C01.02.");
    // C01.02 counts from one, so it is the line at index 1.
    EXPECT_EQ(editor->project().transcripts.at(editor->project().sources.at(0).id)->lines.at(1).text, "we");
}

TEST_F(MCPHostToolsTest, TheHostRemembersEachVideoAsTheAssistantLastSawIt) {
    // Although it answers that V1 was not read yet, this call makes the host remember V1 as it is
    // now. The next answer depends on that, since it compares with “Video 1”.
    EXPECT_EQ(call("what_changed", {{"video", "V1"}}),
              "You have not read V1 yet this session. read_video gives all of it.");
    editor->edit("Rename", [](Project& project) { project.videos.at(0).title = "Mine"; });
    EXPECT_EQ(call("what_changed", {{"video", "V1"}}),
              "Since you last read V1:\nTitle: “Video 1” → “Mine”\n\nread_video gives the whole of it as it is now.");
    // The log keeps the first three lines that are not empty.
    EXPECT_EQ(host.log().back().said,
              "Since you last read V1:\nTitle: “Video 1” → “Mine”\nread_video gives the whole of it as it is now.");
    // Telling the difference also renewed what the host remembers, so asking again finds nothing.
    EXPECT_EQ(call("what_changed", {{"video", "V1"}}), "Nothing in V1 changed since you last read it.");
}

TEST_F(MCPHostToolsTest, SoundsFromTheLibraryAreKeptInThePackageBeforeSetSoundsRuns) {
    TemporaryFolder library;
    Library::setOverride(library.path());
    std::filesystem::create_directories(Library::sounds() / "Hits");
    std::ofstream(Library::sounds() / "Hits" / "boom.wav") << "boom";
    // Three cases: a file in the library, a path that already points into the package, and a name
    // found nowhere. The first is the one that calls for a copy.
    const json::Value sounds = json::Value::array({{{"file", "Hits/boom.wav"}, {"at", "C01.01"}},
                                                   {{"file", "media/sounds/old.wav"}, {"at", "C01.02"}},
                                                   {{"file", "nothing.wav"}, {"at", "C01.03"}}});
    // The reply is left unread. This test adds no transcript for the lines it names, and what it
    // is after is the copied file.
    call("set_sounds", {{"video", "V1"}, {"sounds", sounds}});
    Library::setOverride(std::nullopt);

    const auto kept = harness.package / "media" / "sounds";
    EXPECT_EQ(Files::readText(kept / "boom.wav"), "boom");
    // One entry in all: the sound lies directly in media/sounds without its “Hits” folder, and
    // neither of the other two names left a file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(kept), std::filesystem::directory_iterator()), 1);
}

TEST_F(MCPHostToolsTest, CopiesIntoThePackageOrTheLibraryLeaveTheMainThreadFree) {
    TemporaryFolder library;
    Library::setOverride(library.path());
    std::filesystem::create_directories(Library::sounds());
    std::ofstream(Library::sounds() / "boom.wav") << "boom";
    // Permissions are taken out, changed and handed back as a whole. Without this, write_playbook
    // would wait for an approval that no one here gives.
    auto permissions = host.permissions();
    permissions.set(MCPPermissions::Permission::allow, *MCPTool::named("write_playbook"));
    host.setPermissions(permissions);
    const Path movie = library.path() / "intro.mp4";
    // The explicit length of 4 is needed because the text begins with NUL characters; without it
    // the string would end before the first one. The bytes have to pass for a movie, as a file's
    // name is not enough.
    std::ofstream(movie) << std::string("\0\0\0\x18", 4) << "ftypmp42";
    const std::pair<std::string, json::Value> calls[] = {
        {"set_sounds", {{"video", "V1"}, {"sounds", json::Value::array({{{"file", "boom.wav"}, {"at", "C01.01"}}})}}},
        {"write_playbook",
         {{"playbook", {{"name", "Intro"}, {"layers", json::Value::array({{{"video", movie.string()}}})}}}}},
    };
    for (const auto& [tool, arguments] : calls) {
        auto text = std::make_shared<std::string>();
        // Calls collect directly, since the fixture's call() waits for the end and would hide
        // whether the text was there at once.
        auto task = collect(host.call(tool, arguments), text);
        // The copy waits for a worker; the main thread draws on meanwhile.
        EXPECT_TRUE(text->empty()) << tool << " copied on the main thread: " << *text;
        // Each call ends before the next begins, so the last log entry checked below is that of
        // write_playbook.
        EXPECT_TRUE(waitFor([&] { return !text->empty(); })) << tool;
    }
    Library::setOverride(std::nullopt);
    EXPECT_EQ(Files::readText(harness.package / "media" / "sounds" / "boom.wav"), "boom");
    EXPECT_TRUE(host.log().back().said.starts_with("Saved “Intro” to the library")) << host.log().back().said;
}

TEST_F(MCPHostToolsTest, SetSoundsSaysWhyALibrarySoundCouldNotBeKept) {
    TemporaryFolder library;
    Library::setOverride(library.path());
    std::filesystem::create_directories(Library::sounds());
    std::ofstream(Library::sounds() / "boom.wav") << "boom";
    const Uuid source = editor->project().sources.at(0).id;
    // Gives C01.01 a line to point at, so that the sound's file is the one thing left to go wrong.
    editor->edit("Transcribe", [&](Project& project) {
        project.transcripts[source] = Transcript{.lines = {Line{.start = 1, .end = 2, .text = "hello"}}};
    });
    const json::Value boom{{"video", "V1"}, {"sounds", json::Value::array({{{"file", "boom.wav"}, {"at", "C01.01"}}})}};
    const Path media = harness.package / "media";

    // Every name for it is taken by other sounds.
    std::filesystem::create_directories(media / "sounds");
    std::ofstream(media / "sounds" / "boom.wav") << "other";
    // Free names are tried as “boom.wav”, “boom 2.wav”, “boom 3.wav” and so on up to
    // FreeNames::most. With the plain name taken above, the loop starts at 2 and leaves no gap;
    // one missing number would let the copy succeed.
    for (int n = 2; n <= FreeNames::most; ++n) std::ofstream(media / "sounds" / ("boom " + std::to_string(n) + ".wav")) << n;
    EXPECT_EQ(call("set_sounds", boom),
              "No sound holds up. boom.wav: “boom.wav” could not be kept: every name for it in the project is taken.");

    // The package's media folder leads out of it.
    TemporaryFolder outside;
    // The folder with all its taken names has to go first, because a link cannot be made where
    // something already stands.
    std::filesystem::remove_all(media);
    std::filesystem::create_directory_symlink(outside.path(), media);
    EXPECT_EQ(call("set_sounds", boom), "No sound holds up. boom.wav: “media/sounds” in “" +
                                            harness.package.filename().string() +
                                            "” leads to a folder outside it, so nothing is written there.");
    Library::setOverride(std::nullopt);
    // The reply alone would not show whether a file had been written through the link before the
    // refusal.
    EXPECT_TRUE(std::filesystem::is_empty(outside.path()));
}

TEST_F(MCPHostToolsTest, SoundNamesHoldingControlCharactersAreRefusedBeforeTheyBecomePaths) {
    TemporaryFolder library;
    Library::setOverride(library.path());
    std::filesystem::create_directories(Library::sounds());
    std::ofstream(Library::sounds() / "boom.wav") << "boom";
    // Keeps one proper sound first, so the folder exists and the count at the end has something to
    // start from.
    call("set_sounds", {{"video", "V1"}, {"sounds", json::Value::array({{{"file", "boom.wav"}, {"at", "C01.01"}}})}});
    // With one sound kept, "media/sounds/\0" (and "\0 2", "\0 3", …) names the kept sounds' folder.
    using namespace std::string_literals;
    std::vector<std::string> answers;
    // The s suffix keeps NUL characters in the strings; a plain literal would be cut at the first.
    // The names cover a lone NUL, a NUL after a valid name, an escape sequence and a control
    // character that takes two bytes in UTF-8.
    for (const auto& name : {"\0"s, "boom.wav\0"s, "\x1b[2J"s, "\xc2\x9b"s}) {
        const json::Value sounds = json::Value::array({{{"file", name}, {"at", "C01.02"}}});
        // Answers are gathered and compared later, so the library override is put back before any
        // check.
        answers.push_back(call("set_sounds", {{"video", "V1"}, {"sounds", sounds}}));
    }
    Library::setOverride(std::nullopt);

    EXPECT_EQ(answers, std::vector<std::string>(4, "A sound's file may not hold control characters. list_sounds names "
                                                    "the sounds."));
    const auto kept = harness.package / "media" / "sounds";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(kept), std::filesystem::directory_iterator()), 1);
}

TEST_F(MCPHostToolsTest, ReadLoudnessAnswersOnceTheEditorHasMeasuredTheFootage) {
    // Leaves no footage counted as missing, so that there is something to measure.
    editor->setMissing({});
    const json::Value clips{{"clips", json::Value::array({"C01"})}};
    // The first call asks the editor for the curve, which starts measuring it.
    EXPECT_EQ(call("read_loudness", clips), "Tarvi is still measuring how loud the footage is. Ask again in a minute.");
    // Lets the measuring started by the first call finish; without it the second call could get
    // the same “still measuring” answer.
    EditorHarness::settle();
    EXPECT_TRUE(call("read_loudness", clips).starts_with("Times are on each clip's source;")) << host.log().back().said;
}

TEST_F(MCPHostToolsTest, OnlyLayoutPlaybooksFrameShots) {
    TemporaryFolder library;  // only the stock playbooks
    Library::setOverride(library.path());
    const Uuid source = editor->project().sources.at(0).id;
    editor->edit("Transcribe", [&](Project& project) {
        project.transcripts[source] = Transcript{.lines = {Line{.start = 1, .end = 2, .text = "hello"}}};
    });
    struct Case {
        std::string layout;
        std::string reply;
    };
    // All three ids belong to stock playbooks, so the two refusals are about the kind of playbook
    // and not about an unknown id.
    for (const Case& c : {Case{"stock.layout.wide", "V1 has 1 shots."},
                          Case{"stock.hearts", "No shot holds up. C01.01: no layout stock.hearts"},
                          Case{"stock.generator.solid", "No shot holds up. C01.01: no layout stock.generator.solid"}}) {
        const json::Value shot{{"at", "C01.01"}, {"layout", c.layout}};
        EXPECT_EQ(call("set_shots", {{"video", "V1"}, {"shots", json::Value::array({shot})}}), c.reply);
    }
    Library::setOverride(std::nullopt);
    // The layout from the first case is still in place: the two refused calls after it did not
    // replace or clear the shots.
    EXPECT_EQ(editor->project().videos.at(0).look->shots.at(0).playbook, "stock.layout.wide");
}

TEST_F(MCPHostToolsTest, UndoOfALoggedCallUndoesItAndEveryLaterStep) {
    rename("A");
    EXPECT_EQ(call("describe_clips", {{"clips", json::Value::array({{{"clip", "C01"}, {"title", "Intro"}}})}}),
              "Described C01.");
    rename("C");
    // Three steps stand on the history now: rename to A, describe, rename to C. Undoing log entry
    // 1 takes back C and then the description, leaving the title at A and two steps fewer, with
    // the toasts newest first.
    const auto steps = editor->history().past().size();
    host.undo(host.log()[1]);
    EXPECT_EQ(title(), "A");
    EXPECT_FALSE(editor->project().clips.at(0).summary);
    EXPECT_EQ(editor->history().past().size(), steps - 2);
    EXPECT_EQ(toasts, (std::vector<std::string>{"Undid Rename Video", "Undid Describe Clip"}));

    // Its step is no longer among the past steps: nothing more happens.
    host.undo(host.log()[1]);
    EXPECT_EQ(title(), "A");
    EXPECT_EQ(editor->history().past().size(), steps - 2);

    // An entry of a window that has closed does nothing.
    auto entry = host.log()[0];
    // From here the host's function returns null. The last call passes if it simply returns.
    editor.reset();
    host.undo(entry);
}

}  // namespace
}  // namespace tarvi

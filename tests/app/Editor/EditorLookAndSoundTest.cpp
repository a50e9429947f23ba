/*
 * Runs the editor's AI look and sound commands against a local server that gives scripted
 * OpenRouter replies. A command first checks that it can run, then asks for confirmation, sends
 * one chat completion and records it in Activity. A usable answer is applied as one undoable step
 * with a toast and a beep; an unusable one leaves the project as it was. The command's task ends
 * once the work is under way, so tests call finish() before looking at results. Replies are used
 * in the order they are listed.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <QCoro/QCoroTask>

#include "app/Editor/Workers.h"
#include "app/Settings/Settings.h"
#include "app/Support/EditorHarness.h"
#include "app/Support/OpenRouterStandIn.h"
#include "app/Support/WaitFor.h"
#include "core/AI/Activity.h"
#include "core/AI/Kit.h"

namespace tarvi {
namespace {

using Reply = LoopbackServer::Reply;

// One source with a clip of two lines, and a video V1 "Talk" playing both.
Project oneClipTalk() {
    Project project;
    Source source{.path = "/nowhere/talk.mov", .length = 100};
    project.sources = {source};
    project.clips.push_back(Clip{.number = 1, .source = source.id, .start = 0, .end = 10});
    Transcript transcript;
    // Clip number 1 and these two lines are what the scripted replies address as C01.01 and
    // C01.02; changing the number or the order of lines breaks those references.
    transcript.lines = {Line{.start = 1, .end = 4, .text = "first"}, Line{.start = 5, .end = 8, .text = "second"}};
    project.transcripts.emplace(source.id, transcript);
    project.lastClip = 1;
    project.videos.push_back(
        Video{.number = 1, .title = "Talk", .cuts = {Cut{.source = source.id, .start = 0, .end = 10}}});
    // Like lastClip, kept level with the number given above, so the project is consistent about
    // which numbers are taken.
    project.lastVideo = 1;
    return project;
}

// Gives each test an editor on the one-clip project, with the model priced and toasts collected. A
// list is needed because editor.toast() holds just the current one, while some tests must show
// that exactly one, or none, appeared.
class EditorLookAndSoundTest : public testing::Test {
protected:
    EditorHarness h{oneClipTalk()};
    Editor& editor = *h.editor;
    // The model the editor is expected to choose, read from the same settings, so the tests need
    // not name one.
    const std::string light = Settings::model(Ask::Model::cheap, h.defaults);
    std::vector<QString> toasts;

    void SetUp() override {
        // With a price stored, the completion is the one request a command sends. Without it a
        // price lookup could use up the first scripted reply, as the empty data reply in the price
        // test is there to serve.
        OpenRouterStandIn::price(h.defaults, light, Price{});
        QObject::connect(&editor, &Editor::toastChanged, [this] {
            // Clearing the toast also signals a change; those signals carry no text and are not
            // collected.
            if (editor.toast()) toasts.push_back(*editor.toast());
        });
    }
    // Awaiting a command covers its start and not its answer, so this waits for the background
    // work to end. A timeout is reported as a failure here, but ASSERT_TRUE leaves only this
    // helper and the calling test goes on.
    void finish() { ASSERT_TRUE(waitFor([&] { return !editor.work().busy(); })); }
    // A sound library of Hits/boom.wav and ding.wav, and a file beside it.
    Path soundLibrary() {
        const Path library = h.folder.path() / "Sounds";
        Files::makeFolders(library / "Hits");
        // Each stream is a temporary that closes at the end of its statement, so the bytes are on
        // disk before the library is read.
        std::ofstream(library / "Hits" / "boom.wav") << "boom";
        std::ofstream(library / "ding.wav") << "ding";
        // A real file, so that "../outside.wav" resolves to something: a refusal then comes from
        // where it lies, not from its absence.
        std::ofstream(h.folder.path() / "outside.wav") << "outside";
        h.defaults.set("soundsFolder", library.string());
        return library;
    }
};

TEST_F(EditorLookAndSoundTest, ALookIsAppliedAsOneStep) {
    // The reply opens with prose, so the JSON has to be found inside the text. Of its two overlays
    // one names a playbook that does not exist; that one is dropped and the rest is still applied,
    // leaving one overlay below.
    OpenRouterStandIn ai({OpenRouterStandIn::completion(
        R"(Here: {"shots":[{"at":"C01.01","layout":"face"}],"big":["C01.02"],)"
        R"("overlays":[{"playbook":"stock.hearts","at":"C01.02"},{"playbook":"nowhere","at":"C01.01"}]})")});
    // A copy rather than a reference, as it must keep the state from before the command for the
    // comparison after undo.
    const Project before = editor.project();
    QCoro::waitFor(editor.lookByAI());
    finish();

    ASSERT_EQ(h.ui.confirmations.size(), 1u);
    EXPECT_EQ(h.ui.confirmations[0].title, "Give “Talk” its look?");
    EXPECT_EQ(h.ui.confirmations[0].action, "Go");
    const auto requests = ai.server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].target, "/api/v1/chat/completions");
    // The request carries the ids of the playbooks on offer, which is how the model can name one.
    EXPECT_NE(requests[0].body.find("stock.hearts"), std::string::npos);
    const auto records = Activity::read(h.package);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].kind, "ask");
    EXPECT_EQ(records[0].title, "Look for V1");
    EXPECT_EQ(records[0].state, "done");
    EXPECT_NE(records[0].request->find("“Talk”"), std::string::npos);

    const Video& video = editor.project().videos[0];
    ASSERT_TRUE(video.look.has_value());
    EXPECT_FALSE(video.look->shots.empty());
    ASSERT_EQ(video.look->overlays.size(), 1u);
    EXPECT_EQ(video.look->overlays[0].playbook, "stock.hearts");
    // The run is the editor's, with its model, now: the inspector says when and by whom.
    const auto run = video.lastRun(KitId::look);
    ASSERT_TRUE(run);
    EXPECT_EQ(run->by, tarvi::Run::By::app);
    EXPECT_EQ(run->with, light);
    EXPECT_NEAR(run->at.unix(), Date::now().unix(), 60);
    EXPECT_TRUE(Files::exists(h.package / "playbooks"));
    EXPECT_EQ(editor.history().past().back().name, "Look by AI");
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_NE(toasts[0].indexOf("1 overlay laid on."), -1) << toasts[0].toStdString();
    EXPECT_EQ(h.ui.beeps, 1);

    // A single undo brings back the whole project, so the look, its overlay and the recorded run
    // all belong to one step.
    editor.undo();
    EXPECT_EQ(editor.project(), before);
}

TEST_F(EditorLookAndSoundTest, ALookReplyWithoutJsonChangesNothing) {
    OpenRouterStandIn ai({OpenRouterStandIn::completion("I would make it punchier.")});
    const Project before = editor.project();
    QCoro::waitFor(editor.lookByAI());
    finish();
    EXPECT_EQ(editor.toast(), "Look for V1 stopped. No look could be read from the answer; Activity has it.");
    EXPECT_EQ(h.ui.beeps, 1);
    EXPECT_EQ(editor.project(), before);
    EXPECT_TRUE(editor.history().past().empty());
    const auto records = Activity::read(h.package);
    ASSERT_EQ(records.size(), 1u);
    // The state tells how the request went, not whether its answer could be used: the reply
    // arrived, so it is "done" and its text is kept for reading.
    EXPECT_EQ(records[0].state, "done");
    EXPECT_EQ(records[0].reply, "I would make it punchier.");
}

TEST_F(EditorLookAndSoundTest, SoundsComeFromTheLibraryOnly) {
    soundLibrary();
    // The first answer mixes a good sound with one outside the library, and the whole answer is
    // refused, not just the bad entry. The second holds the good sound alone and goes through.
    OpenRouterStandIn ai({OpenRouterStandIn::completion(R"({"sounds":[{"file":"Hits/boom.wav","at":"C01.01"},)"
                                                        R"({"file":"../outside.wav","at":"C01.02"}]})"),
                          OpenRouterStandIn::completion(R"({"sounds":[{"file":"Hits/boom.wav","at":"C01.01"}]})")});
    // A sound named outside the library is not copied, and the kit refuses a sound it has no file for.
    QCoro::waitFor(editor.soundByAI());
    finish();
    EXPECT_EQ(h.ui.confirmations.at(0).title, "Give “Talk” its sound?");
    const std::string body = ai.server.requests().at(0).body;
    // Sounds are offered by their path relative to the library, folder included, and the answer
    // must name them the same way.
    EXPECT_NE(body.find("Hits/boom.wav"), std::string::npos);
    EXPECT_NE(body.find("ding.wav"), std::string::npos);
    EXPECT_FALSE(Files::exists(h.package / "media" / "sounds" / "outside.wav"));
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_TRUE(toasts[0].startsWith("Sound for V1 stopped. ")) << toasts[0].toStdString();
    EXPECT_TRUE(editor.history().past().empty());

    QCoro::waitFor(editor.soundByAI());
    finish();
    EXPECT_TRUE(Files::exists(h.package / "media" / "sounds" / "boom.wav"));
    const Video& video = editor.project().videos[0];
    ASSERT_TRUE(video.look.has_value());
    ASSERT_EQ(video.look->sounds.size(), 1u);
    // The copy is stored flat: Hits/boom.wav becomes media/sounds/boom.wav, and the look refers to
    // it by its path within the package.
    EXPECT_EQ(video.look->sounds[0].file, "media/sounds/boom.wav");
    ASSERT_TRUE(video.lastRun(KitId::sound).has_value());
    EXPECT_EQ(video.lastRun(KitId::sound)->by, tarvi::Run::By::app);
    EXPECT_EQ(editor.history().past().back().name, "Sound by AI");
    const auto records = Activity::read(h.package);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].title, "Sound for V1");
    EXPECT_EQ(records[0].state, "done");
}

TEST_F(EditorLookAndSoundTest, StopAppliesNothingEvenWithTheAnswerIn) {
    // Held until the editor waits for it, so that the answer is in but not yet seen when Stop comes.
    Reply answer = OpenRouterStandIn::completion(R"({"shots":[{"at":"C01.01","layout":"face"}]})");
    answer.untilReleased = true;
    OpenRouterStandIn ai({answer, Reply{.hold = true}});
    QCoro::waitFor(editor.lookByAI());
    // Order matters here. The release lets the answer out, waitForDone lets the worker take it in,
    // and only then comes Stop, before the editor has handled the result.
    ai.server.release();
    Workers::waitForDone();
    editor.work().stop();
    finish();

    QCoro::waitFor(editor.lookByAI());
    // The second reply is held for good. Waiting until the server has both requests makes sure
    // that Stop interrupts a request already sent, not one still being prepared.
    ASSERT_TRUE(waitFor([&] { return ai.server.requests().size() == 2; }));
    editor.work().stop();
    finish();

    const auto records = Activity::read(h.package);
    ASSERT_EQ(records.size(), 2u);
    // The first request had its answer when Stop came, so it is recorded as done; the second was
    // cut off and is recorded as stopped. Neither touches the project.
    EXPECT_EQ(records[0].state, "done");
    EXPECT_EQ(records[1].state, "stopped");
    EXPECT_TRUE(editor.history().past().empty());
    EXPECT_TRUE(toasts.empty());
    EXPECT_EQ(h.ui.beeps, 0);
}

TEST_F(EditorLookAndSoundTest, TheConfirmationStatesThePrice) {
    OpenRouterStandIn ai({Reply{200, R"({"data":[]})"}});
    // The rate is chosen so that 3000 units cost 0.034 dollars: 3.4¢, which the message shows as
    // 3¢.
    OpenRouterStandIn::price(h.defaults, light, Price{0, 0.034 / (1500 + 1500)});
    // Both confirmations are declined, so no completion is sent and the editor is not left busy.
    h.ui.agree = false;
    QCoro::waitFor(editor.lookByAI());
    // With no stored price, and an empty list from the server, the message leaves out the amount
    // instead of showing zero.
    h.defaults.remove("prices");
    QCoro::waitFor(editor.lookByAI());
    ASSERT_EQ(h.ui.confirmations.size(), 2u);
    const QString model = QString::fromStdString(light);
    EXPECT_EQ(h.ui.confirmations[0].message, "About 3¢, from your OpenRouter key, on " + model + ".");
    EXPECT_EQ(h.ui.confirmations[1].message, "From your OpenRouter key, on " + model + ".");
    EXPECT_FALSE(editor.work().busy());
}

TEST_F(EditorLookAndSoundTest, RefusalsComeBeforeTheKey) {
    const ScopedEnvironment noKey("OPENROUTER_API_KEY", "");
    // Both the library and the key are missing now, and the toast names the library: that check
    // comes before the key's.
    h.defaults.set("soundsFolder", (h.folder.path() / "none").string());
    QCoro::waitFor(editor.soundByAI());
    EXPECT_EQ(editor.toast(), "The sound library is empty: Settings ▸ General ▸ Sounds");
    EXPECT_TRUE(h.ui.settingsShown.empty());

    soundLibrary();
    QCoro::waitFor(editor.soundByAI());
    EXPECT_EQ(editor.toast(), "Add your OpenRouter key in Settings ▸ AI to use the AI");
    EXPECT_EQ(h.ui.settingsShown, std::vector<QString>{"AI"});

    // The key is still missing, yet the toast asks for a video, so the open video is checked ahead
    // of the key too.
    editor.setOpenVideo(std::nullopt);
    QCoro::waitFor(editor.lookByAI());
    EXPECT_EQ(editor.toast(), "Open a video first");
    // Cleared so that the same message seen again must come from the sound command and is not left
    // over from the look command.
    editor.setToast(std::nullopt);
    QCoro::waitFor(editor.soundByAI());
    EXPECT_EQ(editor.toast(), "Open a video first");
    // One beep for each of the four refusals, and no confirmation for any of them.
    EXPECT_EQ(h.ui.beeps, 4);
    EXPECT_TRUE(h.ui.confirmations.empty());
    EXPECT_FALSE(editor.work().busy());
}

TEST_F(EditorLookAndSoundTest, APromptIsCopiedForAnOutsideAssistant) {
    editor.copyPrompt(KitId::look, "V1 “Talk”", std::string("warm"));
    const Kit& look = Toolkit::kit(KitId::look);
    // The clipboard gets exactly what the kit builds from the same scope and wish, so an outside
    // assistant reads the kit's own prompt.
    EXPECT_EQ(h.ui.clipboard, std::vector<QString>{QString::fromStdString(look.prompt("V1 “Talk”", "warm"))});
    EXPECT_EQ(editor.toast(), QString::fromStdString("Copied the prompt for “" + look.name + "”"));
    EXPECT_EQ(h.ui.beeps, 0);
}

}  // namespace
}  // namespace tarvi

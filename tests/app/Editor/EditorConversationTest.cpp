/*
 * Runs the editor's AI commands that find ideas, cut a video to an instruction and revise cuts
 * against scripted replies, and checks what each leaves behind. A test queues its replies in order
 * in an OpenRouterStandIn, then starts a command; QCoro::waitFor can return while the conversation
 * is still running, so results are checked only once the editor's work is no longer busy. The
 * evidence comes from several places: requests seen by the server, Activity records in the
 * package, history steps, and the toasts and labels the fixture collects from signals. Every test
 * starts from the same small project.
 */
#include <gtest/gtest.h>

#include <QCoro/QCoroTask>

#include "app/Editor/Workers.h"
#include "app/Settings/Settings.h"
#include "app/Support/EditorHarness.h"
#include "app/Support/OpenRouterStandIn.h"
#include "app/Support/WaitFor.h"
#include "core/AI/Activity.h"
#include "core/AI/Kits/Ideas.h"
#include "core/AI/Said.h"

namespace tarvi {
namespace {

using Reply = LoopbackServer::Reply;

Reply completion(const std::string& text) { return OpenRouterStandIn::completion(text); }

// Three ideas, the last of them without cuts. Applying this reply therefore adds two ideas, not
// three, and the tests count on that difference.
const std::string twoIdeas =
    R"({"ideas":[{"title":"Opening","cuts":[{"from":"C01.01","to":"C01.02"}]},)"
    R"({"title":"Middle","cuts":[{"from":"C02.01","to":"C02.01"}]},{"title":"Nothing read","cuts":[]}]})";

// Three clips of one source, two lines said in each, and a video V1 "Talk" cut from the first.
Project talk() {
    Project project;
    Source source{.path = "/nowhere/talk.mov", .length = 100};
    project.sources = {source};
    Transcript transcript;
    for (int i = 0; i < 3; ++i) {
        // The clips lie end to end: 0 to 10, 10 to 20 and 20 to 30 seconds.
        const double start = 10.0 * i;
        project.clips.push_back(Clip{.number = i + 1, .source = source.id, .start = start, .end = start + 10});
        // Each clip's lines run from 1 to 4 and from 5 to 8 seconds after its start, so those of
        // clip 2 are at 11 to 14 and 15 to 18. No line crosses a clip's edge.
        for (int k = 0; k < 2; ++k)
            transcript.lines.push_back(
                Line{.start = start + 1 + 4 * k,
                     .end = start + 4 + 4 * k,
                     .text = "clip " + std::to_string(i + 1) + " line " + std::to_string(k + 1)});
    }
    project.transcripts.emplace(source.id, transcript);
    // Has to match the highest clip number given out above, because new clips are numbered on from
    // it.
    project.lastClip = 3;
    Video video{.number = 1, .title = "Talk"};
    // Spans both lines of clip 1, from the start of C01.01 at 1 to the end of C01.02 at 8.
    video.cuts.push_back(Cut{.source = source.id, .start = 1, .end = 8});
    project.videos.push_back(video);
    project.lastVideo = 1;
    return project;
}

class EditorConversationTest : public testing::Test {
protected:
    // Has to stay the first member: editor refers into it and strong is looked up in its defaults,
    // and members are initialised in the order they are declared.
    EditorHarness h{talk()};
    Editor& editor = *h.editor;
    const std::string strong = Settings::model(Ask::Model::strong, h.defaults);
    std::vector<QString> toasts;
    std::vector<QString> labels;

    void SetUp() override {
        // With a price stored, the editor can state a cost without fetching the price list. A
        // fetch would use up the first scripted reply and shift the others.
        OpenRouterStandIn::price(h.defaults, strong, Price{0.000001, 0.00001});
        QObject::connect(&editor, &Editor::toastChanged, [this] {
            // A change to no toast is skipped, so the list holds just the messages shown, in
            // order.
            if (editor.toast()) toasts.push_back(*editor.toast());
        });
        QObject::connect(&editor.work(), &Work::labelChanged, [this] {
            if (editor.work().label()) labels.push_back(*editor.work().label());
        });
    }
    // Waits for the conversation to end. A failed ASSERT_TRUE returns from this helper only, so
    // the calling test still runs its remaining checks.
    void finish() { ASSERT_TRUE(waitFor([&] { return !editor.work().busy(); })); }
    // Names of the undoable steps, oldest first.
    std::vector<std::string> steps() const {
        std::vector<std::string> names;
        for (const auto& step : editor.history().past()) names.push_back(step.name);
        return names;
    }
};

// The full conversation: three replies ask for clips to read, and the fourth brings the ideas. The
// read requests are deliberately uneven, one with a lower-case, padded clip name and one with
// words in front of the JSON, and each still has to be understood.
TEST_F(EditorConversationTest, TheModelReadsThreeTimesThenItsIdeasAreAdded) {
    OpenRouterStandIn ai({completion(R"({"read":["C01"]})"), completion(R"({"read":[" c02 "]})"),
                          completion(R"(Now this one: {"read":["C03"]})"), completion(twoIdeas)});
    // An idea that is already there shows that new ones are appended rather than replacing the
    // list.
    editor.edit("Idea", [](Project& project) { project.ideas = std::vector<Idea>{Idea{.title = "Earlier"}}; });
    QCoro::waitFor(editor.findIdeas(QStringLiteral("  funny bits \n"), Video::Aspect::vertical));
    finish();

    ASSERT_EQ(h.ui.confirmations.size(), 1u);
    EXPECT_EQ(h.ui.confirmations[0].title, "Find ideas?");
    EXPECT_EQ(h.ui.confirmations[0].action, "Go");
    const auto requests = ai.server.requests();
    ASSERT_EQ(requests.size(), 4u);
    for (const auto& request : requests) {
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.target, "/api/v1/chat/completions");
        // The quotes make this match the complete model name as a JSON string, not a part of a
        // longer one.
        EXPECT_NE(request.body.find("\"" + strong + "\""), std::string::npos);
    }
    // The label changes once for the start, once for the opening request and once for each of the
    // three further readings.
    EXPECT_EQ(labels, (std::vector<QString>{"Find ideas", "Find ideas: reading", "Find ideas: reading on (1)",
                                            "Find ideas: reading on (2)", "Find ideas: reading on (3)"}));

    const auto records = Activity::read(h.package);
    ASSERT_EQ(records.size(), 4u);
    for (const auto& record : records) {
        EXPECT_EQ(record.kind, "ask");
        EXPECT_EQ(record.title, "Find ideas");
        EXPECT_EQ(record.engine, strong);
        EXPECT_EQ(record.state, "done");
        EXPECT_EQ(record.cost, 0.01);
    }
    // The instruction was passed with spaces and a line break around it; the request carries it
    // trimmed.
    EXPECT_TRUE(records[0].request->starts_with("Find videos for this: funny bits\n")) << *records[0].request;
    // The second request holds the words of the clip just asked for, C01, and nothing yet of C02,
    // which is asked for only in the second reply.
    EXPECT_NE(records[1].request->find("clip 1 line 2"), std::string::npos);
    EXPECT_EQ(records[1].request->find("clip 2 line"), std::string::npos);
    // After three readings the model is told to answer, which bounds the length and cost of a
    // conversation.
    EXPECT_TRUE(records[3].request->ends_with("Answer now with what you have."));
    EXPECT_EQ(records[3].reply, twoIdeas);

    const auto& ideas = *editor.project().ideas;
    // One earlier idea plus two of the three in the reply, since the one without cuts is dropped.
    ASSERT_EQ(ideas.size(), 3u);
    EXPECT_EQ(ideas[0].title, "Earlier");
    EXPECT_EQ(ideas[1].title, "Opening");
    EXPECT_EQ(ideas[2].title, "Middle");
    EXPECT_EQ(ideas[1].instruction, "funny bits");
    EXPECT_EQ(ideas[1].run->with, strong);
    // The whole conversation becomes a single step, so one undo takes back all its ideas.
    EXPECT_EQ(steps(), (std::vector<std::string>{"Idea", "Find Ideas"}));
    EXPECT_EQ(editor.sidebar(), SidebarPick::of(SidebarPick::Kind::ideas));
    // Counts the ideas added now, not the three in the project.
    EXPECT_EQ(toasts, std::vector<QString>{"2 ideas"});
    EXPECT_EQ(h.ui.beeps, 1);
}

// Two ways to fail: a reply with no JSON, and an idea cut from C03, a clip the model never asked
// to read. Both passes share one editor, so the empty history at the end of the second covers the
// first as well.
TEST_F(EditorConversationTest, AnswersWithoutAnUsableIdeaChangeNothing) {
    for (const std::string& answer :
         {std::string("No JSON here."), std::string(R"({"ideas":[{"title":"Unread",)"
                                                    R"("cuts":[{"from":"C03.01","to":"C03.02"}]}]})")}) {
        OpenRouterStandIn ai({completion(answer)});
        QCoro::waitFor(editor.findIdeas(QString(), Video::Aspect::horizontal));
        finish();
        // An unusable answer is final: the editor does not ask again.
        EXPECT_EQ(ai.server.requests().size(), 1u);
        EXPECT_EQ(editor.toast(), "No ideas came back that hold up; Activity has the answer");
        EXPECT_TRUE(steps().empty());
    }
    // Without an instruction the request opens with a general sentence instead of the user's
    // words.
    EXPECT_TRUE(Activity::read(h.package)[0].request->starts_with("Find the videos worth making in this footage."));
}

// The first reading succeeds and the second request gets a 500. The finished record stays "done",
// the next becomes "failed", and the conversation stops there with one toast and one beep.
TEST_F(EditorConversationTest, AFailedRequestEndsTheConversation) {
    OpenRouterStandIn ai({completion(R"({"read":["C01"]})"), Reply{500, R"({"error":{"message":"Down"}})"}});
    QCoro::waitFor(editor.findIdeas(QStringLiteral("x"), Video::Aspect::vertical));
    finish();
    const auto records = Activity::read(h.package);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].state, "done");
    EXPECT_EQ(records[1].state, "failed");
    ASSERT_EQ(toasts.size(), 1u);
    // The toast repeats the error text stored in the record, so both tell the user the same thing.
    EXPECT_EQ(toasts[0], "Find ideas stopped. " + QString::fromStdString(*records[1].error));
    EXPECT_EQ(h.ui.beeps, 1);
    EXPECT_FALSE(editor.project().ideas.has_value());
}

TEST_F(EditorConversationTest, CutsToInstructionAndRevisionsAreApplied) {
    // Only the "cuts" member, without the braces of an object, so that each case can wrap it with
    // a title, a note or nothing.
    const std::string cutsOfC01 = R"("cuts":[{"from":"C01.01","to":"C01.02"}])";
    // One scripted answer and what must follow from it. Empty steps mean that nothing was applied,
    // and the checks below branch on that.
    struct Case {
        const char* name;
        bool revise;
        std::string answer;
        std::vector<std::string> steps;
        std::vector<QString> toasts;
    };
    for (const Case& each : {
             Case{"a made video",
                  false,
                  "{\"title\":\"Hello\"," + cutsOfC01 + "}",
                  {"Cut to Instruction"},
                  {"Made “Hello”"}},
             Case{"a made video with a note",
                  false,
                  "{\"note\":\"Kept it short\"," + cutsOfC01 + "}",
                  {"Cut to Instruction"},
                  {"Kept it short"}},
             Case{"nothing made", false, R"({"cuts":[]})", {}, {"Nothing in the footage matched that."}},
             Case{"a silent revision", true, "{" + cutsOfC01 + "}", {"Revise Cuts"}, {}},
             Case{"a revision with a note",
                  true,
                  "{\"note\":\"Tighter\"," + cutsOfC01 + "}",
                  {"Revise Cuts"},
                  {"Tighter"}},
         }) {
        SCOPED_TRACE(each.name);
        // A new harness for each case keeps history, toasts, beeps and confirmations from carrying
        // over; the fixture's own editor is not used here.
        EditorHarness fresh(talk());
        Editor& other = *fresh.editor;
        std::vector<QString> told;
        // Unlike the fixture's list, this one records a cleared toast as an empty string, so an
        // unexpected clearing would fail the comparison too.
        QObject::connect(&other, &Editor::toastChanged, [&] { told.push_back(other.toast().value_or("")); });
        OpenRouterStandIn::price(fresh.defaults, strong, Price{});
        // A new video is cut only from clips the model has read; a revision has read its own.
        std::vector<Reply> replies;
        if (!each.revise) replies.push_back(completion(R"({"read":["C01"]})"));
        replies.push_back(completion(each.answer));
        OpenRouterStandIn ai(std::move(replies));
        const Uuid first = other.project().videos[0].id;
        if (each.revise)
            QCoro::waitFor(other.reviseCuts(QStringLiteral("tighter")));
        else
            QCoro::waitFor(other.cutToInstruction(QStringLiteral("hello"), Video::Aspect::square));
        ASSERT_TRUE(waitFor([&] { return !other.work().busy(); }));

        std::vector<std::string> names;
        for (const auto& step : other.history().past()) names.push_back(step.name);
        EXPECT_EQ(names, each.steps);
        EXPECT_EQ(told, each.toasts);
        // One beep goes with each toast, so the silent revision makes no sound.
        EXPECT_EQ(fresh.ui.beeps, static_cast<int>(each.toasts.size()));
        const auto& videos = other.project().videos;
        if (each.steps.empty()) {
            EXPECT_EQ(videos.size(), 1u);
        } else if (each.revise) {
            ASSERT_EQ(videos.size(), 1u);
            EXPECT_EQ(videos[0].cuts.size(), 1u);
            // C01.02 ends at 0 + 4 + 4 × 1 = 8 seconds, which is where the cut has to end.
            EXPECT_EQ(videos[0].cuts[0].end, 8);
            EXPECT_TRUE(videos[0].lastRun(KitId::reviseCuts).has_value());
            EXPECT_EQ(fresh.ui.confirmations[0].title, "Revise the cuts of “Talk”?");
            EXPECT_EQ(Activity::read(fresh.package)[0].title, "Revise V1");
        } else {
            ASSERT_EQ(videos.size(), 2u);
            EXPECT_EQ(videos[1].aspect, Video::Aspect::square);
            EXPECT_EQ(videos[1].lastRun(KitId::cutToInstruction)->with, strong);
            // A newly made video becomes the open one in place of V1.
            EXPECT_EQ(other.openVideo(), videos[1].id);
            EXPECT_NE(other.openVideo(), first);
            EXPECT_EQ(fresh.ui.confirmations[0].title, "Make a video to your words?");
        }
    }
}

// The reply is held back so that the video can be deleted between request and answer. The late
// answer must neither bring the video back nor add a step.
TEST_F(EditorConversationTest, ARevisedVideoDeletedMeanwhileIsLeftAlone) {
    Reply answer = completion(R"({"note":"Tighter","cuts":[{"from":"C01.01","to":"C01.01"}]})");
    answer.untilReleased = true;
    OpenRouterStandIn ai({answer});
    QCoro::waitFor(editor.reviseCuts(QStringLiteral("tighter")));
    // Deleting before the server has the request would test a different case.
    ASSERT_TRUE(waitFor([&] { return ai.server.requests().size() == 1; }));
    // Deleted while the request is on its way.
    editor.deleteVideo(editor.project().videos[0].id);
    // The work stays busy until the held reply is let go, so this has to come before finish().
    ai.server.release();
    finish();
    EXPECT_EQ(ai.server.requests().size(), 1u);
    EXPECT_EQ(steps(), std::vector<std::string>{"Delete Video"});
    // The model's note is still shown although there is no video left to change.
    EXPECT_EQ(editor.toast(), "Tighter");
}

TEST_F(EditorConversationTest, StopPressedAsTheAnswerArrivesAppliesNothing) {
    // Held until the editor waits for it: an answer that came before the request was awaited would
    // be taken there and then, before any Stop could be pressed.
    Reply answer = completion(twoIdeas);
    answer.untilReleased = true;
    OpenRouterStandIn ai({answer});
    // These are C01 and C02, the clips that the ideas in the reply are cut from.
    editor.setPickedClips({editor.project().clips[0].id, editor.project().clips[1].id});
    QCoro::waitFor(editor.findIdeas(QString(), Video::Aspect::vertical));
    // The answer is in; Stop comes before the editor has seen it.
    ai.server.release();
    // Blocks until the worker has finished, without the editor having taken up the result yet.
    // That leaves exactly the gap in which stop() is called.
    Workers::waitForDone();
    editor.work().stop();
    finish();
    const auto records = Activity::read(h.package);
    ASSERT_EQ(records.size(), 1u);
    // The request itself completed, so its record says "done" even though its ideas were thrown
    // away.
    EXPECT_EQ(records[0].state, "done");
    EXPECT_FALSE(editor.project().ideas.has_value());
    EXPECT_TRUE(toasts.empty());
    EXPECT_EQ(h.ui.beeps, 0);
}

// Here the reply is held and never released, so stop() is what ends the request. The record says
// "stopped", and there is no toast since the user asked for it.
TEST_F(EditorConversationTest, StopWhileTheRequestIsOnItsWayIsRecordedQuietly) {
    OpenRouterStandIn ai({Reply{.hold = true}});
    QCoro::waitFor(editor.cutToInstruction(QStringLiteral("hello"), Video::Aspect::vertical));
    ASSERT_TRUE(waitFor([&] { return ai.server.requests().size() == 1; }));
    editor.work().stop();
    finish();
    const auto records = Activity::read(h.package);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].state, "stopped");
    EXPECT_EQ(records[0].title, "Cut to instruction");
    EXPECT_TRUE(toasts.empty());
    EXPECT_EQ(editor.project().videos.size(), 1u);
}

TEST_F(EditorConversationTest, TheConfirmationStatesThePriceOfTheOpeningRequest) {
    // This empty price list answers the second half of the test; the first half sends no request.
    OpenRouterStandIn ai({Reply{200, R"({"data":[]})"}});
    // Reply and reasoning at 30 cents per the budget, and 10 cents of request text: "About 40¢".
    const Project& project = editor.project();
    // Builds the same opening request as findIdeas does for no instruction and no picked clips, so
    // that its size can be used below.
    const Reading opening = Ideas::reading(project.clips, {}, std::nullopt, Video::Aspect::vertical, project,
                                           Said(project));
    const double replied = opening.ask.thinking + 1500;
    // The estimate counts 0.7 tokens for each byte of request text, and for the answer 1500 tokens
    // on top of the reasoning budget.
    const double read = 0.7 * static_cast<double>(opening.ask.text().size());
    // Dividing by the token counts makes the sum independent of the prompt's wording: read × 0.10
    // / read + replied × 0.30 / replied = 0.40 dollars.
    OpenRouterStandIn::price(h.defaults, strong, Price{0.10 / read, 0.30 / replied});
    // Declining ends the command at the confirmation, before anything is sent.
    h.ui.agree = false;
    QCoro::waitFor(editor.findIdeas(QString(), Video::Aspect::vertical));
    ASSERT_EQ(h.ui.confirmations.size(), 1u);
    EXPECT_EQ(h.ui.confirmations[0].message,
              "About 40¢ to start, from your OpenRouter key, on " + QString::fromStdString(strong) +
                  ". Each clip it asks to read costs a little more; Activity says what it came to.");
    EXPECT_FALSE(editor.work().busy());

    // A price list without the model: the price is not known.
    EXPECT_TRUE(ai.server.requests().empty());
    // Without stored prices the editor fetches the list. The model is not in it, so the message
    // leaves out the amount.
    h.defaults.remove("prices");
    QCoro::waitFor(editor.findIdeas(QString(), Video::Aspect::vertical));
    ASSERT_EQ(h.ui.confirmations.size(), 2u);
    EXPECT_EQ(ai.server.requests().at(0).target, "/api/v1/models");
    EXPECT_EQ(h.ui.confirmations[1].message, "From your OpenRouter key, on " + QString::fromStdString(strong) +
                                                 ". Each clip it asks to read costs a little more; Activity says "
                                                 "what it came to.");
    EXPECT_FALSE(editor.work().busy());
}

// Pins the order of the checks: missing words or a missing open video are reported before a
// missing key, and each refusal ends without a confirmation.
TEST_F(EditorConversationTest, WordsAndAnOpenVideoAreAskedForBeforeTheKey) {
    const ScopedEnvironment noKey("OPENROUTER_API_KEY", "");
    // Text of nothing but white space counts as no words.
    QCoro::waitFor(editor.cutToInstruction(QStringLiteral(" \n "), Video::Aspect::vertical));
    EXPECT_EQ(editor.toast(), "Say what the video should be");
    QCoro::waitFor(editor.reviseCuts(QString()));
    EXPECT_EQ(editor.toast(), "Say how the cuts should change");
    EXPECT_TRUE(h.ui.settingsShown.empty());
    // Finding ideas needs no words, so this is the first call to get as far as the key, and the
    // first to open the settings.
    QCoro::waitFor(editor.findIdeas(QString(), Video::Aspect::vertical));
    EXPECT_EQ(editor.toast(), "Add your OpenRouter key in Settings ▸ AI to use the AI");
    EXPECT_EQ(h.ui.settingsShown, std::vector<QString>{"AI"});
    editor.setOpenVideo(std::nullopt);
    QCoro::waitFor(editor.reviseCuts(QStringLiteral("tighter")));
    EXPECT_EQ(editor.toast(), "Open a video to revise");
    EXPECT_EQ(h.ui.beeps, 4);
    EXPECT_TRUE(h.ui.confirmations.empty());
    EXPECT_FALSE(editor.work().busy());
}

}  // namespace
}  // namespace tarvi

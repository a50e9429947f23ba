/*
 * Checks how clips are grouped into batches for describing, and what the editor does with the
 * answer to each batch. The batching test needs no server; the others script a LoopbackServer
 * through serve() before calling describeClips, because the editor finds the server through an
 * environment variable. Each batch is one request with its own Activity record and succeeds or
 * fails by itself. The flag given to describeClips decides whether the user is asked first.
 */
#include <gtest/gtest.h>

#include <QCoro/QCoroTask>

#include "app/Settings/Settings.h"
#include "app/Support/EditorHarness.h"
#include "app/Support/OpenRouterStandIn.h"
#include "app/Support/WaitFor.h"
#include "core/AI/Activity.h"
#include "core/AI/Kits/DescribeClips.h"
#include "core/AI/Said.h"
#include "support/LoopbackServer.h"
#include "support/ScopedEnvironment.h"

namespace tarvi {
namespace {

// Clips laid end to end and numbered from 1. With 3 clips of 600 seconds they run 0 to 600, 600 to
// 1200 and 1200 to 1800.
std::vector<Clip> clipsOf(std::size_t count, double seconds) {
    std::vector<Clip> clips(count);
    for (std::size_t i = 0; i < count; ++i) {
        clips[i].number = static_cast<std::int64_t>(i + 1);
        clips[i].start = seconds * static_cast<double>(i);
        clips[i].end = clips[i].start + seconds;
    }
    return clips;
}

// Whichever limit is reached first closes a batch. Three clips of 600 seconds make 1800 and fit,
// while a fourth would make 2400 and starts a new batch; of 21 short clips the last is left over.
// A clip of 2400 seconds is over the limit alone but still gets a batch, so no clip is dropped.
TEST(DescribingBatches, KeepToTwentyClipsAndTwoThousandSeconds) {
    struct Case {
        std::vector<Clip> clips;
        std::vector<std::size_t> sizes;
    };
    // The first clip fills the 2000 seconds exactly, and the second adds a fifteenth of a second.
    // That must already open a new batch, so the total may not be rounded before it is compared.
    std::vector<Clip> fullThenTiny = clipsOf(2, 2000);
    fullThenTiny[1].start = 0;
    fullThenTiny[1].end = 1.0 / 15;
    for (const Case& each : {Case{clipsOf(3, 600), {3}}, Case{clipsOf(4, 600), {3, 1}}, Case{clipsOf(21, 10), {20, 1}},
                             Case{clipsOf(1, 2400), {1}}, Case{clipsOf(2, 2400), {1, 1}}, Case{fullThenTiny, {1, 1}},
                             Case{{}, {}}}) {
        std::vector<std::size_t> sizes;
        for (const auto& batch : Editor::batches(each.clips)) sizes.push_back(batch.size());
        EXPECT_EQ(sizes, each.sizes) << each.clips.size() << " clips";
    }
}

// 21 clips of 10 s, each with one line said, and OpenRouter on a loopback server.
class EditorDescribingTest : public testing::Test {
protected:
    // Declared ahead of the harness, so the key is in the environment before the editor is built
    // and until after it is destroyed.
    const ScopedEnvironment key{"OPENROUTER_API_KEY", "test-key"};
    // Both are pointers because the replies differ from test to test and are known only when
    // serve() runs. They stand before the harness so that they outlive the editor.
    std::unique_ptr<LoopbackServer> server;
    std::unique_ptr<ScopedEnvironment> address;
    EditorHarness h{talk()};
    Editor& editor = *h.editor;
    std::vector<QString> toasts;

    // Static because it runs while the members are still being initialised.
    static Project talk() {
        Project project;
        Source source{.path = "/nowhere/talk.mov", .length = 300};
        project.sources = {source};
        Transcript transcript;
        // Taken by value, since each clip is given its source before it is stored.
        for (Clip clip : clipsOf(21, 10)) {
            clip.source = source.id;
            project.clips.push_back(clip);
            // Lies within its clip: clip 2 runs from 10 to 20 seconds and its line from 11 to 15.
            transcript.lines.push_back(Line{.start = clip.start + 1, .end = clip.start + 5, .text = "line"});
        }
        project.transcripts.emplace(source.id, transcript);
        project.lastClip = 21;
        return project;
    }

    void SetUp() override {
        QObject::connect(&editor, &Editor::toastChanged, [this] {
            if (editor.toast()) toasts.push_back(*editor.toast());
        });
    }
    // The server has to be running before its address can be put in the environment. Call this
    // before describeClips.
    void serve(std::vector<LoopbackServer::Reply> replies) {
        server = std::make_unique<LoopbackServer>(std::move(replies));
        address = std::make_unique<ScopedEnvironment>("TARVI_OPENROUTER_URL", server->address());
    }
    std::vector<Uuid> ids() const {
        std::vector<Uuid> all;
        for (const Clip& each : editor.project().clips) all.push_back(each.id);
        return all;
    }
};

// The 21 clips make two batches, C01 to C20 and C21 alone. The first gets a 500 and the second a
// description, and the failure of one must not hold back the other.
TEST_F(EditorDescribingTest, AFailedBatchIsToldAndTheOthersAreApplied) {
    serve({{500, R"({"error":{"message":"Down"}})"},
           {200, R"({"choices":[{"message":{"content":"{\"clips\":[{\"clip\":\"C21\",\"title\":\"Last\"}]}"}}],)"
                 R"("usage":{"cost":0.02}})"}});
    QCoro::waitFor(editor.describeClips(ids(), false));
    ASSERT_TRUE(waitFor([&] { return !editor.work().busy(); }));

    const auto requests = server->requests();
    ASSERT_EQ(requests.size(), 2u);
    for (const auto& request : requests) {
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.target, "/api/v1/chat/completions");
        EXPECT_NE(request.body.find("\"" + Settings::model(Ask::Model::cheap) + "\""), std::string::npos);
    }
    const auto records = Activity::read(h.package);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].state, "failed");
    EXPECT_EQ(records[0].title, "Describe C01 to C20");
    // A failed request has no answer to keep, unlike an answer that arrives but cannot be read.
    EXPECT_EQ(records[0].reply, std::nullopt);
    EXPECT_EQ(records[1].state, "done");
    EXPECT_EQ(records[1].title, "Describe C21");
    EXPECT_EQ(records[1].cost, 0.02);

    // The failure is told with the range of clips it concerns, then the total counts only what was
    // described.
    ASSERT_EQ(toasts.size(), 2u);
    EXPECT_TRUE(toasts[0].startsWith("C01 to C20 could not be described. ")) << toasts[0].toStdString();
    EXPECT_EQ(toasts[1], "Described 1 clip");
    EXPECT_EQ(h.ui.beeps, 2);
    EXPECT_EQ(editor.history().past().back().name, "Describe Clip");
    EXPECT_EQ(editor.project().clips[20].summary->title, "Last");
    EXPECT_FALSE(editor.project().clips[0].summary.has_value());
    // The 20 clips of the failed batch still count as undescribed, so they can be tried again.
    EXPECT_EQ(editor.undescribed(editor.project().sources[0].id).size(), 20u);
}

// The request succeeds, but its text holds no descriptions. The record is marked as failed and
// keeps the reply for the user to read; there is no toast and no step.
TEST_F(EditorDescribingTest, AReplyWithoutDescriptionsFailsQuietly) {
    serve({{200, R"({"choices":[{"message":{"content":"Sorry."}}]})"}});
    std::vector<Uuid> one{editor.project().clips[0].id};
    QCoro::waitFor(editor.describeClips(one, false));
    ASSERT_TRUE(waitFor([&] { return !editor.work().busy(); }));
    const auto records = Activity::read(h.package);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].state, "failed");
    EXPECT_EQ(records[0].error, "No descriptions could be read from the answer.");
    EXPECT_EQ(records[0].reply, "Sorry.");
    EXPECT_TRUE(toasts.empty());
    EXPECT_TRUE(editor.history().past().empty());
}

TEST_F(EditorDescribingTest, NothingSaidIsRefusedBeforeAnyRequest) {
    serve({{500, ""}});
    editor.apply([](Project& project) {
        // Lines marked as gone count as not said, so after this no clip has anything to describe.
        for (Line& line : project.transcripts.begin()->second.edit().lines) line.gone = true;
    });
    std::vector<Uuid> one{editor.project().clips[0].id};
    // The flag asks for a confirmation, yet the refusal comes first: the user is not asked to pay
    // for a request that cannot work.
    QCoro::waitFor(editor.describeClips(one, true));
    EXPECT_EQ(editor.toast(), "Transcribe the clip first: nothing is said in them yet");
    QCoro::waitFor(editor.describeClips(ids(), true));
    EXPECT_EQ(editor.toast(), "Transcribe the clips first: nothing is said in them yet");
    EXPECT_EQ(h.ui.beeps, 2);
    EXPECT_TRUE(h.ui.confirmations.empty());
    EXPECT_TRUE(server->requests().empty());
}

TEST_F(EditorDescribingTest, AskingStatesThePriceOfEveryBatch) {
    // Used by the second call, which has no stored price and fetches the list. The first call
    // finds its price in the defaults.
    serve({{200, R"({"data":[]})"}});
    const std::string model = Settings::model(Ask::Model::cheap, h.defaults);
    const Said said(editor.project());
    const auto cut = Editor::batches(editor.project().clips);
    ASSERT_EQ(cut.size(), 2u);
    // Each of the two requests gets a reply of 200 tokens per clip of the average batch: 2100.
    double replied = 2 * 2100;
    double read = 0;
    for (const auto& batch : cut) {
        const Ask ask = DescribeClips::ask(batch, editor.project(), said);
        // Every request has its own reasoning budget, so it is added once per batch and not once
        // overall.
        replied += ask.thinking;
        read += 0.7 * static_cast<double>(ask.text().size());
    }
    // 34 cents of reply and reasoning, 10 of request text.
    OpenRouterStandIn::price(h.defaults, model, Price{0.10 / read, 0.34 / replied});
    h.ui.agree = false;
    QCoro::waitFor(editor.describeClips(ids(), true));
    h.defaults.remove("prices");
    std::vector<Uuid> one{editor.project().clips[0].id};
    QCoro::waitFor(editor.describeClips(one, true));

    ASSERT_EQ(h.ui.confirmations.size(), 2u);
    EXPECT_EQ(h.ui.confirmations[0].title, "Describe 21 clips?");
    EXPECT_EQ(h.ui.confirmations[0].message,
              "About 44¢, from your OpenRouter key, on " + QString::fromStdString(model) + ".");
    EXPECT_EQ(h.ui.confirmations[0].action, "Describe");
    // A single clip is named in the title, where several are counted.
    EXPECT_EQ(h.ui.confirmations[1].title, "Describe C01?");
    EXPECT_EQ(h.ui.confirmations[1].message, "From your OpenRouter key, on " + QString::fromStdString(model) +
                                                 ". Its cost is not known yet; Activity will say what it was.");
    EXPECT_EQ(server->requests().size(), 1u);
    EXPECT_FALSE(editor.work().busy());
}

TEST_F(EditorDescribingTest, WithoutAKeyTheSettingsOpen) {
    // Hides the fixture's key for this test. No server is started, as the command is refused
    // before any request.
    const ScopedEnvironment noKey("OPENROUTER_API_KEY", "");
    QCoro::waitFor(editor.describeClips(ids(), false));
    EXPECT_EQ(h.ui.settingsShown, std::vector<QString>{"AI"});
    EXPECT_EQ(editor.toast(), "Add your OpenRouter key in Settings ▸ AI to describe clips");
    EXPECT_EQ(h.ui.beeps, 1);
    EXPECT_FALSE(editor.work().busy());
}

}  // namespace
}  // namespace tarvi

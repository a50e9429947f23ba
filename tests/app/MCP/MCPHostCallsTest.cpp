/*
 * Runs tool calls through an MCPHost, either straight through host.call or over its loopback
 * listener and a bridge, and checks what the caller hears, what the log keeps and what reaches the
 * disk. The fixture stands in for the application: `chosen` is the editor the host is handed when
 * it asks for one, and the clock and `slept` move time. Calls that must wait, for the project, the
 * owner or the package, are held as a Running whose answer slot stays empty until they end. Tests
 * over the wire start the host first, then send HTTP requests carrying the token it wrote, and
 * turn the event loop until the state they look for shows.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "app/MCP/MCPAnswer.h"
#include "app/MCP/MCPHost.h"
#include "app/Support/BridgeThread.h"
#include "app/Support/EditorHarness.h"
#include "app/Support/LoopbackClient.h"
#include "app/Support/WaitFor.h"
#include "core/Format/ProjectPackage.h"
#include "core/MCP/MCPToken.h"
#include "core/Playbooks/Library.h"
#include "platform/json/Json.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryFolder.h"

namespace tarvi {
namespace {

struct Answer {
    std::string text;
    bool failed = false;
};

// Expects the shape of a tool result: a content array whose first item carries the text, with
// isError beside it. Further items are ignored.
Answer answerOf(const json::Value& result) {
    return {result.at("content").at(0).at("text").get<std::string>(), result.at("isError").get<bool>()};
}

// Both parameters are taken by value, so that the coroutine's frame keeps the call and a share of
// the answer's slot alive while suspended, after start() has returned. The slot is filled once, at
// the end, which is how a test tells a waiting call from an answered one.
QCoro::Task<> collect(QCoro::Task<json::Value> call, std::shared_ptr<std::optional<Answer>> answer) {
    const auto result = co_await call;
    *answer = answerOf(result);
}

// A call left running: its answer arrives when the call ends.
struct Running {
    // Shared with collect(), so that the slot keeps its address when the Running is moved and is
    // still there for a call whose Running the test has dropped.
    std::shared_ptr<std::optional<Answer>> answer = std::make_shared<std::optional<Answer>>();
    QCoro::Task<> task;
};

// Holds the package's project writes while held, as a slow disk does.
class WriteHold {
public:
    // Wraps only the project write; the history write goes to the disk unheld. The function
    // returned captures this object, which must therefore outlive whatever writes with it.
    PackageWriting writing() {
        auto disk = PackageWriting::toDisk();
        return {.project = [this, write = disk.project](const Project& project, const Path& package,
                                                         const Project& previous) {
                    {
                        // The lock is given up at the end of this block, before the write itself,
                        // so hold() and release() do not wait for the disk.
                        std::unique_lock lock(mutex_);
                        released_.wait(lock, [this] { return !held_; });
                    }
                    write(project, package, previous);
                },
                .history = disk.history};
    }
    void hold() {
        const std::lock_guard lock(mutex_);
        // Stops the writes that have yet to pass the wait; one already past it goes on to the
        // disk.
        held_ = true;
    }
    void release() {
        {
            const std::lock_guard lock(mutex_);
            held_ = false;
        }
        // Wakes every waiting writer, after the mutex is free, so that none wakes only to wait for
        // it again.
        released_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable released_;
    bool held_ = false;
};

class MCPHostCallsTest : public testing::Test {
protected:
    // Runs the call as far as it gets without the event loop. `caller` stands for the client:
    // destroying it while the call waits is the client leaving, and nullptr means there is nobody
    // to leave.
    Running start(const std::string& tool, json::Value arguments = json::Value::object(), QObject* caller = nullptr) {
        Running running;
        running.task = collect(host.call(tool, std::move(arguments), caller), running.answer);
        return running;
    }
    // For calls that end without waiting. One that waits fails the expectation and reads as an
    // empty answer, so that the test does not read an empty slot.
    Answer call(const std::string& tool, json::Value arguments = json::Value::object()) {
        auto running = start(tool, std::move(arguments));
        EXPECT_TRUE(running.answer->has_value()) << tool << " did not end at once";
        return running.answer->value_or(Answer{});
    }
    // Changes one entry in a copy and hands the whole table back, since the host takes tables, not
    // entries. The name must be that of an existing tool, as the lookup's result is dereferenced
    // as it comes.
    void setPermission(const std::string& tool, MCPPermissions::Permission permission) {
        auto table = host.permissions();
        table.set(permission, *MCPTool::named(tool));
        host.setPermissions(table);
    }

    // Declared before the harness, which writes through it: members go in reverse order, so the
    // harness is gone before the hold is.
    WriteHold writes;
    EditorHarness harness{smallProject(), nullptr, writes.writing()};
    TemporaryFolder& folder = harness.folder;
    Preferences& preferences = harness.preferences;
    FakeClock& clock = harness.clock;
    FakeUiPort& ui = harness.ui;
    // A reference to the harness's own pointer: resetting it closes the harness's editor rather
    // than a copy.
    std::unique_ptr<Editor>& editor = harness.editor;
    // Does not own the editor. A test that destroys the editor sets this to nullptr first, or the
    // host could be handed a dangling pointer.
    Editor* chosen = editor.get();
    // How many times the host asked which editor to act on.
    int choices = 0;
    // Seconds the machine slept: the boot-time clock counts them, the host's clock does not.
    double slept = 0;
    // Declared last, so that it is destroyed first, while the clock, the preferences and the
    // counters its functions read still exist.
    MCPHost host{0, folder.path() / "token", clock, preferences,
                 [this] {
                     // Counted so that a test can tell that a call sent over the wire has reached
                     // the host, even when no editor is there to show it.
                     ++choices;
                     return chosen;
                 },
                 [this] { return clock.now() + slept; }};
};

TEST_F(MCPHostCallsTest, UnknownToolsAndNoProjectAreAnsweredButNotLogged) {
    EXPECT_EQ(call("nope").text, "Tarvi has no tool called nope.");
    chosen = nullptr;
    const auto answer = call("overview");
    EXPECT_EQ(answer.text, "No project is open in Tarvi. Ask the owner to open one.");
    EXPECT_TRUE(answer.failed);
    EXPECT_TRUE(host.log().empty());
    // Calls turned away this early must not stay counted as running.
    EXPECT_EQ(host.busy(), 0);
}

TEST_F(MCPHostCallsTest, ACallWhileTheLaunchsProjectsOpenWaitsForThem) {
    chosen = nullptr;
    host.setLaunchOpening(true);
    auto early = start("overview");
    auto later = start("overview");
    // Half a second short of the limit, so that neither call has given up when the project opens.
    clock.advance(MCPHost::launchWait - 0.5);
    EXPECT_FALSE(early.answer->has_value());
    chosen = editor.get();
    host.setLaunchOpening(false);
    // Both answers are there as soon as setLaunchOpening(false) returns, with no turn of the event
    // loop: ending the launch resumes every waiting call, not just the first.
    ASSERT_TRUE(early.answer->has_value() && later.answer->has_value());
    EXPECT_FALSE(early.answer->value().failed) << early.answer->value().text;
    EXPECT_FALSE(later.answer->value().failed);
    EXPECT_EQ(host.log().size(), 2u);
    // Goes past the moment both waits would have run out. A wait already ended must not answer, or
    // log, its call a second time.
    clock.advance(MCPHost::launchWait);
    EXPECT_EQ(host.log().size(), 2u);
}

TEST_F(MCPHostCallsTest, ACallWaitsForTheLaunchAtMostFiveSeconds) {
    chosen = nullptr;
    host.setLaunchOpening(true);
    auto first = start("overview");
    clock.advance(1);
    auto second = start("overview");
    // The first call has now waited 1 + (launchWait - 1.01) seconds, a hundredth short of the
    // limit. The next step of 0.02 takes it a hundredth past, while the second, begun a second
    // later, still has 0.99 s to go: each call's wait runs from its own start.
    clock.advance(MCPHost::launchWait - 1.01);
    EXPECT_FALSE(first.answer->has_value());
    clock.advance(0.02);
    ASSERT_TRUE(first.answer->has_value());
    EXPECT_EQ(first.answer->value().text, "No project is open in Tarvi. Ask the owner to open one.");
    EXPECT_FALSE(second.answer->has_value());
    // A launch that opened nothing answers the rest at once.
    host.setLaunchOpening(false);
    ASSERT_TRUE(second.answer->has_value());
    EXPECT_TRUE(second.answer->value().failed);
    // No editor is chosen here either, yet the answer is about the name: an unknown tool is
    // reported ahead of a missing project.
    EXPECT_EQ(call("nope").text, "Tarvi has no tool called nope.");
}

TEST_F(MCPHostCallsTest, TheLogKeepsTheNewest300Calls) {
    // A tool turned off is refused at once but still logged, which makes 301 log entries cheap to
    // produce.
    setPermission("overview", MCPPermissions::Permission::off);
    int changes = 0;
    QObject::connect(&host, &MCPHost::logChanged, [&] { ++changes; });
    // Numbered from 0 to 300, so that the entries left tell which one was dropped: with 300 kept,
    // n 0 goes and n 1 becomes the oldest.
    for (int i = 0; i < 301; ++i) call("overview", {{"n", i}});
    ASSERT_EQ(host.log().size(), 300u);
    EXPECT_EQ(host.log().front().asked, "n 1");
    EXPECT_EQ(host.log().back().asked, "n 300");
    EXPECT_EQ(host.log().back().said, "The owner has turned overview off in Tarvi's Settings ▸ MCP.");
    EXPECT_TRUE(host.log().back().failed);
    EXPECT_EQ(host.log().back().editor, editor.get());
    // One signal a call, also for the last, which adds an entry and drops another.
    EXPECT_EQ(changes, 301);
}

TEST_F(MCPHostCallsTest, ANewerQuestionRefusesTheOlderOne) {
    auto first = start("write_playbook", {{"playbook", "one"}});
    ASSERT_TRUE(host.question());
    EXPECT_EQ(host.busy(), 1);
    // Asking brings the editor to the tab where the question shows and calls for the owner's
    // attention.
    EXPECT_EQ(editor->inspectorTab(), InspectorTab::mcp);
    EXPECT_EQ(ui.attentionRequests, 1);
    EXPECT_TRUE(host.log().empty());  // a waiting call is not logged yet

    // Moved away by hand, so that the check further down proves the second question brings the tab
    // back by itself.
    editor->setInspectorTab(InspectorTab::captions);
    auto second = start("write_playbook", {{"playbook", "two"}});
    // Refused within the second start(): one question stands at a time, and the older call must
    // not be left waiting for an answer nobody can give.
    ASSERT_TRUE(first.answer->has_value());
    EXPECT_EQ(first.answer->value().text, "The owner said no to write_playbook.");
    EXPECT_TRUE(first.answer->value().failed);
    ASSERT_TRUE(host.question());
    EXPECT_EQ(host.question()->asked, "playbook two");
    EXPECT_EQ(host.question()->tool->name, "write_playbook");
    EXPECT_EQ(editor->inspectorTab(), InspectorTab::mcp);
    // Still one, not two: the refused call has been taken off the count.
    EXPECT_EQ(host.busy(), 1);
    ASSERT_EQ(host.log().size(), 1u);
    EXPECT_TRUE(host.log()[0].failed);

    // An answer to the question that is gone does nothing.
    const auto stale = Uuid::random();
    // Allows, and for ten minutes, but under an id no question has. Were the id not compared, the
    // second call would run here.
    host.reply(stale, true, true);
    EXPECT_FALSE(second.answer->has_value());

    // The arguments after the id are whether to allow, and whether that holds for ten minutes.
    // Here the second is set on a refusal.
    host.reply(host.question()->id, false, true);
    ASSERT_TRUE(second.answer->has_value());
    EXPECT_EQ(second.answer->value().text, "The owner said no to write_playbook.");
    EXPECT_FALSE(host.question());
    EXPECT_EQ(host.busy(), 0);
    // Refusing "for ten minutes" allows nothing.
    start("write_playbook");
    // Had the refusal left an allowance behind, this call would have run without a question.
    EXPECT_TRUE(host.question());
}

TEST_F(MCPHostCallsTest, AllowingForTenMinutesLetsTheToolRunUntil600SecondsLater) {
    auto first = start("write_playbook");
    host.reply(host.question()->id, true, true);
    // Saving to the library runs on a worker.
    ASSERT_TRUE(waitFor([&] { return first.answer->has_value(); }));
    EXPECT_FALSE(host.question());
    EXPECT_EQ(host.log().size(), 1u);

    // One second before the allowance ends.
    clock.advance(599);
    auto second = start("write_playbook");
    EXPECT_FALSE(host.question());
    EXPECT_TRUE(waitFor([&] { return second.answer->has_value(); }));
    EXPECT_FALSE(host.question());
    // The allowance is not stored.
    EXPECT_EQ(preferences.jsonText("mcpPermissions"), R"({"changed":{}})");

    // 599 + 1 makes exactly 600 seconds since the reply, and the owner is asked again: the last
    // moment is already outside the allowance.
    clock.advance(1);
    auto third = start("write_playbook");
    EXPECT_FALSE(third.answer->has_value());
    EXPECT_TRUE(host.question());
}

TEST_F(MCPHostCallsTest, AnAllowanceEndsWhenTheMachineSleptPastIt) {
    auto first = start("write_playbook");
    host.reply(host.question()->id, true, true);
    ASSERT_TRUE(waitFor([&] { return first.answer->has_value(); }));

    // The host's own clock stands still while the boot-time clock leaps an hour, past the 600
    // seconds. An allowance measured on the first would still hold, and the tool would run unasked
    // after the machine woke.
    slept = 3600;
    auto second = start("write_playbook");
    EXPECT_FALSE(second.answer->has_value());
    EXPECT_TRUE(host.question());
}

TEST_F(MCPHostCallsTest, AllowingOnceAsksAgainNextTime) {
    auto first = start("write_playbook");
    // Allowed, but not for ten minutes: this covers the waiting call and nothing after it.
    host.reply(host.question()->id, true, false);
    EXPECT_TRUE(waitFor([&] { return first.answer->has_value(); }));
    auto second = start("write_playbook");
    EXPECT_FALSE(second.answer->has_value());
    EXPECT_TRUE(host.question());
}

TEST_F(MCPHostCallsTest, AnAnswerGivenWhileTheQuestionIsBeingShownCounts) {
    // Replies from inside the signal, before the host's own asking has returned. The question must
    // be in place, and the call ready to take an answer, by the time the signal goes out, or this
    // reply would be lost and the call would wait on. The guard is for a signal sent with no
    // question standing.
    QObject::connect(&host, &MCPHost::questionChanged, [this] {
        if (host.question()) host.reply(host.question()->id, false, false);
    });
    auto call = start("write_playbook");
    ASSERT_TRUE(call.answer->has_value());
    EXPECT_EQ(call.answer->value().text, "The owner said no to write_playbook.");
    EXPECT_FALSE(host.question());
    EXPECT_EQ(host.busy(), 0);
}

TEST_F(MCPHostCallsTest, AWaitingCallWhoseEditorClosesIsRefusedAtOnce) {
    auto waiting = start("write_playbook");
    ASSERT_TRUE(host.question());
    // Cleared before the editor goes, so that nothing the closing sets off can ask for it and get
    // a pointer to a destroyed editor.
    chosen = nullptr;
    editor.reset();
    // Answered during the editor's destruction, without the event loop. Its question would
    // otherwise stand for an editor that no longer exists.
    ASSERT_TRUE(waiting.answer->has_value());
    EXPECT_EQ(waiting.answer->value().text, "The owner said no to write_playbook.");
    EXPECT_FALSE(host.question());
    ASSERT_EQ(host.log().size(), 1u);
    EXPECT_TRUE(host.log()[0].failed);
    EXPECT_EQ(host.busy(), 0);
}

// A POST of the body to the host's listener, with the access token the host wrote.
std::string hostRequest(const Path& token, const std::string& body, const std::string& version = "HTTP/1.1",
                        const std::string& lines = "") {
    // Only the first 64 characters of the token file go into the header, as whatever follows them
    // would break the line. Each of the extra `lines` must bring its own line ending, since the
    // blank line that ends the head comes right after them.
    return "POST / " + version + "\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " +
           Files::readText(token).substr(0, 64) + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" +
           lines + "\r\n" + body;
}

// The request an assistant sends for a tool call, with the access token the host wrote.
std::string toolRequest(const Path& token, const std::string& tool, const json::Value& arguments) {
    // The id is always 1, which is what a cancellation of this request must name.
    return hostRequest(token, json::dump({{"jsonrpc", "2.0"},
                                          {"id", 1},
                                          {"method", "tools/call"},
                                          {"params", {{"name", tool}, {"arguments", arguments}}}},
                                         json::Style::compact));
}

// Arguments that write_playbook does save once allowed, so that an empty library afterwards shows
// that the call did not run.
const json::Value playbook = json::parse(R"({"playbook":{"name":"Wave","layers":[{"text":"hi"}]}})");

// What a client sends when it gives up on its request with that id.
std::string cancellation(int id) {
    // A notification, so it carries no id of its own; `requestId` must equal the id of the call it
    // gives up on.
    return R"({"jsonrpc":"2.0","method":"notifications/cancelled","params":{"requestId":)" + std::to_string(id) +
           R"(,"reason":"Request timed out"}})";
}

// What the log says differs by how the client gave up: the first for a connection that went away,
// the second for a cancellation sent while the connection stands.
const std::string assistantLeft = "The assistant left before the owner answered write_playbook.";
const std::string assistantWithdrew = "The assistant withdrew write_playbook.";

TEST_F(MCPHostCallsTest, ACallWhoseClientLeftWhileTheProjectOpenedAsksTheOwnerNothing) {
    chosen = nullptr;
    host.setLaunchOpening(true);
    auto client = std::make_unique<QObject>();
    auto waiting = start("write_playbook", playbook, client.get());
    // The client goes while the call is still waiting for the project, before there is a question
    // that could be taken back. The host has to find this out when the wait ends, before it asks.
    client.reset();
    chosen = editor.get();
    host.setLaunchOpening(false);
    EXPECT_FALSE(host.question());
    ASSERT_TRUE(waiting.answer->has_value());
    EXPECT_EQ(waiting.answer->value().text, assistantLeft);
    ASSERT_EQ(host.log().size(), 1u);
    EXPECT_TRUE(host.log()[0].failed);
    // Nothing ran, so the entry has no step to point to.
    EXPECT_FALSE(host.log()[0].step);
    EXPECT_EQ(host.busy(), 0);
}

TEST_F(MCPHostCallsTest, AWaitingCallWhoseClientLeavesIsRefusedAndAllowingItLaterWritesNothing) {
    TemporaryFolder library;
    // Points the library at an empty folder, where any file means a playbook was written. The
    // setting is static and outlasts the test, so it is taken back at the end.
    Library::setOverride(library.path());
    host.start();
    const auto token = folder.path() / "token";
    const std::string request = toolRequest(token, "write_playbook", playbook);
    // Kept from the signal rather than read from host.question() later: a client that closes right
    // after sending may have had its question shown and taken back before the test looks.
    std::optional<Uuid> asked;
    QObject::connect(&host, &MCPHost::questionChanged, [&] {
        if (host.question()) asked = host.question()->id;
    });
    // Cancels over a second connection and leaves the call's own open, so the host must find the
    // call by its id.
    const auto cancel = [&](LoopbackClient&) {
        EXPECT_EQ(LoopbackClient::exchange(host.serverPort(), hostRequest(token, cancellation(1))),
                  MCPAnswer::accepted().bytes());
    };
    // A half-close alone does not count as leaving, as a client may finish sending and still read.
    // The host writes the interim answer to such a client; closing after reading it is what shows
    // the client gone.
    const auto halfCloseReadTheInterimAndClose = [](LoopbackClient& client) {
        client.finishSending();
        EXPECT_TRUE(client.receivedSoFar("HTTP/1.1 100 Continue\r\n\r\n"));
        client.leave();
    };
    // The cases share one host and one library. The one that writes a playbook must stay last, as
    // those before it check that the library is empty.
    const struct {
        const char* name;
        // Whether the client leaves before the owner is asked rather than while the question shows.
        bool atOnce;
        std::function<void(LoopbackClient&)> leave;
        // What the log says; nothing for a call that stays to be allowed, and is then written.
        std::optional<std::string> said;
    } cases[] = {
        {"reset while asked", false, &LoopbackClient::reset, assistantLeft},
        {"closed while asked", false, &LoopbackClient::leave, assistantLeft},
        {"closed right after sending", true, &LoopbackClient::leave, assistantLeft},
        {"cancelled straight to the host", false, cancel, assistantWithdrew},
        {"half-closed, the interim answer read, then closed", false, halfCloseReadTheInterimAndClose, assistantLeft},
        {"half-closed only", false, &LoopbackClient::finishSending, std::nullopt},
    };
    // The log grows from case to case, so each waits for one entry more than the last left.
    std::size_t logged = 0;
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        asked.reset();
        LoopbackClient client(host.serverPort());
        client.send(request);
        // Sent and closed in one go, so the host may find the request and its end together.
        if (each.atOnce) each.leave(client);
        ASSERT_TRUE(LoopbackClient::runUntil([&] { return asked.has_value(); }));
        if (!each.atOnce) each.leave(client);
        if (each.said) {
            // The question goes without the owner doing anything, before the late Allow below.
            EXPECT_TRUE(LoopbackClient::runUntil([&] { return !host.question().has_value(); }));
        } else {
            // The host has seen the half-close and asked whether the client is still there.
            EXPECT_TRUE(client.receivedSoFar("HTTP/1.1 100 Continue\r\n\r\n"));
            EXPECT_TRUE(host.question());
        }
        // The owner clicks Allow on the question as it was shown.
        host.reply(*asked, true, false);
        // For a client that left, the entry comes from its leaving. The Allow on the vanished
        // question must add none, or the next case's count would be off.
        ASSERT_TRUE(LoopbackClient::runUntil([&] { return host.log().size() == logged + 1; }));
        ++logged;
        const auto answer = client.closed();
        EXPECT_EQ(host.busy(), 0);
        if (each.said) {
            EXPECT_TRUE(host.log().back().failed);
            EXPECT_EQ(host.log().back().said, *each.said);
            EXPECT_FALSE(host.log().back().step);
            EXPECT_TRUE(std::filesystem::is_empty(library.path()));
            // No JSON-RPC answer went out, to a client that left nor to one that cancelled.
            EXPECT_EQ(answer.find("\"id\""), std::string::npos) << answer;
        } else {
            EXPECT_FALSE(host.log().back().failed) << host.log().back().said;
            EXPECT_FALSE(std::filesystem::is_empty(library.path()));
            // The interim answer comes before the real one and ends in a blank line too. The
            // search for the body therefore starts at the 200 line; from the beginning it would
            // find the end of the interim answer.
            const auto ok = answer.find("HTTP/1.1 200 OK");
            ASSERT_NE(ok, std::string::npos) << answer;
            EXPECT_EQ(json::parse(answer.substr(answer.find("\r\n\r\n", ok) + 4)).at("result").at("isError"), false);
        }
    }
    Library::setOverride(std::nullopt);
}

// The tool result of the host's HTTP answer.
json::Value resultOf(const std::string& answer) {
    // Anything but a plain 200 at the very start, an interim answer included, is thrown with its
    // text, so that the test's report shows what came instead.
    if (!answer.starts_with("HTTP/1.1 200 OK")) throw std::runtime_error("answered " + answer);
    return json::parse(answer.substr(answer.find("\r\n\r\n") + 4)).at("result");
}

// Calls a tool through the host's listener, as an assistant does; the call's result.
json::Value calledOverTheWire(MCPHost& host, const Path& token, const std::string& tool, const json::Value& arguments) {
    return resultOf(LoopbackClient::exchange(host.serverPort(), toolRequest(token, tool, arguments)));
}

// Renames V1 through the host's listener; the call's result.
json::Value renamedOverTheWire(MCPHost& host, const Path& token, const std::string& title) {
    return calledOverTheWire(host, token, "rename_video", {{"video", "V1"}, {"title", title}});
}

// Puts a file where the package is, so that no write into it can succeed.
void blockPackage(const Path& package) {
    // The package is a folder, so it has to be removed before a file can take its name. Every path
    // below that file then fails with ENOTDIR.
    std::filesystem::remove_all(package);
    Files::writeAtomically(package, "in the way");
}

TEST_F(MCPHostCallsTest, AChangeIsAnsweredOnlyOnceThePackageHoldsIt) {
    host.start();
    // Enough videos that writing project.json takes a while.
    editor->apply([](Project& project) {
        for (int i = 0; i < 2'000; ++i) project.newVideo("Spare " + std::to_string(i), Video::Aspect::vertical);
    });
    // Gets the large change written first, so that the rename is the only one still to be saved
    // when its answer is judged.
    harness.saver->flush();
    EXPECT_EQ(renamedOverTheWire(host, folder.path() / "token", "Kept").at("isError"), false);
    // Read from the disk at once, without waiting for the writer.
    EXPECT_EQ(ProjectPackage::read(harness.package).videos.at(0).title, "Kept");
}

TEST_F(MCPHostCallsTest, AChangeThePackageCannotHoldIsAnsweredAsNotSaved) {
    host.start();
    // A file stands where the package was: no write can succeed.
    blockPackage(harness.package);
    const auto result = renamedOverTheWire(host, folder.path() / "token", "Lost");
    EXPECT_EQ(result.at("isError"), true);
    // The reason is taken from the system's own wording for ENOTDIR, so that the test does not
    // depend on how the platform phrases it.
    EXPECT_EQ(answerOf(result).text,
              "The change could not be saved: “" + harness.package.filename().string() + "” could not be made: " +
                  std::generic_category().message(ENOTDIR) + ". It stays in the open project and is saved with the next change.");
    // A failed save does not undo the change in the open project.
    EXPECT_EQ(editor->project().videos.at(0).title, "Lost");
}

TEST_F(MCPHostCallsTest, AChangeSentWhileTheProjectOpensIsAnsweredOnlyOnceWritten) {
    host.start();
    // With the package blocked, only an answer that waited for the write can report a failure. One
    // sent when the change was made would say it succeeded.
    blockPackage(harness.package);
    chosen = nullptr;
    host.setLaunchOpening(true);
    LoopbackClient client(host.serverPort());
    client.send(toolRequest(folder.path() / "token", "rename_video", {{"video", "V1"}, {"title", "Early"}}));
    // Waits until the host has asked for an editor and got none. Opening the project any sooner
    // could let the call through without the wait this test is about.
    ASSERT_TRUE(LoopbackClient::runUntil([&] { return choices > 0; }));
    chosen = editor.get();
    host.setLaunchOpening(false);
    const auto result = resultOf(client.closed());
    EXPECT_EQ(result.at("isError"), true);
    EXPECT_TRUE(answerOf(result).text.starts_with("The change could not be saved: ")) << answerOf(result).text;
    EXPECT_EQ(editor->project().videos.at(0).title, "Early");
}

TEST_F(MCPHostCallsTest, AChangeMadeBeforeTheEndIsAnsweredWithItsResultWithoutTheEventLoop) {
    host.start();
    // Keeps the rename between being made and being saved, so that its answer is still owed when
    // quitting begins. The hold is lifted before the editor closes, as closing writes the package
    // and would otherwise wait on it.
    writes.hold();
    LoopbackClient client(host.serverPort());
    client.send(toolRequest(folder.path() / "token", "rename_video", {{"video", "V1"}, {"title", "Kept"}}));
    // Looks at the project in memory, which changes although the write is held.
    ASSERT_TRUE(LoopbackClient::runUntil([&] { return editor->project().videos.at(0).title == "Kept"; }));
    // What quitting does, with no turn of the event loop in between or after: the window closes,
    // writing its package, then the host ends.
    writes.release();
    editor->close();
    host.end();
    // Reads without turning the event loop, so the answer must have been sent by the time end()
    // returned.
    const auto result = resultOf(client.closedWhileTheLoopStands());
    EXPECT_EQ(result.at("isError"), false) << answerOf(result).text;
    EXPECT_EQ(ProjectPackage::read(harness.package).videos.at(0).title, "Kept");
}

TEST_F(MCPHostCallsTest, ACallWaitingForTheOwnerAtTheEndIsLeftToTheBridgesClosedText) {
    host.start();
    // The bridge reads the token where the application's host keeps it.
    const ScopedEnvironment runtime("XDG_RUNTIME_DIR", (folder.path() / "run").string());
    // Written after the environment is set, since that decides where MCPToken::file() points. The
    // same 64 characters as in the host's own file, or the host would turn the bridge away.
    MCPToken::write(MCPToken::file(), Files::readText(folder.path() / "token").substr(0, 64));
    const std::string line =
        R"({"jsonrpc":"2.0","id":5,"method":"tools/call","params":{"name":"write_playbook","arguments":{"playbook":"x"}}})";
    BridgeThread bridge(host.serverPort(), line + "\n");
    EXPECT_TRUE(LoopbackClient::runUntil([&] { return host.question().has_value(); }));
    // The application quits: the host ends, then the window goes, which refuses the waiting call.
    host.end();
    // The host has ended by now. The refusal that the closing editor brings must not reach the
    // assistant as the owner's no.
    chosen = nullptr;
    editor.reset();
    EXPECT_TRUE(bridge.runUntilFinished());
    const auto out = bridge.joined();
    ASSERT_EQ(out.size(), 1u);
    // The one line the bridge writes carries the call's own id, 5, with the text for a closed
    // application.
    EXPECT_EQ(json::parse(out[0]), MCPServer::result(MCPServer::text(MCPServer::closed, true), 5));
}

TEST_F(MCPHostCallsTest, ADirectClientWaitingForTheOwnerAtTheEndGetsTheClosedText) {
    host.start();
    LoopbackClient client(host.serverPort());
    client.send(toolRequest(folder.path() / "token", "write_playbook", playbook));
    ASSERT_TRUE(LoopbackClient::runUntil([&] { return host.question().has_value(); }));
    // No bridge stands in between here to supply a text, so end() itself has to answer the waiting
    // call.
    host.end();
    const auto result = resultOf(client.closedWhileTheLoopStands());
    EXPECT_EQ(answerOf(result).text, MCPServer::closed);
    EXPECT_EQ(result.at("isError"), true);
}

TEST_F(MCPHostCallsTest, AnHTTP10ClientWaitingForTheOwnerIsWrittenNoInterimAnswer) {
    TemporaryFolder library;
    Library::setOverride(library.path());
    host.start();
    const auto body = toolRequest(folder.path() / "token", "write_playbook", playbook);
    // toolRequest() makes a whole HTTP/1.1 request; only its JSON is kept, cut out after the blank
    // line, and wrapped again in an HTTP/1.0 head.
    const auto request = hostRequest(folder.path() / "token", body.substr(body.find("\r\n\r\n") + 4), "HTTP/1.0",
                                     "Expect: 100-continue\r\n");
    const auto headEnd = request.find("\r\n\r\n") + 4;
    LoopbackClient client(host.serverPort());
    // The head first, as a client waiting to be told to go on sends it; then the body, and the
    // client is done sending.
    client.send(request.substr(0, headEnd));
    client.send(request.substr(headEnd));
    // Both the Expect line and this half-close bring an HTTP/1.1 client a 100 Continue. HTTP/1.0
    // has no interim answers, so such a client would take one for the final answer.
    client.finishSending();
    ASSERT_TRUE(LoopbackClient::runUntil([&] { return host.question().has_value(); }));
    host.reply(host.question()->id, true, false);
    const auto answer = client.closed();
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 200 OK\r\n")) << answer;
    EXPECT_EQ(answer.find(" 100 "), std::string::npos) << answer;
    EXPECT_FALSE(std::filesystem::is_empty(library.path()));
    Library::setOverride(std::nullopt);
}

TEST_F(MCPHostCallsTest, ABridgedCallItsAssistantGaveUpOnIsNotRunWhenAllowedLater) {
    TemporaryFolder library;
    Library::setOverride(library.path());
    host.start();
    // The bridge reads the token where the application's host keeps it.
    const ScopedEnvironment runtime("XDG_RUNTIME_DIR", (folder.path() / "run").string());
    MCPToken::write(MCPToken::file(), Files::readText(folder.path() / "token").substr(0, 64));
    const std::string call = json::dump(
        {{"jsonrpc", "2.0"}, {"id", 5}, {"method", "tools/call"}, {"params", {{"name", "write_playbook"}, {"arguments", playbook}}}},
        json::Style::compact);
    const std::string ping = R"({"jsonrpc":"2.0","id":6,"method":"ping"})";
    const json::Value pong = json::parse(R"({"jsonrpc":"2.0","id":6,"result":{}})");
    // As with the direct clients, the case that writes a playbook has to come last, since the
    // others check for an empty library.
    const struct {
        const char* name;
        std::function<void(BridgeThread&)> giveUp;
        // What the log says; nothing for a call that stays to be allowed, and is then written.
        std::optional<std::string> said;
        // What the bridge writes after the call's answer, if any.
        std::vector<json::Value> after;
    } cases[] = {
        // A line that comes after the cancellation is answered after it.
        {"cancelled through the bridge", [&](BridgeThread& bridge) { bridge.say(cancellation(5) + "\n" + ping + "\n"); },
         assistantWithdrew, {pong}},
        {"its output closed", &BridgeThread::closeOutput, assistantLeft, {}},
        {"its input closed only", &BridgeThread::closeInput, std::nullopt, {}},
    };
    std::size_t logged = 0;
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        BridgeThread bridge(host.serverPort(), call + "\n", true);
        ASSERT_TRUE(LoopbackClient::runUntil([&] { return host.question().has_value(); }));
        // Kept before giving up, as the question may be gone when the owner's late Allow is sent.
        const auto asked = host.question()->id;
        each.giveUp(bridge);
        if (each.said) {
            EXPECT_TRUE(LoopbackClient::runUntil([&] { return !host.question().has_value(); }));
        }
        host.reply(asked, true, false);
        ASSERT_TRUE(LoopbackClient::runUntil([&] { return host.log().size() == logged + 1; }));
        ++logged;
        // Ends the bridge, which otherwise goes on waiting for lines, so that its whole output can
        // be read.
        bridge.closeInput();
        EXPECT_TRUE(bridge.runUntilFinished());
        std::vector<json::Value> out;
        for (const auto& line : bridge.joined()) out.push_back(json::parse(line));
        if (each.said) {
            EXPECT_TRUE(host.log().back().failed);
            EXPECT_EQ(host.log().back().said, *each.said);
            EXPECT_TRUE(std::filesystem::is_empty(library.path()));
            // No answer to call 5 is among the lines: after a cancellation only the ping's answer
            // comes, and after the output closed nothing does.
            EXPECT_EQ(out, each.after);
        } else {
            EXPECT_FALSE(host.log().back().failed) << host.log().back().said;
            EXPECT_FALSE(std::filesystem::is_empty(library.path()));
            ASSERT_EQ(out.size(), 1u);
            EXPECT_EQ(out[0].at("id"), 5);
            EXPECT_EQ(out[0].at("result").at("isError"), false);
        }
    }
    Library::setOverride(std::nullopt);
}

TEST_F(MCPHostCallsTest, AfterARefusedSaveReadsAnswerAsAlwaysAndChangesAreRefused) {
    host.start();
    blockPackage(harness.package);
    const Path token = folder.path() / "token";
    EXPECT_EQ(renamedOverTheWire(host, token, "Lost").at("isError"), true);
    const std::pair<std::string, json::Value> reads[] = {
        {"overview", json::Value::object()},
        {"read_video", {{"video", "V1"}}},
        {"list_sounds", json::Value::object()},
        {"list_playbooks", json::Value::object()},
    };
    // Tools that change nothing have nothing to save, so an earlier failed save must not colour
    // their answers.
    for (const auto& [tool, arguments] : reads) {
        const auto result = calledOverTheWire(host, token, tool, arguments);
        EXPECT_EQ(result.at("isError"), false) << tool << ": " << answerOf(result).text;
    }
    // A change while the disk still refuses hears why.
    const auto again = renamedOverTheWire(host, token, "Again");
    EXPECT_EQ(again.at("isError"), true);
    EXPECT_TRUE(answerOf(again).text.starts_with("The change could not be saved: ")) << answerOf(again).text;
    // Once the package can be written, changes are answered as done again.
    std::filesystem::remove(harness.package);
    // Puts a folder back where the file stood. The next change then writes the project, and
    // succeeds without the host being started again.
    Files::makeFolders(harness.package);
    EXPECT_EQ(renamedOverTheWire(host, token, "Kept").at("isError"), false);
    EXPECT_NE(harness.packageFile("project.json").find("\"Kept\""), std::string::npos);
}

TEST_F(MCPHostCallsTest, PermissionsAreStoredOnEveryChange) {
    int told = 0;
    QObject::connect(&host, &MCPHost::permissionsChanged, [&] { ++told; });
    setPermission("set_cuts", MCPPermissions::Permission::ask);
    // Only entries that were changed are stored, not the whole table.
    EXPECT_EQ(json::parse(*preferences.jsonText("mcpPermissions")), json::parse(R"({"changed":{"set_cuts":"ask"}})"));
    EXPECT_EQ(told, 1);
    // Removes the stored text, so that its return shows that setting an equal table stores it
    // again, though the signal is not sent.
    preferences.remove("mcpPermissions");
    host.setPermissions(host.permissions());  // equal: stored again, nobody told
    EXPECT_TRUE(preferences.jsonText("mcpPermissions"));
    EXPECT_EQ(told, 1);

    // A second host on the same preferences, as after a restart. It is sent no calls, so it needs
    // no editor.
    MCPHost again(0, folder.path() / "token", clock, preferences, [] { return nullptr; });
    EXPECT_EQ(again.permissions(), host.permissions());
}

TEST_F(MCPHostCallsTest, StoredPermissionsThatDoNotDecodeReadAsFreshAndStay) {
    preferences.setJsonText("mcpPermissions", R"({"changed":{"set_cuts":"sometimes"}})");
    MCPHost again(0, folder.path() / "token", clock, preferences, [] { return nullptr; });
    EXPECT_EQ(again.permissions(), MCPPermissions());
    // The text that could not be read is left as it was: starting must not overwrite it with the
    // defaults.
    EXPECT_EQ(preferences.jsonText("mcpPermissions"), R"({"changed":{"set_cuts":"sometimes"}})");
}

TEST(MCPHostBrief, SumsUpArgumentsInOneLine) {
    // Combining accents, two bytes each, which join the letter before them: "e" and 1,500,000 of
    // them are 3,000,001 bytes but one character to a reader.
    const auto marks = [](std::size_t count) {
        std::string text;
        for (std::size_t i = 0; i < count; ++i) text += "\xCC\x81";  // U+0301
        return text;
    };
    // Forty characters is as much of an ordinary value as the brief shows: exactly forty stay
    // whole, and the forty-first turns into "…".
    const std::string forty(40, 't');
    // Three emoji held together by two joiners: 18 bytes that count as one. After 39 letters it is
    // the fortieth character and stays whole, and the "é" behind it is what gets cut.
    const std::string family = "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";  // one character
    // The video comes first, without its name and with a longer limit: 60 characters stay whole,
    // 3,000 are cut to 1,000. The rest follow in the order of their names, so look, at, on, none
    // come out as at, look, none, on. A list is given as its count, "3 cuts", and a nested object
    // by its name alone.
    const struct {
        json::Value arguments;
        std::string brief;
    } cases[] = {
        {{{"video", "V2"}, {"title", forty + "12345"}, {"cuts", json::Value::array({{}, {}, {}})}},
         "V2, 3 cuts, title " + forty + "…"},
        {{{"video", std::string(60, 'v')}}, std::string(60, 'v')},
        {{{"video", std::string(3'000, 'v')}}, std::string(1'000, 'v') + "…"},
        // A letter under a million and a half marks: the brief ends inside it.
        {{{"title", "e" + marks(1'500'000)}}, "title e" + marks(61) + "…"},
        {{{"note", forty}}, "note " + forty},
        {{{"note", forty + "x"}}, "note " + forty + "…"},
        {{{"note", std::string(39, 'e') + family + "é"}}, "note " + std::string(39, 'e') + family + "…"},
        {{{"look", {{"a", 1}}}, {"at", 2.5}, {"on", true}, {"none", nullptr}}, "at 2.5, look, none null, on true"},
        {json::Value::object(), ""},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.brief);
        EXPECT_EQ(MCPHost::brief(each.arguments), each.brief);
    }
}

}  // namespace
}  // namespace tarvi

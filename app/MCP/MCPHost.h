#pragma once

#include <QObject>
#include <QPointer>
#include <qcoro/qcorotask.h>

#include <nlohmann/json_fwd.hpp>

#include <coroutine>
#include <vector>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/Editor/Preferences.h"
#include "app/MCP/MCPAnswer.h"
#include "app/MCP/MCPFront.h"
#include "core/Format/Video.h"
#include "core/MCP/MCPCalls.h"
#include "core/MCP/MCPPermissions.h"
#include "core/MCP/MCPServer.h"
#include "platform/system/BootClock.h"
#include "platform/system/Clock.h"
#include "platform/system/Date.h"
#include "platform/system/Files.h"
#include "platform/system/Uuid.h"

namespace tarvi {

class Editor;

// Serves the open project to the owner's AI assistant: a small HTTP server on the loopback
// interface answers JSON-RPC requests, runs tool calls against the chosen project editor with the
// owner's permission, asks the owner when a tool needs approval, and keeps a log of the calls.
// Only a client holding the access token (a file only the user can read, renewed at every start)
// is served: connections are taken and read by the host's front (MCPFront) on a thread of its own,
// which hands the host only the token holder's whole requests. One host per process; main thread
// only, no locks.
class MCPHost final : public QObject {
    Q_OBJECT
public:
    // One finished tool call.
    struct Entry {
        Uuid id = Uuid::random();
        Date at;
        std::string tool;
        std::string asked;
        // The first three non-empty lines of the reply.
        std::string said;
        bool failed = false;
        // The undo step the call made: its name and its identity in the editor's history.
        std::optional<std::string> step;
        std::optional<std::uint64_t> made;
        QPointer<Editor> editor;
    };

    // The approval the owner is asked for.
    struct Question {
        Uuid id = Uuid::random();
        const MCPTool* tool = nullptr;
        std::string asked;
    };

    // The project editor calls act on, or nothing when no project window is open.
    using EditorChooser = std::function<Editor*()>;
    // Reads the clock that ten-minute allowances are timed on, in seconds.
    using AllowanceClock = std::function<double()>;

    static constexpr std::size_t logLimit = 300;
    // The longest a call waits for the projects of the launch to open.
    static constexpr double launchWait = 5;
    // The longest end() waits for its answers to go out.
    static constexpr double drainLimit = 0.5;

    // A host on the given port (0: one the system picks), keeping its access token in tokenFile,
    // its permissions in the preferences under "mcpPermissions". Its waits and timers run on
    // `clock`; an allowance "for ten minutes" is timed on `allowanceClock`, the boot-time clock,
    // so that it ends 600 s after it was given even when the machine slept meanwhile.
    MCPHost(std::uint16_t port, Path tokenFile, Clock& clock, Preferences& preferences, EditorChooser chooser,
            AllowanceClock allowanceClock = BootClock::now, QObject* parent = nullptr);
    ~MCPHost() override;

    // The process's host on the MCP port, made on first use.
    static MCPHost& shared();

    // Opens the listener unless one is open, then writes a fresh access token; on failure
    // `problem` says why and nothing listens.
    void start();
    // Closes the listener. Connections already accepted finish their exchange.
    void stop();
    // The application ends, its windows closed and their packages written: each call that changed
    // a project is answered now with its result (the event loop that would have gone on with it
    // has stopped), and every other call open with the closed text, as the bridge answers when
    // the host does not; their answers go out within drainLimit seconds. Nothing is taken or run
    // any more.
    void end();
    bool listening() const { return serverPort() != 0; }
    // The port listened on, 0 while off.
    std::uint16_t serverPort() const;

    const std::optional<std::string>& problem() const { return problem_; }
    const std::deque<Entry>& log() const { return log_; }
    const std::optional<Question>& question() const { return question_; }
    int busy() const { return busy_; }
    const MCPPermissions& permissions() const { return permissions_; }
    // Stores the table under "mcpPermissions"; observers hear of it only when it differs.
    void setPermissions(MCPPermissions permissions);

    // One tool call from start to log; every outcome is a tool result. A call that waits for the
    // owner ends unrun when `caller` (the connection it came on) goes away meanwhile.
    QCoro::Task<nlohmann::json> call(std::string name, nlohmann::json arguments, QPointer<QObject> caller = {});

    // While the projects of the launch are opening (true until told false), a call that finds no
    // project waits for them, at most launchWait seconds, instead of answering that none is open.
    void setLaunchOpening(bool opening);

    // The owner's answer to the question with that id; an answer to any other question is ignored.
    void reply(const Uuid& question, bool allowed, bool forTenMinutes);

    // The owner's undo of a logged call: its step and every later step of that window, newest
    // first; nothing when the window is gone or the step is no longer among its past steps.
    void undo(const Entry& entry);

    // The arguments in one line: "video" first, then by name; long texts cut to 40 characters.
    static std::string brief(const nlohmann::json& arguments);

signals:
    void logChanged();
    void questionChanged();
    void busyChanged();
    void problemChanged();
    void permissionsChanged();

private:
    // How a call that waited for the owner ended: only an allowed one runs.
    enum class Outcome {
        allowed,
        // The owner said no, a newer question replaced it, or its window closed.
        refused,
        // Its client went away.
        left,
        // Its client cancelled it.
        withdrawn,
    };
    // The owner's answer as the waiting call sees it: it may come before the call suspends.
    struct Decision {
        bool made = false;
        Outcome outcome = Outcome::refused;
        std::coroutine_handle<> waiting;
    };
    // The waiting side of the pending approval.
    struct Approval {
        Uuid question;
        std::shared_ptr<Decision> decision = std::make_shared<Decision>();
        std::vector<QMetaObject::Connection> watches;
        // The connection the call came on, when it came on one.
        const QObject* caller = nullptr;
    };
    class ApprovalWait;
    class LaunchWait;
    // A call waiting for the launch's projects, and its deadline.
    struct LaunchWaiter {
        std::coroutine_handle<> waiting;
        Clock::Timer deadline;
    };
    struct Reply {
        std::string text;
        bool failed = false;
    };
    // What a finished call acted on: the editor it ran on (none when it ran on none) and whether
    // it changed that editor's project, so that its answer waits for the package to hold the change.
    struct Acted {
        QPointer<Editor> editor;
        bool changed = false;
        // Its client cancelled it while it waited for the owner: no answer is due.
        bool withdrawn = false;
    };

    // Ends when the launch's projects have opened or launchWait has passed; at once when none
    // are opening.
    QCoro::Task<> waitForLaunch();
    // Resumes the call when it still waits for the launch.
    void endLaunchWait(std::coroutine_handle<> waiting);
    // A request being answered.
    struct Exchange;

    // Answers a request the front handed on; `exchange` names it there.
    QCoro::Task<> serve(std::uint64_t exchange, MCPRequest request);
    // The client of that request went away: a call of it waiting for the owner ends unrun.
    void gone(std::uint64_t exchange);
    // A client cancelled the request with that JSON-RPC id: the call waiting for the owner ends
    // unrun when it is that request. Requests carry no session, so any client's cancellation that
    // names the id ends it; a wrong match costs a refusal, never a write.
    void withdraw(const nlohmann::json& id);
    // call(), telling in `acted` (which outlives it) what the call acted on.
    QCoro::Task<nlohmann::json> perform(std::string name, nlohmann::json arguments, QPointer<QObject> caller,
                                        Acted& acted);
    // The status and body for the exchange's request.
    QCoro::Task<MCPAnswer> respond(std::shared_ptr<Exchange> exchange);
    // Tells the front to heed a close of the connection that `caller` stands for.
    void heedClose(const QObject* caller);
    void setProblem(std::optional<std::string> problem);
    void setBusy(int busy);
    void savePermissions();
    // The moment ten-minute allowances are measured against: the allowance clock, which neither
    // stands still while the machine sleeps nor goes back with the wall clock. Its origin is the
    // machine's start, which is safe as allowances are never stored.
    Date allowanceTime() const { return Date{allowanceClock_()}; }
    QCoro::Task<Outcome> ask(const MCPTool& tool, std::string asked, Editor& editor, QPointer<QObject> caller);
    // Ends the pending approval; its call goes on at once.
    void settle(Outcome outcome);
    // What the log and the answer say of a call that did not run for that outcome.
    static std::string unrun(Outcome outcome, const std::string& tool);
    // Runs an allowed call on the editor; may record the step it made in the entry.
    // Copies into the package or the library (set_sounds' library sounds, write_playbook's
    // assets) run on a worker; the call goes on once they are done, on the project as it is then.
    QCoro::Task<Reply> run(const MCPTool& tool, nlohmann::json arguments, QPointer<Editor> editor, Entry& entry);
    // The tool body of a call on a copy of the editor's project, the change committed as one step.
    Reply runBody(const MCPTool& tool, const nlohmann::json& arguments, Editor& editor, Entry& entry,
                  MCPCalls::Context context);
    // The tools answered here rather than by the tool bodies. Throws UserError.
    std::string library(const std::string& tool, const nlohmann::json& arguments, Editor& editor);
    std::string undoMyLast(Editor& editor);

    std::uint16_t port_;
    Path tokenFile_;
    Clock& clock_;
    Preferences& preferences_;
    EditorChooser chooser_;
    AllowanceClock allowanceClock_;

    std::deque<Entry> log_;
    std::optional<Question> question_;
    int busy_ = 0;
    std::optional<std::string> problem_;
    MCPPermissions permissions_;
    // The requests being answered, by the front's names for them.
    std::map<std::uint64_t, std::shared_ptr<Exchange>> exchanges_;
    // Set by end().
    bool ended_ = false;
    std::optional<Approval> answer_;
    bool launchOpening_ = false;
    std::list<LaunchWaiter> launchWaiters_;
    // The assistant's newest change that became an undo step, and where.
    struct Made {
        QPointer<Editor> editor;
        std::uint64_t step = 0;
    };
    std::optional<Made> last_;
    // Each video as the assistant last read or changed it.
    std::map<Uuid, Video> seen_;
    // Last, so that it stops before anything it hands requests to goes; made on the first start.
    std::unique_ptr<MCPFront> front_;
};

}  // namespace tarvi

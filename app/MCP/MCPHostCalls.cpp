#include <algorithm>

#include "app/Editor/Editor.h"
#include "app/Editor/UiPort.h"
#include "app/MCP/MCPHost.h"
#include "platform/json/Json.h"

namespace tarvi {

namespace {

// The first three non-empty lines of a reply, joined by line feeds.
std::string firstLines(const std::string& reply) {
    std::string said;
    int kept = 0;
    for (std::size_t start = 0; kept < 3 && start < reply.size();) {
        const auto end = std::min(reply.find('\n', start), reply.size());
        if (end > start) {
            if (kept++ > 0) said += '\n';
            said.append(reply, start, end - start);
        }
        start = end + 1;
    }
    return said;
}

}  // namespace

std::string MCPHost::unrun(Outcome outcome, const std::string& tool) {
    switch (outcome) {
    case Outcome::left: return "The assistant left before the owner answered " + tool + ".";
    case Outcome::withdrawn: return "The assistant withdrew " + tool + ".";
    case Outcome::allowed:
    case Outcome::refused: break;
    }
    return "The owner said no to " + tool + ".";
}

// Suspends a call until settle() gives the owner's answer, unless it came already.
class MCPHost::ApprovalWait {
public:
    explicit ApprovalWait(std::shared_ptr<Decision> decision) : decision_(std::move(decision)) {}
    bool await_ready() const noexcept { return decision_->made; }
    void await_suspend(std::coroutine_handle<> waiting) noexcept { decision_->waiting = waiting; }
    Outcome await_resume() const noexcept { return decision_->outcome; }

private:
    std::shared_ptr<Decision> decision_;
};

QCoro::Task<json::Value> MCPHost::call(std::string name, json::Value arguments, QPointer<QObject> caller) {
    Acted acted;
    json::Value result = co_await perform(std::move(name), std::move(arguments), std::move(caller), acted);
    co_return result;
}

QCoro::Task<json::Value> MCPHost::perform(std::string name, json::Value arguments, QPointer<QObject> caller,
                                          Acted& acted) {
    // One exit only: GCC 12 destroys locals wrongly on an early co_return from a frame with more.
    json::Value result;
    // A call whose tool runs on a worker may end after the host has gone.
    const QPointer<MCPHost> self(this);
    const MCPTool* tool = MCPTool::named(name);
    // A client that goes while the call waits for the project to open is gone before a question
    // could watch for it: the owner is then asked nothing.
    const bool fromAClient = !caller.isNull();
    // Right after the start the project asked for may still be opening.
    if (tool != nullptr && chooser_ && chooser_() == nullptr) co_await waitForLaunch();
    const QPointer<Editor> editor = tool != nullptr && chooser_ ? chooser_() : nullptr;
    acted.editor = editor;
    if (tool == nullptr) {
        result = MCPServer::text("Tarvi has no tool called " + name + ".", true);
    } else if (!editor) {
        result = MCPServer::text("No project is open in Tarvi. Ask the owner to open one.", true);
    } else {
        Entry entry{.at = Date::now(), .tool = name, .asked = brief(arguments), .editor = editor};
        setBusy(busy_ + 1);
        const auto decision = permissions_.decide(*tool, allowanceTime());
        Outcome outcome = decision == MCPPermissions::Decision::run ? Outcome::allowed : Outcome::refused;
        // Not inside a condition: GCC 12 evaluates a co_await there even when it should not.
        if (decision == MCPPermissions::Decision::ask && fromAClient && !caller)
            outcome = Outcome::left;
        else if (decision == MCPPermissions::Decision::ask)
            outcome = co_await ask(*tool, entry.asked, *editor, caller);
        acted.withdrawn = outcome == Outcome::withdrawn;
        Reply reply{unrun(outcome, name), true};
        if (decision == MCPPermissions::Decision::refuse) {
            reply.text = "The owner has turned " + name + " off in Tarvi's Settings ▸ MCP.";
        } else if (outcome == Outcome::allowed && editor) {  // an editor closed while the owner was asked leaves nothing to run on
            const std::uint64_t savesBefore = editor->savesAsked();
            reply = co_await run(*tool, std::move(arguments), editor, entry);
            acted.changed = editor && editor->savesAsked() != savesBefore;
        }
        if (self) {
            entry.failed = reply.failed;
            entry.said = firstLines(reply.text);
            log_.push_back(std::move(entry));
            while (log_.size() > logLimit) log_.pop_front();
            emit logChanged();
            setBusy(busy_ - 1);
        }
        result = MCPServer::text(reply.text, reply.failed);
    }
    co_return result;
}

QCoro::Task<MCPHost::Outcome> MCPHost::ask(const MCPTool& tool, std::string asked, Editor& editor,
                                           QPointer<QObject> caller) {
    if (answer_) settle(Outcome::refused);
    question_ = Question{.tool = &tool, .asked = std::move(asked)};
    answer_.emplace().question = question_->id;
    answer_->caller = caller.data();
    const auto decision = answer_->decision;
    // A call that can no longer be answered, or has no editor left to act on, ends at once.
    const auto end = [this, id = question_->id](Outcome outcome) {
        if (question_ && question_->id == id) settle(outcome);
    };
    if (caller) {
        answer_->watches.push_back(connect(caller, &QObject::destroyed, this, [end] { end(Outcome::left); }));
        // The owner may take long to answer: a client that gives up meanwhile is not to be answered
        // by a change it was told had failed.
        heedClose(caller.data());
    }
    answer_->watches.push_back(connect(&editor, &QObject::destroyed, this, [end] { end(Outcome::refused); }));
    emit questionChanged();
    if (editor.inspectorTab() != InspectorTab::mcp) editor.setInspectorTab(InspectorTab::mcp);
    editor.ui().requestAttention();
    // The views told above may have answered already.
    co_return co_await ApprovalWait(decision);
}

void MCPHost::reply(const Uuid& question, bool allowed, bool forTenMinutes) {
    if (!question_ || question_->id != question) return;
    if (allowed && forTenMinutes) {
        auto permissions = permissions_;
        permissions.allowForTenMinutes(*question_->tool, allowanceTime());
        setPermissions(std::move(permissions));
    }
    settle(allowed ? Outcome::allowed : Outcome::refused);
}

void MCPHost::settle(Outcome outcome) {
    if (question_) {
        question_.reset();
        emit questionChanged();
    }
    if (!answer_) return;
    const Approval approval = std::move(*answer_);
    answer_.reset();
    for (const auto& watch : approval.watches) disconnect(watch);
    auto& decision = *approval.decision;
    decision.made = true;
    decision.outcome = outcome;
    if (decision.waiting) decision.waiting.resume();
}

}  // namespace tarvi

#include "app/MCP/MCPHost.h"

#include <QCoro/QCoroFuture>
#include <QCoreApplication>

#include <utility>

#include "app/Editor/Editor.h"
#include "app/Editor/QtClock.h"
#include "app/MCP/EditorWindow.h"
#include "app/Editor/Handback.h"
#include "core/MCP/MCPToken.h"
#include "platform/json/Json.h"
#include "platform/system/LargeBlocks.h"

namespace tarvi {

namespace {

constexpr std::string_view permissionsKey = "mcpPermissions";

// The stored table; a fresh one when nothing is stored or it does not decode (the stored data is
// left as it is).
MCPPermissions storedPermissions(const Preferences& preferences) {
    if (const auto stored = preferences.jsonText(permissionsKey)) {
        try {
            return MCPPermissions::decoded(*stored);
        } catch (const json::DecodeError&) {
        }
    }
    return MCPPermissions();
}

std::optional<json::Value> jsonObject(const Bytes& body) {
    try {
        auto value = json::parse(body);
        if (value.is_object()) return value;
    } catch (const json::DecodeError&) {
    }
    return std::nullopt;
}

struct ToolCall {
    std::string name;
    json::Value arguments;
    json::Value id;
};

// A "tools/call" that expects an answer (its id is present and not null); nothing for any other
// message, which the protocol layer answers.
std::optional<ToolCall> toolCall(const json::Value& message) {
    const auto method = message.find("method");
    const auto id = message.find("id");
    if (method == message.end() || *method != "tools/call" || id == message.end() || id->is_null())
        return std::nullopt;
    const auto params = message.find("params");
    const bool hasParams = params != message.end() && params->is_object();
    ToolCall call{.arguments = json::Value::object(), .id = *id};
    if (!hasParams) return call;
    if (const auto name = params->find("name"); name != params->end() && name->is_string()) call.name = *name;
    if (const auto arguments = params->find("arguments"); arguments != params->end() && arguments->is_object())
        call.arguments = *arguments;
    return call;
}

// The id of the request a "notifications/cancelled" names; nothing for any other message.
std::optional<json::Value> cancelledRequest(const json::Value& message) {
    const auto method = message.find("method");
    const auto params = message.find("params");
    if (method == message.end() || *method != "notifications/cancelled" || params == message.end() ||
        !params->is_object())
        return std::nullopt;
    const auto id = params->find("requestId");
    if (id == params->end() || id->is_null()) return std::nullopt;
    return *id;
}

// What a call is answered when the package could not hold what it did: the change is in the open
// project, and the next save writes it when it can, but nothing the assistant was told may rest
// on it yet.
std::string notSaved(const std::string& why) {
    return "The change could not be saved: " + why + " It stays in the open project and is saved with the next change.";
}

// "200 OK" with the answer to the request as compact JSON; "202 Accepted" when it cannot be
// written.
MCPAnswer answered(const json::Value& answer, const Bytes& request) {
    try {
        return MCPAnswer::ok(MCPServer::idAsSent(
            json::dump(answer, json::Style::compact),
            std::string_view(reinterpret_cast<const char*>(request.data()), request.size())));
    } catch (const json::EncodeError&) {
        return MCPAnswer::accepted();
    }
}

// Why the write that a finished future stands for failed; nothing when it succeeded.
std::optional<std::string> failureOf(const QFuture<void>& saved) {
    try {
        QFuture<void>(saved).waitForFinished();
    } catch (const std::exception& failure) {
        return failure.what();
    }
    return std::nullopt;
}

}  // namespace

struct MCPHost::Exchange {
    // Stands for the connection: goes when the client does.
    std::unique_ptr<QObject> caller = std::make_unique<QObject>();
    MCPRequest request;
    // Once its tool call has run: the result and the request's id, and the package holding what
    // the call changed, which the answer waits for (finished at once when it changed nothing).
    json::Value result;
    json::Value id;
    std::optional<QFuture<void>> saved;

    // The answer to a call that has run, once its change is saved: the result, or that the
    // change could not be saved.
    MCPAnswer toolAnswer() const {
        const auto unsaved = failureOf(*saved);
        return answered(MCPServer::result(unsaved ? MCPServer::text(notSaved(*unsaved), true) : result, id),
                        request.body);
    }
};

MCPHost::MCPHost(std::uint16_t port, Path tokenFile, Clock& clock, Preferences& preferences, EditorChooser chooser,
                 AllowanceClock allowanceClock, QObject* parent)
    : QObject(parent),
      port_(port),
      tokenFile_(std::move(tokenFile)),
      clock_(clock),
      preferences_(preferences),
      chooser_(std::move(chooser)),
      allowanceClock_(std::move(allowanceClock)),
      permissions_(storedPermissions(preferences)) {}

MCPHost::~MCPHost() {
    end();
    // A call still waiting for the owner ends refused rather than never, and one waiting for the
    // launch's projects goes on without them; neither is answered.
    if (answer_) settle(Outcome::refused);
    setLaunchOpening(false);
}

MCPHost& MCPHost::shared() {
    // Owned by the application, so it goes before the event loop's objects do.
    static auto* host = new MCPHost(MCPServer::port, MCPToken::file(), QtClock::shared(), Preferences::shared(),
                                    frontEditor, BootClock::now, QCoreApplication::instance());
    return *host;
}

void MCPHost::start() {
    if (listening()) return;
    if (!front_) {
        const QPointer<MCPHost> self(this);
        front_ = std::make_unique<MCPFront>(MCPFront::Events{
            .received =
                [self](std::uint64_t exchange, MCPRequest request) {
                    Handback::post(self, [exchange, request = std::move(request)](MCPHost& host) mutable {
                        host.serve(exchange, std::move(request));
                    });
                },
            .gone = [self](std::uint64_t exchange) {
                Handback::post(self, [exchange](MCPHost& host) { host.gone(exchange); });
            },
            // The trim touches nothing of the host's, and the front's thread is as good as any.
            .burstOver = giveBackFreeMemory,
        });
    }
    // The token is written only once the port is ours, so that a second editor leaves the first
    // one's token alone, and before the port takes a connection, so that no client reads the
    // token of an earlier run.
    std::string fresh;
    std::optional<std::string> why;
    try {
        fresh = MCPToken::fresh();
        why = front_->listen(port_, fresh, [&] { MCPToken::write(tokenFile_, fresh); });
    } catch (const UserError& error) {
        setProblem(std::string("The access token for Claude could not be saved: ") + error.what());
        return;
    }
    if (why) {
        setProblem("Port " + std::to_string(port_) + " could not be opened. " + *why);
        return;
    }
    setProblem(std::nullopt);
}

void MCPHost::stop() {
    if (front_) front_->stopListening();
}

std::uint16_t MCPHost::serverPort() const { return front_ ? front_->port() : 0; }

void MCPHost::end() {
    if (ended_) return;
    ended_ = true;
    if (!front_) return;
    // Every request still open is a tool call; a client talking straight to the host has no
    // bridge to tell it the host is not answering, so the host tells it.
    for (const auto& [exchange, open] : exchanges_) {
        const auto answer = open->saved && open->saved->isFinished()
                                ? open->toolAnswer()
                                : answered(MCPServer::result(MCPServer::text(MCPServer::closed, true), open->id),
                                           open->request.body);
        front_->answer(exchange, answer.bytes());
    }
    // Returns once the door has carried out the answers too.
    front_->stopListening();
    // The process closes the connections when it ends, whatever is still unsent on them.
    front_->drain(drainLimit);
}

QCoro::Task<> MCPHost::serve(std::uint64_t exchange, MCPRequest request) {
    // A call may go on after the host has gone, in a test whose event loop runs on.
    const QPointer<MCPHost> self(this);
    MCPAnswer answer;
    if (!ended_) {
        const auto open = std::make_shared<Exchange>();
        open->request = std::move(request);
        exchanges_[exchange] = open;
        answer = co_await respond(open);
        if (self) exchanges_.erase(exchange);
    }
    // After the end, what was not answered then gets no answer.
    if (self && front_ && ended_) front_->drop(exchange);
    else if (self && front_) front_->answer(exchange, answer.bytes());
}

void MCPHost::gone(std::uint64_t exchange) {
    const auto found = exchanges_.find(exchange);
    if (found == exchanges_.end()) return;
    // Taken out before it goes: its going refuses a call waiting for the owner, which then ends at
    // once, forgetting the exchange.
    const auto caller = std::move(found->second->caller);
}

void MCPHost::withdraw(const json::Value& id) {
    if (!answer_ || !answer_->caller) return;
    for (const auto& [exchange, open] : exchanges_)
        if (open->caller.get() == answer_->caller && open->id == id) {
            settle(Outcome::withdrawn);
            return;
        }
}

void MCPHost::heedClose(const QObject* caller) {
    if (!front_) return;
    for (const auto& [exchange, open] : exchanges_)
        if (open->caller.get() == caller) front_->heedClose(exchange);
}

void MCPHost::setProblem(std::optional<std::string> problem) {
    if (problem == problem_) return;
    problem_ = std::move(problem);
    emit problemChanged();
}

void MCPHost::setBusy(int busy) {
    if (busy == busy_) return;
    busy_ = busy;
    emit busyChanged();
}

void MCPHost::setPermissions(MCPPermissions permissions) {
    const bool same = permissions == permissions_;
    permissions_ = std::move(permissions);
    savePermissions();
    if (!same) emit permissionsChanged();
}

void MCPHost::savePermissions() { preferences_.setJsonText(permissionsKey, permissions_.encoded()); }

QCoro::Task<MCPAnswer> MCPHost::respond(std::shared_ptr<Exchange> exchange) {
    // One exit only, with every local declared up front: GCC 12 mishandles the destruction of
    // locals and temporaries around early co_returns and conditional co_await operands.
    MCPAnswer answer = MCPAnswer::accepted();
    const MCPRequest& request = exchange->request;
    std::optional<json::Value> message;
    Acted acted;
    // The front has refused every request without the token.
    if (request.method != "POST") {
        answer = MCPAnswer::methodNotAllowed();
    } else if (message = jsonObject(request.body); !message) {
        answer = MCPAnswer::badRequest();
    } else if (auto call = toolCall(*message)) {
        exchange->id = call->id;
        exchange->result =
            co_await perform(std::move(call->name), std::move(call->arguments), exchange->caller.get(), acted);
        // A cancelled request is answered by no JSON-RPC message: it stays "202 Accepted".
        if (!acted.withdrawn) {
            // A change is told only once the package holds it, so that whatever the assistant was
            // told is done outlives a killed editor; the writer's thread does the waiting. The
            // editor is the one the call ran on, known only once it ran: a call at start-up waits
            // for the project to open. A call that changed nothing answers as it is, whatever an
            // earlier write met.
            exchange->saved = acted.changed && acted.editor ? acted.editor->saved() : QtFuture::makeReadyFuture();
            try {
                co_await *exchange->saved;
            } catch (const std::exception&) {
                // The write failed: the answer reads why from the future.
            }
            answer = exchange->toolAnswer();
        }
    } else if (const auto cancelled = cancelledRequest(*message)) {
        withdraw(*cancelled);
    } else if (const auto reply = MCPServer::reply(*message, TARVI_VERSION)) {
        answer = answered(*reply, request.body);
    }
    co_return answer;
}

}  // namespace tarvi

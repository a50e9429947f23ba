#include "app/MCP/MCPHost.h"

#include <QCoro/QCoroFuture>
#include <QCoreApplication>
#include <QHostAddress>
#include <QTcpSocket>

#include <utility>

#include "app/Editor/Editor.h"
#include "app/Editor/QtClock.h"
#include "app/Editor/Workers.h"
#include "app/MCP/EditorWindow.h"
#include "app/MCP/MCPConnection.h"
#include "core/MCP/MCPToken.h"
#include "platform/json/Json.h"
#include "platform/system/LargeBlocks.h"

namespace tarvi {

namespace {

constexpr std::string_view permissionsKey = "mcpPermissions";
// How long accepting waits, when no descriptor could be freed, before it tries again.
constexpr double descriptorWait = 0.25;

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

// What a call is answered when the package could not hold what it did: the change is in the open
// project, and the next save writes it when it can, but nothing the assistant was told may rest
// on it yet.
std::string notSaved(const std::string& why) {
    return "The change could not be saved: " + why + " It stays in the open project and is saved with the next change.";
}

// "200 OK" with the answer as compact JSON; "202 Accepted" when it cannot be written.
MCPAnswer answered(const json::Value& answer) {
    try {
        return MCPAnswer::ok(json::dump(answer, json::Style::compact));
    } catch (const json::EncodeError&) {
        return MCPAnswer::accepted();
    }
}

}  // namespace

MCPHost::MCPHost(std::uint16_t port, Path tokenFile, Clock& clock, Preferences& preferences, EditorChooser chooser,
                 QObject* parent)
    : QObject(parent),
      port_(port),
      tokenFile_(std::move(tokenFile)),
      clock_(clock),
      preferences_(preferences),
      chooser_(std::move(chooser)),
      permissions_(storedPermissions(preferences)),
      // Nothing waits for it: the trim touches no object of the host.
      memory_(clock, [] { static_cast<void>(Workers::run(giveBackFreeMemory)); }) {}

MCPHost::~MCPHost() {
    // A call still waiting for the owner ends refused rather than never, and one waiting for the
    // launch's projects goes on without them.
    if (answer_) settle(false);
    setLaunchOpening(false);
}

MCPHost& MCPHost::shared() {
    // Owned by the application, so it goes before the event loop's objects do.
    static auto* host = new MCPHost(MCPServer::port, MCPToken::file(), QtClock::shared(), Preferences::shared(),
                                    frontEditor, QCoreApplication::instance());
    return *host;
}

void MCPHost::start() {
    if (server_) return;
    auto server = std::make_unique<QTcpServer>();
    // Qt's short default queue overflows in a flood of connections, and the system then drops the
    // token holder's along with the rest; in a long one each waits its turn to be accepted.
    server->setListenBacklogSize(acceptQueue);
    if (!server->listen(QHostAddress(QHostAddress::LocalHost), port_)) {
        listenFailed(server->errorString());
        return;
    }
    try {
        token_ = MCPToken::writeFresh(tokenFile_);
    } catch (const UserError& error) {
        setProblem(std::string("The access token for Claude could not be saved: ") + error.what());
        return;
    }
    connect(server.get(), &QTcpServer::newConnection, this, &MCPHost::acceptNextTurn);
    connect(server.get(), &QTcpServer::acceptError, this, [this](QAbstractSocket::SocketError error) {
        if (error == QAbstractSocket::SocketResourceError)
            outOfDescriptors();
        else
            listenFailed(server_->errorString());
    });
    server_ = std::move(server);
    setProblem(std::nullopt);
}

void MCPHost::stop() {
    resume_.cancel();
    server_.reset();
}

std::uint16_t MCPHost::serverPort() const { return server_ ? server_->serverPort() : 0; }

void MCPHost::listenFailed(const QString& why) {
    // The server may be the one whose signal is running: let it go once the signal returns.
    if (server_) server_.release()->deleteLater();
    setProblem("Port " + std::to_string(port_) + " could not be opened. " + why.toStdString());
}

void MCPHost::acceptNextTurn() {
    if (std::exchange(acceptDue_, true)) return;
    QMetaObject::invokeMethod(this, &MCPHost::accept, Qt::QueuedConnection);
}

void MCPHost::accept() {
    acceptDue_ = false;
    while (auto* socket = server_ ? server_->nextPendingConnection() : nullptr) {
        auto* connection = new MCPConnection(socket, clock_, this);
        connect(connection, &MCPConnection::received, this, [this, connection](const MCPRequest& request) {
            answerOn(connection, request);
        });
        // Its descriptor comes free once it is gone.
        connect(connection, &QObject::destroyed, this, [this] {
            if (resume_.pending()) resumeAccepting();
        });
        incoming_.add(connection);
        memory_.noteConnection();
    }
}

void MCPHost::outOfDescriptors() {
    if (!server_) return;
    server_->pauseAccepting();
    if (incoming_.closeQuietest()) {
        resumeAccepting();
        return;
    }
    resume_ = clock_.after(descriptorWait, [this] { resumeAccepting(); });
}

void MCPHost::resumeAccepting() {
    resume_.cancel();
    if (server_) server_->resumeAccepting();
}

QCoro::Task<> MCPHost::answerOn(QPointer<MCPConnection> connection, MCPRequest request) {
    const auto answer = co_await respond(std::move(request), connection.get());
    if (connection) connection->answer(answer.bytes());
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

QCoro::Task<MCPAnswer> MCPHost::respond(MCPRequest request, QPointer<QObject> caller) {
    // One exit only, with every local declared up front: GCC 12 mishandles the destruction of
    // locals and temporaries around early co_returns and conditional co_await operands.
    MCPAnswer answer = MCPAnswer::accepted();
    std::optional<json::Value> message;
    Acted acted;
    json::Value result;
    QFuture<void> saved;
    std::optional<std::string> unsaved;
    if (!MCPServer::allowed(request.headers, token_)) {
        answer = MCPAnswer::forbidden();
    } else if (request.method != "POST") {
        answer = MCPAnswer::methodNotAllowed();
    } else if (message = jsonObject(request.body); !message) {
        answer = MCPAnswer::badRequest();
    } else if (auto call = toolCall(*message)) {
        result = co_await perform(std::move(call->name), std::move(call->arguments), caller, acted);
        // A change is told only once the package holds it, so that whatever the assistant was
        // told is done outlives a killed editor; the writer's thread does the waiting. The editor
        // is the one the call ran on, known only once it ran: a call at start-up waits for the
        // project to open. A call that changed nothing answers as it is, whatever an earlier
        // write met.
        saved = acted.changed && acted.editor ? acted.editor->saved() : QtFuture::makeReadyFuture();
        try {
            co_await saved;
        } catch (const std::exception& failure) {
            // The write failed: the future carries why.
            unsaved = failure.what();
        }
        answer = answered(
            MCPServer::result(unsaved ? MCPServer::text(notSaved(*unsaved), true) : result, call->id));
    } else if (const auto reply = MCPServer::reply(*message, TARVI_VERSION)) {
        answer = answered(*reply);
    }
    co_return answer;
}

}  // namespace tarvi

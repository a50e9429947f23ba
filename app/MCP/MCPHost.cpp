#include "app/MCP/MCPHost.h"

#include <QHostAddress>
#include <QTcpSocket>

#include "app/Editor/QtClock.h"
#include "app/MCP/MCPConnection.h"
#include "app/MCP/EditorWindow.h"
#include "core/MCP/MCPToken.h"
#include "platform/json/Json.h"

namespace tarvi {

namespace {

constexpr std::string_view permissionsKey = "mcpPermissions";

// The stored table; a fresh one when nothing is stored or it does not decode (the stored data is
// left as it is).
MCPPermissions storedPermissions(const Defaults& defaults) {
    if (const auto stored = defaults.jsonText(permissionsKey)) {
        try {
            return MCPPermissions::decoded(*stored);
        } catch (const json::DecodeError&) {
        }
    }
    return MCPPermissions();
}

std::string compact(const json::Value& value) { return json::dump(value, json::Style::compact); }

}  // namespace

MCPHost::MCPHost(std::uint16_t port, Path tokenFile, Clock& clock, Defaults& defaults, EditorChooser chooser,
                 QObject* parent)
    : QObject(parent),
      port_(port),
      tokenFile_(std::move(tokenFile)),
      clock_(clock),
      defaults_(defaults),
      chooser_(std::move(chooser)),
      permissions_(storedPermissions(defaults)) {}

MCPHost::~MCPHost() {
    // A call still waiting for the owner ends refused rather than never.
    if (answer_) settle(false);
}

MCPHost& MCPHost::shared() {
    static auto* host =
        new MCPHost(MCPServer::port, MCPToken::file(), QtClock::shared(), Defaults::shared(), frontEditor);
    return *host;
}

void MCPHost::start() {
    if (server_) return;
    auto server = std::make_unique<QTcpServer>();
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
    connect(server.get(), &QTcpServer::newConnection, this, &MCPHost::accept);
    connect(server.get(), &QTcpServer::acceptError, this, [this] { listenFailed(server_->errorString()); });
    server_ = std::move(server);
    setProblem(std::nullopt);
}

void MCPHost::stop() { server_.reset(); }

std::uint16_t MCPHost::serverPort() const { return server_ ? server_->serverPort() : 0; }

void MCPHost::listenFailed(const QString& why) {
    // The server may be the one whose signal is running: let it go once the signal returns.
    if (server_) server_.release()->deleteLater();
    setProblem("Port " + std::to_string(port_) + " could not be opened. " + why.toStdString());
}

void MCPHost::accept() {
    while (auto* socket = server_ ? server_->nextPendingConnection() : nullptr) {
        auto* connection = new MCPConnection(socket, clock_, this);
        connect(connection, &MCPConnection::received, this, [this, connection](const MCPRequest& request) {
            answerOn(connection, request);
        });
    }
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

void MCPHost::savePermissions() { defaults_.setJsonText(permissionsKey, permissions_.encoded()); }

QCoro::Task<MCPAnswer> MCPHost::respond(MCPRequest request, QPointer<QObject> caller) {
    if (!MCPServer::allowed(request.headers, token_)) co_return MCPAnswer::forbidden();
    if (request.method != "POST") co_return MCPAnswer::methodNotAllowed();
    json::Value message;
    try {
        message = json::parse(request.body);
    } catch (const json::DecodeError&) {
        co_return MCPAnswer::badRequest();
    }
    if (!message.is_object()) co_return MCPAnswer::badRequest();

    const auto params = message.find("params");
    const json::Value noParams = json::Value::object();
    const json::Value& given = params != message.end() && params->is_object() ? *params : noParams;
    const auto method = message.find("method");
    const auto id = message.find("id");
    try {
        if (method != message.end() && *method == "tools/call" && id != message.end() && !id->is_null()) {
            const auto name = given.find("name");
            const auto arguments = given.find("arguments");
            auto result = co_await call(name != given.end() && name->is_string() ? name->get<std::string>() : "",
                                        arguments != given.end() && arguments->is_object() ? *arguments
                                                                                            : json::Value::object(),
                                        caller);
            co_return MCPAnswer::ok(compact(MCPServer::result(result, *id)));
        }
        if (const auto reply = MCPServer::reply(message, TARVI_VERSION)) co_return MCPAnswer::ok(compact(*reply));
    } catch (const json::EncodeError&) {
    }
    co_return MCPAnswer::accepted();
}

}  // namespace tarvi

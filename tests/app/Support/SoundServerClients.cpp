/*
 * Asks the sound server about its clients and playback streams by running pactl and pacmd as child
 * processes. One helper runs a program and hands back its output, a second parses pactl's JSON on
 * top of it, and the public functions match up or search the lists. Waiting turns the Qt event
 * loop, so the calling test's own work goes on. A failure at any step comes back as no value or as
 * false.
 */
#include "app/Support/SoundServerClients.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <algorithm>
#include <functional>
#include <map>

#include "app/Support/WaitFor.h"

namespace tarvi {

namespace {

// What `program` (pactl, pacmd) writes for `arguments`, when it ends well.
std::optional<QByteArray> ask(const QString& program, const QStringList& arguments,
                              const std::function<void()>& meanwhile = [] {}) {
    QProcess process;
    process.start(program, arguments);
    // `meanwhile` runs before each look at the process, so at least once, and again about every 20
    // ms or sooner. A program still running after ten seconds is given up, and QProcess kills it
    // when it is destroyed.
    if (!waitFor([&] {
            meanwhile();
            return process.state() == QProcess::NotRunning;
        }, 10000))
        return std::nullopt;
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) return std::nullopt;
    return process.readAllStandardOutput();
}

// What pactl lists of `what`, as JSON.
std::optional<QJsonArray> listed(const QString& what, const std::function<void()>& meanwhile = [] {}) {
    const std::optional<QByteArray> written =
        ask(QStringLiteral("pactl"), {QStringLiteral("--format=json"), QStringLiteral("list"), what}, meanwhile);
    if (!written) return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(*written);
    if (!document.isArray()) return std::nullopt;
    return document.array();
}

}  // namespace

std::optional<std::vector<std::vector<std::string>>> soundServerClients(const std::string& application) {
    const std::optional<QJsonArray> clients = listed(QStringLiteral("clients"));
    const std::optional<QJsonArray> streams = listed(QStringLiteral("sink-inputs"));
    if (!clients || !streams) return std::nullopt;
    // Keyed by the client's index as text, because a stream names its client with a string while
    // the client's own index is a number.
    std::map<QString, std::vector<std::string>> named;
    for (const QJsonValue& client : *clients) {
        const QJsonObject properties = client[QStringLiteral("properties")].toObject();
        if (properties[QStringLiteral("application.name")].toString().toStdString() == application)
            named[QString::number(client[QStringLiteral("index")].toInt())];
    }
    for (const QJsonValue& stream : *streams) {
        const auto client = named.find(stream[QStringLiteral("client")].toString());
        // A stream of some other application.
        if (client == named.end()) continue;
        client->second.push_back(
            stream[QStringLiteral("properties")][QStringLiteral("media.name")].toString().toStdString());
    }
    std::vector<std::vector<std::string>> result;
    // The clients come in the order of their indexes as text, so 10 stands before 9. A client
    // without streams is kept, as an empty list.
    for (auto& [index, names] : named) {
        std::sort(names.begin(), names.end());
        result.push_back(std::move(names));
    }
    return result;
}

bool killSoundServerStream(const std::string& name, const std::function<void()>& meanwhile) {
    const std::optional<QJsonArray> streams = listed(QStringLiteral("sink-inputs"), meanwhile);
    if (!streams) return false;
    for (const QJsonValue& stream : *streams) {
        // Only the first stream of that name is ended; later ones of the same name play on.
        if (stream[QStringLiteral("properties")][QStringLiteral("media.name")].toString().toStdString() != name)
            continue;
        const QString index = QString::number(stream[QStringLiteral("index")].toInt());
        // pactl has no command for it.
        return ask(QStringLiteral("pacmd"), {QStringLiteral("kill-sink-input"), index}, meanwhile).has_value();
    }
    return false;
}

}  // namespace tarvi

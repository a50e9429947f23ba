#include "app/Support/SoundServerClients.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <algorithm>
#include <map>

#include "app/Support/WaitFor.h"

namespace tarvi {

namespace {

// What pactl lists of `what`, as JSON.
std::optional<QJsonArray> listed(const QString& what) {
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"), {QStringLiteral("--format=json"), QStringLiteral("list"), what});
    if (!waitFor([&] { return pactl.state() == QProcess::NotRunning; }, 10000)) return std::nullopt;
    if (pactl.exitStatus() != QProcess::NormalExit || pactl.exitCode() != 0) return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(pactl.readAllStandardOutput());
    if (!document.isArray()) return std::nullopt;
    return document.array();
}

}  // namespace

std::optional<std::vector<std::vector<std::string>>> soundServerClients(const std::string& application) {
    const std::optional<QJsonArray> clients = listed(QStringLiteral("clients"));
    const std::optional<QJsonArray> streams = listed(QStringLiteral("sink-inputs"));
    if (!clients || !streams) return std::nullopt;
    std::map<QString, std::vector<std::string>> named;
    for (const QJsonValue& client : *clients) {
        const QJsonObject properties = client[QStringLiteral("properties")].toObject();
        if (properties[QStringLiteral("application.name")].toString().toStdString() == application)
            named[QString::number(client[QStringLiteral("index")].toInt())];
    }
    for (const QJsonValue& stream : *streams) {
        const auto client = named.find(stream[QStringLiteral("client")].toString());
        if (client == named.end()) continue;
        client->second.push_back(
            stream[QStringLiteral("properties")][QStringLiteral("media.name")].toString().toStdString());
    }
    std::vector<std::vector<std::string>> result;
    for (auto& [index, names] : named) {
        std::sort(names.begin(), names.end());
        result.push_back(std::move(names));
    }
    return result;
}

}  // namespace tarvi

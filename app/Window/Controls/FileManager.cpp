#include "app/Window/Controls/FileManager.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QUrl>

namespace tarvi::FileManager {

void show(const Path& item) {
    auto message = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
                                                  QStringLiteral("/org/freedesktop/FileManager1"),
                                                  QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    message << QStringList{QUrl::fromLocalFile(QString::fromStdString(item.string())).toString()} << QString();
    QDBusConnection::sessionBus().asyncCall(message);
}

}  // namespace tarvi::FileManager

/*
 * Asks the file manager over D-Bus and falls back to opening the folder on two paths: at once when
 * there is no session bus, or later, from the event loop, when the reply is an error. `failed` may
 * therefore run before show() returns, long after it, or not at all, so what it captures must live
 * that long.
 */
#include "app/Window/Controls/FileManager.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QUrl>

namespace tarvi::FileManager {

namespace {

QUrl urlOf(const Path& item) { return QUrl::fromLocalFile(QString::fromStdString(item.string())); }

// The folder that holds the item, opened by whatever the desktop opens folders with.
void openFolder(const Path& item, const std::function<void()>& failed) {
    // An empty `failed` is allowed: the failure then passes silently.
    if (!QDesktopServices::openUrl(urlOf(item.parent_path())) && failed) failed();
}

}  // namespace

void show(const Path& item, std::function<void()> failed) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        openFolder(item, failed);
        return;
    }
    auto message = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
                                                  QStringLiteral("/org/freedesktop/FileManager1"),
                                                  QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    // ShowItems takes a list of URIs and a startup id, so even one item goes as a list.
    message << QStringList{urlOf(item).toString()} << QString();
    // The watcher lives until the bus answers (an error too, when nothing owns the name).
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(message), QCoreApplication::instance());
    // The item and the callback are held by the lambda, since show() has returned by the time the
    // answer comes.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [item, failed = std::move(failed)](QDBusPendingCallWatcher* answered) {
                         // Deleted later because the watcher is still emitting this signal, and
                         // its result is read just below.
                         answered->deleteLater();
                         if (answered->isError()) openFolder(item, failed);
                     });
}

QString failure(const QString& name) {
    return QStringLiteral("“%1” could not be shown in Files: no file manager answered.").arg(name);
}

}  // namespace tarvi::FileManager

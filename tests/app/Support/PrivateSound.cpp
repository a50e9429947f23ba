#include "app/Support/PrivateSound.h"

#include <QProcess>

#include <cstdlib>

#include "app/Support/WaitFor.h"

namespace tarvi {

void PrivateSound::SetUp() {
    if (std::getenv("TARVI_PRIVATE_SOUND") == nullptr) GTEST_SKIP() << "needs tests/support/private-sound";
}

bool soundServer(const QString& what, const std::function<void()>& meanwhile) {
    const char* script = std::getenv("TARVI_PRIVATE_SOUND_SERVER");
    if (script == nullptr) return false;
    QProcess server;
    server.start(script, {what});
    const bool ended = waitFor([&] {
        meanwhile();
        return server.state() == QProcess::NotRunning;
    }, 30000);
    return ended && server.exitStatus() == QProcess::NormalExit && server.exitCode() == 0;
}

bool sinkSleeps() {
    QProcess pactl;
    pactl.start("pactl", {"list", "short", "sinks"});
    pactl.waitForFinished();
    // The null sink, which the server plays on unless told otherwise; the pipe sink beside it
    // sleeps whenever nothing plays on it.
    for (const QByteArray& line : pactl.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() > 1 && fields[1] == "null") return line.contains("SUSPENDED");
    }
    return false;
}

}  // namespace tarvi

#include "app/Support/PrivateSound.h"

#include <QProcess>
#include <QStringList>

#include <cstdlib>

#include "app/Support/WaitFor.h"

namespace tarvi {

void PrivateSound::SetUp() {
    if (std::getenv("TARVI_PRIVATE_SOUND") == nullptr) GTEST_SKIP() << "needs tests/support/private-sound";
}

namespace {

// Runs `program` with `arguments`, doing `meanwhile` as it waits; whether it ended well.
bool ranWhile(const QString& program, const QStringList& arguments, const std::function<void()>& meanwhile) {
    QProcess process;
    process.start(program, arguments);
    const bool ended = waitFor([&] {
        meanwhile();
        return process.state() == QProcess::NotRunning;
    }, 30000);
    return ended && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

}  // namespace

bool soundServer(const QString& what, const std::function<void()>& meanwhile) {
    const char* script = std::getenv("TARVI_PRIVATE_SOUND_SERVER");
    return script != nullptr && ranWhile(script, {what}, meanwhile);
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

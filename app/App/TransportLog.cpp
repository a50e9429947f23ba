/*
 * Appends the state of each editor's transport to a file that an environment variable names. Each
 * time the controller shows a window, all open documents are gone through and a Writer is attached
 * to each editor that has none. From then on the Writer is driven by the signals of the editor and
 * its two players.
 */
#include "app/App/TransportLog.h"

#include <cstdlib>
#include <fstream>
#include <string>

#include <QObject>

#include "app/Editor/Editor.h"
#include "app/Window/ProjectController.h"
#include "platform/text/NumberText.h"

namespace tarvi::TransportLog {

namespace {

constexpr const char* kVariable = "TARVI_TEST_TRANSPORT_LOG";
const QString kWriterName = QStringLiteral("TransportLog");

// Writes one editor's transport line when it changes; lives as long as the editor.
class Writer : public QObject {
public:
    Writer(Editor& editor, const std::string& file) : QObject(&editor), editor_(editor), out_(file, std::ios::app) {
        // The name marks the editor as followed: followIfAsked looks for it among the editor's
        // direct children.
        setObjectName(kWriterName);
        connect(&editor, &Editor::focusChanged, this, &Writer::write);
        for (Playback* player : {&editor.playback(), &editor.source()}) {
            connect(player, &Playback::rateChanged, this, &Writer::write);
            connect(player, &Playback::timeChanged, this, &Writer::write);
        }
        // Gives the starting state, before any signal has come.
        write();
    }

private:
    void write() {
        Playback& transport = editor_.transport();
        const std::string line = std::string(editor_.focus() == Viewer::source ? "source" : "video") +
                                 NumberText::formatted(" rate %.1f", transport.rate()) +
                                 NumberText::formatted(" time %.1f", transport.time());
        // Times are compared as written, so a move from 1.01 to 1.04 adds no line.
        if (line == last_) return;
        last_ = line;
        // std::endl flushes, so a reader outside sees the line at once.
        out_ << line << std::endl;
    }

    Editor& editor_;
    std::ofstream out_;
    std::string last_;
};

}  // namespace

void followIfAsked(ProjectController& controller) {
    const char* file = std::getenv(kVariable);
    if (file == nullptr || *file == '\0') return;
    QObject::connect(&controller, &ProjectController::windowShown, &controller, [&controller, path = std::string(file)] {
        for (ProjectDocument* document : controller.documents())
            if (!document->editor().findChild<QObject*>(kWriterName, Qt::FindDirectChildrenOnly))
                new Writer(document->editor(), path);
    });
}

}  // namespace tarvi::TransportLog

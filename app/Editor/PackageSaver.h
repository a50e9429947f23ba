#pragma once

#include <mutex>
#include <optional>

#include <QObject>
#include <QString>

#include "core/Format/Project.h"
#include "core/History/History.h"
#include "platform/system/BackgroundWriter.h"
#include "platform/system/Files.h"

namespace tarvi {

// Writes a project package off the main thread: the project, against the project last written
// so that only changed files are written again, and the undo history. Each save replaces any value
// still waiting, so a burst of edits writes only the newest project; writes happen one at a time,
// in the order asked. The document's save closure and the editor's history write go through here.
//
// save(), saveHistory() and flush() on the main thread; the writer thread does the rest.
class PackageSaver : public QObject {
    Q_OBJECT

public:
    // `written`: the project as the package holds it now.
    PackageSaver(Path package, Project written, QObject* parent = nullptr);
    // Finishes the writes asked for.
    ~PackageSaver() override;

    const Path& package() const { return package_; }

    void save(Project project);
    void saveHistory(History history);
    // Blocks until every save asked for so far is written (the document closing).
    void flush();

signals:
    // A write failed with this message; sent from the writer thread (connect queued).
    void failed(const QString& message);

private:
    void writePending();

    const Path package_;
    Project written_;  // writer thread only

    std::mutex pendingLock_;
    std::optional<Project> project_;
    std::optional<History> history_;
    BackgroundWriter writer_;  // last: stops before the fields it writes from
};

}  // namespace tarvi

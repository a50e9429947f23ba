#pragma once

#include <cstdint>
#include <list>
#include <mutex>
#include <optional>

#include <QFuture>
#include <QObject>
#include <QPromise>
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
// save(), saveHistory(), written() and flush() on the main thread; the writer thread does the rest.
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
    // Finishes once every project saved so far has been written and renamed into place, or its
    // write has failed (see `failed`); finished already when no project waits to be written.
    QFuture<void> written();

signals:
    // A write failed with this message; sent from the writer thread (connect queued).
    void failed(const QString& message);

private:
    void writePending();
    // Counts the saves up to `saves` written and finishes the futures waiting for them.
    void finishWaiters(std::uint64_t saves);

    const Path package_;
    Project written_;  // writer thread only

    // A written() future and the number of saves it waits for.
    struct Waiter {
        std::uint64_t saves = 0;
        QPromise<void> promise;
    };

    std::mutex pendingLock_;  // guards the fields down to writer_
    std::optional<Project> project_;
    std::optional<History> history_;
    // Saves asked for, and how many of them have been written (a later one replaces any still waiting).
    std::uint64_t saves_ = 0;
    std::uint64_t savesWritten_ = 0;
    std::list<Waiter> waiters_;  // a list: a promise is never moved
    BackgroundWriter writer_;  // last: stops before the fields it writes from
};

}  // namespace tarvi

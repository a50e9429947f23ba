#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <mutex>
#include <optional>
#include <string>

#include <QFuture>
#include <QObject>
#include <QPromise>
#include <QString>

#include "core/Format/Project.h"
#include "core/History/History.h"
#include "platform/system/BackgroundWriter.h"
#include "platform/system/Files.h"

namespace tarvi {

// How a package's files are written; each throws what the file system refused. Tests put in
// writers that fail.
struct PackageWriting {
    // The project, against the one last written (files equal to its own are not written again).
    std::function<void(const Project& project, const Path& package, const Project& previous)> project;
    std::function<void(const History& history, const Path& package)> history;

    // The package's own writers.
    static PackageWriting toDisk();
};

// Writes a project package off the main thread: the project, against the project last written
// so that only changed files are written again, and the undo history. Each save replaces any value
// still waiting, so a burst of edits writes only the newest project; the project's writes happen
// one at a time, in the order asked, and so do the history's, on a thread of their own: a save
// that a caller waits for is never held up by a long history being written (the two write
// different files, and each leaves the other's temporary file alone). The document's save closure and the editor's history write go through here.
// A failed write leaves the package as it was; the next save writes everything that differs from
// what the package holds.
//
// save(), saveHistory(), written(), unsaved(), toldUnsaved() and flush() on the main thread; the
// writer threads do the rest.
class PackageSaver : public QObject {
    Q_OBJECT

public:
    // Why the package does not hold what was asked of it: the message of the write that failed.
    using Unsaved = std::optional<std::string>;

    // `written`: the project as the package holds it now.
    PackageSaver(Path package, Project written, PackageWriting writing = PackageWriting::toDisk(),
                 QObject* parent = nullptr);
    // Finishes the writes asked for.
    ~PackageSaver() override;

    const Path& package() const { return package_; }

    void save(Project project);
    void saveHistory(History history);
    // Blocks until every save asked for so far is written (the document closing).
    void flush();
    // Finishes once every project saved so far has been written and renamed into place, or with
    // a UserError of the failure's message once its write has failed; finished already when no
    // project waits to be written (with the failure, when the last write failed).
    QFuture<void> written();
    // Why the package lacks the project or the history last written to it, when that write failed.
    Unsaved unsaved();
    // The person knows already that the package cannot be written: until a write succeeds, a
    // failure is not told again.
    void toldUnsaved();

signals:
    // A write failed with this message, the first to fail since one succeeded: a failure that
    // goes on is told once. Sent from the writer thread (connect queued).
    void failed(const QString& message);

private:
    void writePendingProject();
    void writePendingHistory();
    // Counts the saves up to `saves` written (or failed) and finishes the futures waiting for them.
    void finishWaiters(std::uint64_t saves, const Unsaved& outcome);
    // Keeps the outcome of a write in `kept` and tells a failure that is news.
    void settle(Unsaved& kept, Unsaved outcome);

    const Path package_;
    const PackageWriting writing_;
    Project written_;  // writer thread only

    // A written() future and the number of saves it waits for.
    struct Waiter {
        std::uint64_t saves = 0;
        QPromise<void> promise;
    };

    std::mutex pendingLock_;  // guards the fields down to writer_
    std::optional<Project> project_;
    std::optional<History> history_;
    // Saves asked for, and how many of them have been written or failed (a later one replaces any
    // still waiting).
    std::uint64_t saves_ = 0;
    std::uint64_t savesWritten_ = 0;
    std::list<Waiter> waiters_;  // a list: a promise is never moved
    // Why the last write of the project, and of the history, failed.
    Unsaved projectUnsaved_;
    Unsaved historyUnsaved_;
    // Whether the person has been told of a failure since the last time the package held everything.
    bool told_ = false;
    // Last: they stop before the fields they write from.
    BackgroundWriter writer_;
    BackgroundWriter historyWriter_;
};

}  // namespace tarvi

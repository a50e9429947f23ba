/*
 * Passes the newest project and history to two background writers through one-value slots guarded
 * by a single lock. A save fills its slot and wakes the writer, which empties the slot under the
 * lock but writes with the lock released, so saving need not wait for the disk. Saves of the
 * project are counted, and written() ties its future to the count at that moment; a finished write
 * completes the futures up to the count it took.
 */
#include "app/Editor/PackageSaver.h"

#include <exception>
#include <utility>

#include "core/Format/ProjectPackage.h"
#include "core/History/PackageHistory.h"
#include "platform/system/UserError.h"

namespace tarvi {

namespace {

// The write's failure, or nothing when it succeeded.
template <class Write>
PackageSaver::Unsaved attempt(Write&& write) {
    try {
        write();
        return std::nullopt;
    } catch (const std::exception& error) {
        return error.what();
    }
}

}  // namespace

PackageWriting PackageWriting::toDisk() {
    return {
        .project = [](const Project& project, const Path& package,
                      const Project& previous) { ProjectPackage::write(project, package, &previous); },
        .history = [](const History& history, const Path& package) { ProjectPackage::writeHistory(history, package); },
    };
}

PackageSaver::PackageSaver(Path package, Project written, PackageWriting writing, QObject* parent)
    : QObject(parent),
      package_(std::move(package)),
      writing_(std::move(writing)),
      written_(std::move(written)),
      writer_([this] { writePendingProject(); }),
      historyWriter_([this] { writePendingHistory(); }) {}

PackageSaver::~PackageSaver() = default;

void PackageSaver::save(Project project) {
    {
        std::lock_guard lock(pendingLock_);
        project_ = std::move(project);
        ++saves_;
    }
    writer_.wake();
}

void PackageSaver::saveHistory(History history) {
    {
        std::lock_guard lock(pendingLock_);
        history_ = std::move(history);
    }
    historyWriter_.wake();
}

void PackageSaver::flush() {
    writer_.flush();
    historyWriter_.flush();
}

QFuture<void> PackageSaver::written() {
    std::lock_guard lock(pendingLock_);
    // Equal counts mean no project is waiting or being written, so the kept outcome is final for
    // every save so far.
    if (savesWritten_ == saves_) {
        if (!projectUnsaved_) return QtFuture::makeReadyFuture();
        // The last write already failed: a waiter arriving after it hears the same failure.
        QPromise<void> failed;
        failed.start();
        failed.setException(std::make_exception_ptr(UserError(*projectUnsaved_)));
        failed.finish();
        return failed.future();
    }
    auto& waiter = waiters_.emplace_back();
    waiter.saves = saves_;
    waiter.promise.start();
    return waiter.promise.future();
}

PackageSaver::Unsaved PackageSaver::unsaved() {
    std::lock_guard lock(pendingLock_);
    return projectUnsaved_ ? projectUnsaved_ : historyUnsaved_;
}

void PackageSaver::toldUnsaved() {
    std::lock_guard lock(pendingLock_);
    told_ = true;
}

void PackageSaver::writePendingProject() {
    std::optional<Project> project;
    std::uint64_t saves = 0;
    {
        std::lock_guard lock(pendingLock_);
        project.swap(project_);
        // Read under the same lock as the swap, so the count belongs to the project taken. After
        // three quick saves the writer may take only the third, with saves = 3, and that one write
        // answers the waiters for 1, 2 and 3.
        saves = saves_;
    }
    // An earlier run may have taken the newest project before this wake was served.
    if (!project) return;
    Unsaved outcome = attempt([&] { writing_.project(*project, package_, written_); });
    // Only what reached the disk is the base of the next write.
    if (!outcome) written_ = std::move(*project);
    // Told before the waiters finish, so that each finds the package as it now stands.
    settle(projectUnsaved_, outcome);
    finishWaiters(saves, outcome);
}

void PackageSaver::writePendingHistory() {
    std::optional<History> history;
    {
        std::lock_guard lock(pendingLock_);
        history.swap(history_);
    }
    if (history) settle(historyUnsaved_, attempt([&] { writing_.history(*history, package_); }));
}

void PackageSaver::finishWaiters(std::uint64_t saves, const Unsaved& outcome) {
    std::lock_guard lock(pendingLock_);
    savesWritten_ = saves;
    std::erase_if(waiters_, [&](Waiter& waiter) {
        // This future waits for a save made while the write was running; a later write finishes
        // it.
        if (waiter.saves > saves) return false;
        if (outcome) waiter.promise.setException(std::make_exception_ptr(UserError(*outcome)));
        waiter.promise.finish();
        return true;
    });
}

void PackageSaver::settle(Unsaved& kept, Unsaved outcome) {
    bool news = false;
    {
        std::lock_guard lock(pendingLock_);
        kept = outcome;
        if (outcome) {
            // Reading and setting the flag in one step under the lock lets only one writer report
            // when both fail together.
            news = !std::exchange(told_, true);
        } else if (!projectUnsaved_ && !historyUnsaved_) {
            // One file's success does not reset the flag while the other's last write still stands
            // failed.
            told_ = false;
        }
    }
    // Emitted after the lock is released, since a directly connected slot calling unsaved() would
    // otherwise lock the same mutex twice.
    if (news) emit failed(QString::fromStdString(*outcome));
}

}  // namespace tarvi

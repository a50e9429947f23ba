#include "app/Editor/PackageSaver.h"

#include "core/Format/ProjectPackage.h"
#include "core/History/PackageHistory.h"

namespace tarvi {

PackageSaver::PackageSaver(Path package, Project written, QObject* parent)
    : QObject(parent), package_(std::move(package)), written_(std::move(written)), writer_([this] { writePending(); }) {}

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
    writer_.wake();
}

void PackageSaver::flush() { writer_.flush(); }

QFuture<void> PackageSaver::written() {
    std::lock_guard lock(pendingLock_);
    if (savesWritten_ == saves_) return QtFuture::makeReadyFuture();
    auto& waiter = waiters_.emplace_back();
    waiter.saves = saves_;
    waiter.promise.start();
    return waiter.promise.future();
}

void PackageSaver::writePending() {
    std::optional<Project> project;
    std::optional<History> history;
    std::uint64_t saves = 0;
    {
        std::lock_guard lock(pendingLock_);
        project.swap(project_);
        history.swap(history_);
        saves = saves_;
    }
    try {
        if (project) {
            ProjectPackage::write(*project, package_, &written_);
            written_ = std::move(*project);
        }
    } catch (const std::exception& error) {
        emit failed(QString::fromUtf8(error.what()));
    }
    if (project) finishWaiters(saves);
    // A failed history write is not reported: the next change writes it again.
    try {
        if (history) ProjectPackage::writeHistory(*history, package_);
    } catch (const std::exception&) {
    }
}

void PackageSaver::finishWaiters(std::uint64_t saves) {
    std::lock_guard lock(pendingLock_);
    savesWritten_ = saves;
    std::erase_if(waiters_, [saves](Waiter& waiter) {
        if (waiter.saves > saves) return false;
        waiter.promise.finish();
        return true;
    });
}

}  // namespace tarvi

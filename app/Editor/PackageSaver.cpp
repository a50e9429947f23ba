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

void PackageSaver::writePending() {
    std::optional<Project> project;
    std::optional<History> history;
    {
        std::lock_guard lock(pendingLock_);
        project.swap(project_);
        history.swap(history_);
    }
    try {
        if (project) {
            ProjectPackage::write(*project, package_, &written_);
            written_ = std::move(*project);
        }
    } catch (const std::exception& error) {
        emit failed(QString::fromUtf8(error.what()));
    }
    // A failed history write is not reported: the next change writes it again.
    try {
        if (history) ProjectPackage::writeHistory(*history, package_);
    } catch (const std::exception&) {
    }
}

}  // namespace tarvi

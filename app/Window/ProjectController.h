#pragma once

#include <functional>
#include <vector>

#include <QObject>
#include <QPointer>

#include <QCoro/QCoroTask>

#include "app/Window/ProjectDocument.h"

namespace tarvi {

// The application's documents: one per open project package, in the order they were opened. It
// opens packages (read on a worker, one document per package path: opening an open package brings
// its window forward), creates new ones, keeps the recent list, and closes documents. Main thread
// only.
class ProjectController : public QObject {
    Q_OBJECT
public:
    static constexpr int kRecentLimit = 10;

    explicit ProjectController(DocumentServices services, QObject* parent = nullptr);
    ~ProjectController() override;

    const std::vector<ProjectDocument*>& documents() const { return documents_; }
    // The open document of that package, or null.
    ProjectDocument* document(const Path& package) const;

    // Opens the package and shows its window; the document, or the package's error thrown.
    QCoro::Task<ProjectDocument*> open(Path package);
    // open(), telling the person of a failure; null then, and nothingOpen() when nothing is open.
    QCoro::Task<ProjectDocument*> openReporting(Path package);
    // Makes a fresh package at the path, replacing what is there (trashed, its window closed
    // first), and opens it; a failure is told.
    QCoro::Task<> create(Path package);
    // Copies the document's package beside it and opens the copy; a failure is told.
    QCoro::Task<> duplicate(ProjectDocument& document);

    // Asks for a new name, then renames the package in its folder: the document closes (its
    // history written, as any close), the folder is renamed, and the package opens again at its
    // new path in the same window frame. A failure reopens it where it was and is told.
    QCoro::Task<> rename(ProjectDocument& document);
    // Asks for a folder, then moves the package there as rename() does, by copying it whole and
    // then removing the old one.
    QCoro::Task<> moveTo(ProjectDocument& document);

    // The New Project panel, then create().
    void newDocument();
    // The Open panel, then openReporting().
    void openDocument();

    // Closes one document; false when the person kept it open.
    bool close(ProjectDocument& document);
    // Closes every document as the application ends, asking nothing: what could not be saved is
    // let go.
    void closeAll();

    // The recently opened packages, newest first, as stored (existing or not).
    std::vector<Path> recents() const;
    // Forgets the recently opened packages.
    void clearRecents();

    // Whether a project's window is closed only to open again in its place (a package replaced,
    // renamed or moved): the application goes on running while no window shows.
    bool reopening() const { return reopening_ > 0; }

    // How failures are told; by default a message box.
    std::function<void(const QString&)> presentError;

signals:
    // An open ended with no document open.
    void nothingOpen();
    // A project window was shown.
    void windowShown();
    // A document was closed.
    void documentClosed();

private:
    // Marks the time from closing a document to opening its successor as reopening().
    class Reopening {
    public:
        explicit Reopening(ProjectController& controller);
        ~Reopening();
        Reopening(const Reopening&) = delete;
        Reopening& operator=(const Reopening&) = delete;

    private:
        QPointer<ProjectController> controller_;
    };

    using Relocation = void (*)(const Path& package, const Path& place);
    // Closes the document, relocates its package on a worker and opens it at the place it ends
    // up in, in the window frame it had.
    QCoro::Task<> relocate(ProjectDocument& document, Path place, Relocation how);
    bool close(ProjectDocument& document, ProjectDocument::Closing closing);
    void remember(const Path& package);
    void forget(const Path& package);
    ProjectDocument* adopt(Path package, ProjectDocument::Read read);

    DocumentServices services_;
    std::vector<ProjectDocument*> documents_;  // children of this controller
    int reopening_ = 0;
};

}  // namespace tarvi

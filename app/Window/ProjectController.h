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

    // The New Project panel, then create().
    void newDocument();
    // The Open panel, then openReporting().
    void openDocument();

    // Closes one document; false when the person kept it open.
    bool close(ProjectDocument& document);
    // Closes every document (quitting); false when one stays open.
    bool closeAll();

    // The recently opened packages, newest first, as stored (existing or not).
    std::vector<Path> recents() const;
    // Forgets the recently opened packages.
    void clearRecents();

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
    void remember(const Path& package);
    ProjectDocument* adopt(Path package, ProjectDocument::Read read);

    DocumentServices services_;
    std::vector<ProjectDocument*> documents_;  // children of this controller
};

}  // namespace tarvi

/*
 * Keeps the list of open project documents and carries out what happens to whole packages:
 * creating, opening, duplicating, renaming, moving and closing them. File work runs through
 * onWorker(), whose errors come back as text and are shown through presentError. Creating,
 * duplicating and relocating all end in openReporting(), which wraps open(), and open() is where a
 * document joins documents_ and the recent list. The coroutines hold a QPointer to the controller
 * or document across each co_await, since either may be gone when they resume, and must check it
 * before touching members.
 */
#include "app/Window/ProjectController.h"

#include <algorithm>
#include <variant>

#include <QStandardPaths>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorosignal.h>

#include "app/Editor/Editor.h"
#include "app/Editor/Preferences.h"
#include "app/Editor/StoredPaths.h"
#include "app/Editor/UiPort.h"
#include "app/Editor/Workers.h"
#include "app/Window/Controls/Alert.h"
#include "app/Window/Controls/PackageDialog.h"
#include "app/Window/Controls/Trash.h"
#include "app/Window/ProjectWindowController.h"
#include "core/Format/ProjectPackage.h"
#include "platform/system/UserError.h"

namespace tarvi {

namespace {

constexpr std::string_view kRecentKey = "recentProjects";
constexpr std::string_view kNewFolderKey = "newProjectFolder";

// The path as compared between documents: absolute, with "." and ".." and links resolved as far
// as the path exists.
Path samePath(const Path& package) {
    std::error_code error;
    Path resolved = std::filesystem::weakly_canonical(std::filesystem::absolute(package), error);
    // When the links cannot be resolved, the path is only tidied as text, so a comparison still
    // has something to work with.
    return error ? std::filesystem::absolute(package).lexically_normal() : resolved;
}

// A blocking job's result or its error's text, so that errors cross the worker boundary as values.
template <typename Value>
using Outcome = std::variant<Value, QString>;

// Runs the job on a worker and catches its std::exception there. The caller tells failure from
// success by asking the variant for a QString, so Value must be another type than QString.
template <typename Value, typename Job>
QFuture<Outcome<Value>> onWorker(Job job) {
    return Workers::run([job = std::move(job)]() -> Outcome<Value> {
        try {
            return job();
        } catch (const std::exception& error) {
            return QString::fromUtf8(error.what());
        }
    });
}

// Brings the window of a package already open to the front, with the keys, once the events in
// hand are handled: the dialog the package was chosen in hands the keys back to the window it
// stood over as it goes, and the window asked for must come after that.
void bringForward(ProjectDocument& document) {
    QMetaObject::invokeMethod(
        &document, [held = QPointer(&document)] { if (held) held->show(); }, Qt::QueuedConnection);
}

}  // namespace

// Sets presentError to a warning alert with no parent window.
ProjectController::ProjectController(DocumentServices services, QObject* parent)
    : QObject(parent), services_(std::move(services)) {
    presentError = [](const QString& message) { Alert::tell(QMessageBox::Warning, message, {}, nullptr); };
}

ProjectController::~ProjectController() = default;

// Both sides are resolved with samePath(), so a package reached through a link or a relative path
// still finds its open document. Each lookup asks the file system once per open document.
ProjectDocument* ProjectController::document(const Path& package) const {
    const Path wanted = samePath(package);
    for (ProjectDocument* each : documents_)
        if (samePath(each->package()) == wanted) return each;
    return nullptr;
}

// Returns the document already open for the package, or reads the package on a worker and adopts
// the result. A failed read is thrown as a UserError for the awaiting caller; nullptr means the
// controller went away meanwhile.
QCoro::Task<ProjectDocument*> ProjectController::open(Path package) {
    package = samePath(package);
    // Checked before reading, so that an open package is not read a second time.
    if (ProjectDocument* open = document(package)) {
        bringForward(*open);
        co_return open;
    }
    QPointer self(this);
    auto reading = onWorker<ProjectDocument::Read>([package] { return ProjectDocument::read(package); });
    auto read = co_await reading;
    if (!self) co_return nullptr;
    if (auto* error = std::get_if<QString>(&read)) throw UserError(error->toStdString());
    // Another open of the same package may have finished while this one read.
    if (ProjectDocument* open = document(package)) {
        bringForward(*open);
        co_return open;
    }
    ProjectDocument* made = adopt(package, std::move(std::get<ProjectDocument::Read>(read)));
    made->show();
    remember(package);
    emit windowShown();
    co_return made;
}

// The controller becomes the document's parent and so deletes it at the latest with itself;
// documents_ holds plain pointers, which close() takes out before the document is deleted.
ProjectDocument* ProjectController::adopt(Path package, ProjectDocument::Read read) {
    auto* made = new ProjectDocument(std::move(package), std::move(read), services_, this);
    documents_.push_back(made);
    connect(made, &ProjectDocument::closeRequested, this, [this, document = QPointer(made)] {
        if (document) close(*document);
    });
    return made;
}

// Opens a package and shows a failure instead of throwing it, for callers that have nobody to
// catch it. The message is kept until after the check on self, because presentError is a member.
// nothingOpen follows whenever no document is left, whatever the outcome.
QCoro::Task<ProjectDocument*> ProjectController::openReporting(Path package) {
    QPointer self(this);
    ProjectDocument* opened = nullptr;
    QString failure;
    try {
        opened = co_await open(std::move(package));
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    if (!self) co_return nullptr;
    if (!failure.isEmpty()) presentError(failure);
    if (documents_.empty()) emit nothingOpen();
    co_return opened;
}

// A count rather than a flag, as several coroutines may be closing and reopening at once. Living
// in the coroutine's frame, the guard counts down again on every way out, early returns and
// exceptions included.
ProjectController::Reopening::Reopening(ProjectController& controller) : controller_(&controller) {
    ++controller.reopening_;
}

ProjectController::Reopening::~Reopening() {
    if (controller_) --controller_->reopening_;
}

QCoro::Task<> ProjectController::create(Path package) {
    package = samePath(package);
    const Reopening replacing(*this);
    // The open document has to close before its package is replaced; if it refuses, nothing on
    // disk has been touched.
    if (ProjectDocument* open = document(package); open && !close(*open)) co_return;
    QPointer self(this);
    auto making = onWorker<bool>([package] {
        // An existing package goes to the trash first, and if that throws, no new one is created.
        if (Files::exists(package)) Trash::move(package);
        ProjectPackage::create(package);
        return true;
    });
    auto made = co_await making;
    if (!self) co_return;
    if (auto* error = std::get_if<QString>(&made)) {
        presentError(*error);
        if (documents_.empty()) emit nothingOpen();
        co_return;
    }
    co_await openReporting(package);
}

// Copies the package on a worker and opens the copy, leaving the original document open. The path
// is taken before the wait, so the document is not needed afterwards.
QCoro::Task<> ProjectController::duplicate(ProjectDocument& document) {
    QPointer self(this);
    const Path package = document.package();
    auto copying = onWorker<Path>([package] { return ProjectDocument::duplicate(package); });
    auto copy = co_await copying;
    if (!self) co_return;
    if (auto* error = std::get_if<QString>(&copy)) {
        presentError(*error);
        co_return;
    }
    co_await openReporting(std::get<Path>(copy));
}

// Asks for a name and hands the new path to relocate(). A cancelled question, a blank name or the
// unchanged title ends it without a message.
QCoro::Task<> ProjectController::rename(ProjectDocument& document) {
    QPointer held(&document);
    UiPort::TextRequest request{.title = QStringLiteral("Rename"),
                                .message = QStringLiteral("The project’s new name:"),
                                .initial = document.title(),
                                .placeholder = document.title(),
                                .action = QStringLiteral("Rename")};
    auto asking = document.editor().ui().askText(std::move(request));
    const std::optional<QString> typed = co_await asking;
    if (!held || !typed) co_return;
    const QString name = typed->trimmed();
    if (name.isEmpty() || name == held->title()) co_return;
    // A slash would make the name a path into another folder, and the two dot names stand for
    // folders.
    if (name.contains(u'/') || name == QLatin1String(".") || name == QLatin1String("..")) {
        presentError(QStringLiteral("“%1” cannot be a project’s name.").arg(name));
        co_return;
    }
    const Path package = held->package();
    // The extension is appended, not replaced, so a name such as “Cut 1.2” keeps its “.2”. The
    // folder stays the same.
    const Path renamed = package.parent_path() / (name.toStdString() + "." + std::string(ProjectPackage::fileExtension));
    co_await relocate(*held, renamed, &ProjectDocument::rename);
}

// Asks for a folder and hands the package's place in it to relocate(), with the file name
// unchanged.
QCoro::Task<> ProjectController::moveTo(ProjectDocument& document) {
    QPointer held(&document);
    UiPort::OpenRequest request{.title = QStringLiteral("Move To"), .folders = true,
                                .folder = document.package().parent_path()};
    auto asking = document.editor().ui().openPanel(std::move(request));
    const std::vector<Path> chosen = co_await asking;
    if (!held || chosen.empty()) co_return;
    const Path folder = samePath(chosen.front());
    const Path package = samePath(held->package());
    // Both paths are resolved, so choosing the current folder through a link also counts as no
    // move.
    if (folder == package.parent_path()) co_return;
    // Never into a project: the package would end up inside its own copy or another package.
    for (Path inside = folder; !inside.empty() && inside != inside.parent_path(); inside = inside.parent_path())
        if (inside == package || inside.extension() == "." + std::string(ProjectPackage::fileExtension)) {
            presentError(QStringLiteral("“%1” cannot be moved into a project.").arg(held->title()));
            co_return;
        }
    const Path moved = folder / package.filename();
    co_await relocate(*held, moved, &ProjectDocument::move);
}

// Closes the document, renames or moves its package on a worker, then opens it again. If the close
// is refused, the package stays where it is.
QCoro::Task<> ProjectController::relocate(ProjectDocument& document, Path place, Relocation how) {
    // Copied now, since the document is deleted during the wait below.
    const Path package = document.package();
    const Reopening relocating(*this);
    // A successful close only schedules the deletion, so the document can still be flushed,
    // provided that happens before the first co_await.
    if (!close(document)) co_return;
    // Every save the close asked for is on disk before the folder goes anywhere.
    document.flush();
    QPointer self(this);
    auto moving = onWorker<bool>([package, place, how] {
        // Throws on failure, which onWorker() turns into the text checked below.
        how(package, place);
        return true;
    });
    const auto moved = co_await moving;
    if (!self) co_return;
    const QString* failure = std::get_if<QString>(&moved);
    if (!failure) {
        forget(package);
        // The frame the close kept goes with the package.
        ProjectWindowController::moveFrame(services_.preferences, QString::fromStdString(package.string()),
                                           QString::fromStdString(samePath(place).string()));
    }
    // After a failure the package is opened again at its old place, and the reason is shown last,
    // once that window is back.
    co_await openReporting(failure ? package : place);
    if (!self) co_return;
    if (failure) presentError(*failure);
}

// Lets the user choose a place for a new package, starting in the folder used last or, without
// one, in the Movies folder. The chosen folder is remembered even if creating the package then
// fails.
void ProjectController::newDocument() {
    auto* panel = new PackageDialog(PackageDialog::Purpose::create, QStringLiteral("New Project"));
    panel->setAttribute(Qt::WA_DeleteOnClose);
    const auto stored = services_.preferences.string(kNewFolderKey);
    const QString movies = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
    panel->setDirectory(stored ? QString::fromStdString(*stored) : movies);
    panel->selectFile(QStringLiteral("Untitled"));
    // Replacing an existing package was agreed to in the panel.
    connect(panel, &QDialog::accepted, this, [this, panel] {
        const Path package = panel->chosen().toStdString();
        services_.preferences.set(kNewFolderKey, package.parent_path().string());
        // The task is not awaited: it starts at once and runs on by itself, and create() reports a
        // failure of its worker job.
        create(package);
    });
    panel->open();
}

// Goes through openReporting(), because no caller waits here to catch what open() throws.
void ProjectController::openDocument() {
    auto* panel = new PackageDialog(PackageDialog::Purpose::open, QStringLiteral("Open"));
    panel->setAttribute(Qt::WA_DeleteOnClose);
    connect(panel, &QDialog::accepted, this, [this, panel] { openReporting(panel->chosen().toStdString()); });
    panel->open();
}

bool ProjectController::close(ProjectDocument& document) { return close(document, ProjectDocument::Closing::asking); }

// A refusal returns false with the document still listed and no signal sent.
bool ProjectController::close(ProjectDocument& document, ProjectDocument::Closing closing) {
    if (!document.close(closing)) return false;
    std::erase(documents_, &document);
    // Deleted later, not at once, because the close may have been called from the document's own
    // closeRequested signal, and relocate() still flushes it after this returns.
    document.deleteLater();
    emit documentClosed();
    return true;
}

// Closes the newest document first. The loop relies on Closing::ending not being refused, since a
// refused document would stay at the back of the list.
void ProjectController::closeAll() {
    while (!documents_.empty()) close(*documents_.back(), ProjectDocument::Closing::ending);
}

// Puts the package in front and takes out its earlier entry, so A, B, C becomes C, A, B when C is
// opened again. Beyond kRecentLimit the oldest entries drop off.
void ProjectController::remember(const Path& package) {
    std::vector<Path> recent = recents();
    std::erase(recent, package);
    recent.insert(recent.begin(), package);
    if (recent.size() > kRecentLimit) recent.resize(kRecentLimit);
    StoredPaths::write(services_.preferences, kRecentKey, recent);
}

void ProjectController::forget(const Path& package) {
    std::vector<Path> recent = recents();
    // Preferences are written only when an entry was really removed.
    if (std::erase(recent, package) > 0) StoredPaths::write(services_.preferences, kRecentKey, recent);
}

std::vector<Path> ProjectController::recents() const { return StoredPaths::read(services_.preferences, kRecentKey); }

void ProjectController::clearRecents() { StoredPaths::write(services_.preferences, kRecentKey, {}); }

}  // namespace tarvi

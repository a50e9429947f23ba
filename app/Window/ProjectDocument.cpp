#include "app/Window/ProjectDocument.h"

#include <chrono>
#include <filesystem>

#include "app/Editor/Editor.h"
#include "app/Editor/PackageSaver.h"
#include "app/Window/ProjectWindowController.h"
#include "core/Format/ProjectPackage.h"
#include "core/Media/SourceFinder.h"
#include "platform/system/FreeNames.h"
#include "platform/system/UserError.h"

namespace tarvi {

namespace {

// Longer than any write of the program leaves its temporary file untouched.
constexpr std::chrono::minutes kAbandoned{1};

// Why no file can be made in the package (a read-only disk, a folder the user may not write),
// found by making one under a temporary name and removing it at once; nothing when one can.
std::optional<std::string> unwritable(const Path& package) {
    const Path trial = Files::temporaryPathFor(package / "writable");
    try {
        Files::writeNewPrivate(trial, {});
    } catch (const FileError& error) {
        return FileError(package.string(), "written", error.errorNumber()).what();
    }
    std::error_code ignored;
    std::filesystem::remove(trial, ignored);
    return std::nullopt;
}

}  // namespace

ProjectDocument::Read ProjectDocument::read(const Path& package) {
    Read read;
    read.saved = ProjectPackage::read(package);
    // What writers killed mid-write left (project, history, transcripts, stills, kept media).
    Files::removeAbandonedTemporaries(package, kAbandoned);
    read.unwritable = unwritable(package);
    read.project = read.saved;
    read.missing = SourceFinder::find(read.project);
    return read;
}

ProjectDocument::ProjectDocument(Path package, Read read, DocumentServices services, QObject* parent)
    : QObject(parent),
      package_(std::move(package)),
      services_(std::move(services)),
      saver_(std::make_unique<PackageSaver>(package_, read.saved)) {
    editor_ = std::make_unique<Editor>(
        read.project, read.missing, package_, [this](const Project& project) { saveNow(project); },
        EditorServices{
            .clock = services_.clock,
            .ui = ui_,
            .preferences = services_.preferences,
            .volume = services_.volume,
            .makePlayer = services_.makePlayer,
            .build = services_.build,
            .saver = saver_.get(),
        });
    // A failed save is never silent, though told once while it goes on; the next save writes
    // everything that differs from the disk.
    connect(saver_.get(), &PackageSaver::failed, editor_.get(),
            [editor = editor_.get()](const QString& reason) {
                editor->setToast(QStringLiteral("The project could not be saved: ") + reason);
            },
            Qt::QueuedConnection);
    if (read.unwritable) {
        editor_->setToast(QStringLiteral("Changes to “%1” cannot be saved: %2").arg(title(), QString::fromStdString(*read.unwritable)));
        saver_->toldUnsaved();
    }
    window_ = std::make_unique<ProjectWindowController>(*editor_, services_.clock, services_.preferences);
    ui_.attach(window_.get(), [editor = editor_.get()](const QString& text) { editor->setToast(text); });
    window_->setTitle(title());
    window_->setFrameName(QString::fromStdString(package_.string()));
    connect(window_.get(), &ProjectWindowController::closeRequested, this, &ProjectDocument::closeRequested);
    if (read.saved != read.project) saveNow(read.project);
}

ProjectDocument::~ProjectDocument() {
    window_.reset();
    editor_.reset();
    saver_.reset();
}

QString ProjectDocument::title() const { return QString::fromStdString(package_.stem().string()); }

void ProjectDocument::show() {
    window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void ProjectDocument::flush() { saver_->flush(); }

void ProjectDocument::saveNow(const Project& project) { saver_->save(project); }

bool ProjectDocument::close(Closing closing) {
    // One more try for whatever an earlier failed save left behind; an unchanged project writes
    // nothing.
    saver_->save(editor_->project());
    editor_->close();
    if (closing == Closing::asking && saver_->unsaved() && services_.dropUnsaved &&
        !services_.dropUnsaved(QStringLiteral("The latest changes to “%1” could not be saved.").arg(title())))
        return false;
    // However it closes (its own close, Quit, a signal), the next window of the package opens there.
    if (services_.keepFrames) window_->keepFrame();
    window_->hide();
    return true;
}

Path ProjectDocument::duplicatePath(const Path& package) {
    const Path folder = package.parent_path();
    const std::string base = package.stem().string();
    const std::string extension = "." + std::string(ProjectPackage::fileExtension);
    const auto candidate = [&](int number) {
        const std::string copy = number == 1 ? " copy" : " copy " + std::to_string(number);
        return folder / (base + copy + extension);
    };
    const auto number = FreeNames::first([&](int number) { return !Files::exists(candidate(number)); });
    if (!number)
        throw UserError("“" + folder.filename().string() + "” has no free name for another copy of “" + base + "”.");
    return candidate(*number);
}

namespace {

// Copies the package whole; a failed copy is removed. Throws FileError.
void copyWhole(const Path& package, const Path& copy) {
    std::error_code error;
    std::filesystem::copy(package, copy, std::filesystem::copy_options::recursive, error);
    if (error) {
        std::error_code ignored;
        std::filesystem::remove_all(copy, ignored);
        throw FileError(copy.string(), "written", error.value());
    }
}

void refuseTaken(const Path& place) {
    std::error_code error;
    if (std::filesystem::symlink_status(place, error).type() != std::filesystem::file_type::not_found)
        throw UserError("“" + place.filename().string() + "” already exists in “" + place.parent_path().string() + "”.");
}

}  // namespace

Path ProjectDocument::duplicate(const Path& package) {
    const Path copy = duplicatePath(package);
    copyWhole(package, copy);
    return copy;
}

void ProjectDocument::rename(const Path& package, const Path& renamed) {
    refuseTaken(renamed);
    std::error_code error;
    std::filesystem::rename(package, renamed, error);
    if (error) throw FileError(renamed.string(), "written", error.value());
}

void ProjectDocument::move(const Path& package, const Path& moved) {
    refuseTaken(moved);
    copyWhole(package, moved);
    std::error_code ignored;
    std::filesystem::remove_all(package, ignored);
}

void ProjectDocument::showInFiles() { ui_.reveal(package_); }

}  // namespace tarvi

#include "app/Window/Controls/PackageDialog.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>

#include "app/Window/Controls/Alert.h"
#include "core/Format/ProjectPackage.h"

namespace tarvi {

namespace {

QString packageSuffix() { return QString::fromUtf8(ProjectPackage::fileExtension); }

// The path an item of one of the dialog's views stands for; empty for none.
QString pathAt(const QAbstractItemView& view, const QPoint& at) {
    const QModelIndex index = view.indexAt(at);
    return index.isValid() ? index.data(QFileSystemModel::FilePathRole).toString() : QString();
}

}  // namespace

// A package is listed as a document, not as a folder.
class PackageDialog::Icons : public QFileIconProvider {
public:
    QIcon icon(const QFileInfo& item) const override {
        return isPackage(item) ? QFileIconProvider::icon(QFileIconProvider::File) : QFileIconProvider::icon(item);
    }
    QString type(const QFileInfo& item) const override {
        return isPackage(item) ? QStringLiteral("Tarvi project") : QFileIconProvider::type(item);
    }
};

PackageDialog::PackageDialog(Purpose purpose, const QString& title, QWidget* parent)
    : QFileDialog(parent, title), purpose_(purpose), icons_(std::make_unique<Icons>()) {
    setOption(QFileDialog::DontUseNativeDialog);
    setIconProvider(icons_.get());
    if (purpose == Purpose::open) {
        // Folders only: packages are folders, and other files are never projects.
        setFileMode(QFileDialog::Directory);
        setLabelText(QFileDialog::Accept, QStringLiteral("Open"));
        setLabelText(QFileDialog::FileName, QStringLiteral("Name:"));
    } else {
        setAcceptMode(QFileDialog::AcceptSave);
        setDefaultSuffix(packageSuffix());
        setLabelText(QFileDialog::Accept, QStringLiteral("Create"));
        setLabelText(QFileDialog::FileName, QStringLiteral("Name:"));
    }
    if (purpose == Purpose::create) {
        // The dialog calls its button "Open" while a folder is named or picked, a package too; a
        // package is replaced, not opened, so the button keeps its own title. Queued: the dialog
        // retitles it from more than one of its own handlers.
        auto* field = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* box = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        if (field && box) {
            const auto retitle = [this, box] {
                if (QPushButton* accept = box->button(QDialogButtonBox::Save)) accept->setText(QStringLiteral("Create"));
            };
            connect(field, &QLineEdit::textChanged, this, retitle, Qt::QueuedConnection);
            connect(this, &QFileDialog::currentChanged, this, retitle, Qt::QueuedConnection);
        }
    }
    // The name field's completions come up as the folder's names come in, which may be after
    // Return asked whether to replace a package: over the question they would keep the keys in
    // the field, the question showing without them.
    if (auto* field = findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); field && field->completer()) {
        completions_ = field->completer()->popup();
        completions_->installEventFilter(this);
    }
    // Other files are hidden; folders always show, since the filter leaves their names alone.
    setNameFilter(QStringLiteral("Tarvi projects (*.%1)").arg(packageSuffix()));
    // A double click or Return on a package in the list would enter it: taken first.
    for (QAbstractItemView* view : findChildren<QAbstractItemView*>()) {
        if (view->objectName() != QLatin1String("listView") && view->objectName() != QLatin1String("treeView")) continue;
        view->installEventFilter(this);
        view->viewport()->installEventFilter(this);
    }
    // Any other way into a package (the side bar, the folder history) turns back at its door.
    connect(this, &QFileDialog::directoryEntered, this, &PackageDialog::entered);
}

PackageDialog::~PackageDialog() = default;

bool PackageDialog::isPackage(const QFileInfo& item) {
    return item.isDir() && item.suffix() == packageSuffix();
}

bool PackageDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == completions_ && event->type() == QEvent::Show && asking_ && asking_->isVisible()) {
        // Once it has come up: the toolkit counts a list as up before telling it that it shows.
        QMetaObject::invokeMethod(completions_, &QWidget::hide, Qt::QueuedConnection);
        return false;
    }
    QString path;
    if (event->type() == QEvent::MouseButtonDblClick) {
        auto* viewport = qobject_cast<QWidget*>(watched);
        auto* view = viewport ? qobject_cast<QAbstractItemView*>(viewport->parentWidget()) : nullptr;
        if (view) path = pathAt(*view, static_cast<QMouseEvent*>(event)->position().toPoint());
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        auto* view = qobject_cast<QAbstractItemView*>(watched);
        if (view && (key == Qt::Key_Return || key == Qt::Key_Enter) && view->currentIndex().isValid())
            path = view->currentIndex().data(QFileSystemModel::FilePathRole).toString();
    }
    if (path.isEmpty() || !isPackage(QFileInfo(path))) return false;
    pickPackage(path);
    return true;
}

void PackageDialog::pickPackage(const QString& package) {
    if (purpose_ == Purpose::open) {
        take(package);
        return;
    }
    // Into the name field as typed: the dialog would pick the folder in its list and leave the
    // field as it was.
    if (auto* field = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) field->setText(QFileInfo(package).fileName());
}

void PackageDialog::entered(const QString& folder) {
    const QFileInfo item(folder);
    if (!isPackage(item)) return;
    setDirectory(item.absolutePath());
    if (isVisible()) pickPackage(item.absoluteFilePath());
}

void PackageDialog::accept() {
    const QStringList picked = selectedFiles();
    if (picked.isEmpty()) return;
    QString path = picked.front();
    if (const QFileInfo item(path); item.isDir() && !isPackage(item)) {
        // A folder, picked or typed, is gone into; the name field starts empty there.
        setDirectory(item.absoluteFilePath());
        if (auto* field = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) field->clear();
        return;
    }
    if (purpose_ == Purpose::open) {
        if (isPackage(QFileInfo(path))) take(path);
        return;
    }
    // A new project always gets the package's extension, also after a name with a dot in it.
    if (QFileInfo(path).suffix() != packageSuffix()) path += u'.' + packageSuffix();
    if (QFileInfo::exists(path)) {
        askToReplace(path);
        return;
    }
    take(path);
}

void PackageDialog::take(const QString& package) {
    chosen_ = QFileInfo(package).absoluteFilePath();
    // Not the file dialog's own accept, which would go into the package.
    QDialog::accept();
}

void PackageDialog::askToReplace(const QString& package) {
    const QString name = QFileInfo(package).fileName();
    QMessageBox* question =
        Alert::make(QMessageBox::Warning, QStringLiteral("“%1” already exists. Do you want to replace it?").arg(name),
                    QStringLiteral("Replacing it moves the project there now to the Trash."), this);
    question->addButton(QMessageBox::Cancel);
    QPushButton* replace = question->addButton(QStringLiteral("Replace"), QMessageBox::AcceptRole);
    question->setDefaultButton(QMessageBox::Cancel);
    question->setAttribute(Qt::WA_DeleteOnClose);
    if (completions_) completions_->hide();
    asking_ = question;
    connect(question, &QMessageBox::finished, this, [this, question, replace, package] {
        if (question->clickedButton() == replace) take(package);
    });
    question->open();
}

}  // namespace tarvi

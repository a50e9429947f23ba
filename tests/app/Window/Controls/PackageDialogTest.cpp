/*
 * Drives the package dialog as a person would, with clicks in its list and typed names, and checks
 * what it answers. Opening must take a package as one document yet enter plain folders; creating
 * must add the extension and ask before it replaces a package. Each test first shows the dialog
 * and waits for its list, since rows are found by name and clicked by position. Questions and
 * completions come up while the dialog is open, so the tests wait for them to appear or go.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <QAbstractFileIconProvider>
#include <QAbstractItemView>
#include <QCompleter>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "app/Support/Person.h"
#include "app/Support/WaitFor.h"
#include "app/Window/Controls/PackageDialog.h"
#include "support/TemporaryFolder.h"

namespace tarvi {
namespace {

// A folder holding a project package, a plain folder and a file, shown in the dialog.
class PackageDialogTest : public testing::Test {
protected:
    // Runs after the path members are set. Creating the package's folder also creates missing
    // parents, and the stream is a temporary, so the project file is closed by the end of its
    // statement.
    PackageDialogTest() {
        std::filesystem::create_directories(package);
        std::ofstream(package / "project.json") << "{}";
        std::filesystem::create_directories(plain);
    }

    // Opens the dialog on the folder, once it lists the folder's items.
    void show(PackageDialog& dialog) {
        dialog.setDirectory(text(folder.path()));
        dialog.open();
        // The file system model lists a folder in the background, so rows may come late. A failed
        // assertion here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(waitFor([&] { return row(dialog, "Trip.tvproj").isValid() && row(dialog, "plain").isValid(); }));
    }
    static QAbstractItemView& list(PackageDialog& dialog) {
        // Found by the object name that Qt's own file dialog gives its list, so this needs the Qt
        // dialog and not the system's.
        return *dialog.findChild<QAbstractItemView*>(QStringLiteral("listView"));
    }
    // Looks just under the view's root, the folder on show. An invalid index means that the name
    // is not listed, or not yet, which is what the waits test for.
    static QModelIndex row(PackageDialog& dialog, const QString& name) {
        QAbstractItemView& view = list(dialog);
        const QAbstractItemModel& rows = *view.model();
        for (int at = 0; at < rows.rowCount(view.rootIndex()); ++at)
            if (const QModelIndex index = rows.index(at, 0, view.rootIndex()); index.data().toString() == name) return index;
        return {};
    }
    static void doubleClick(PackageDialog& dialog, const QString& name) {
        QAbstractItemView& view = list(dialog);
        // The rectangle is in the viewport's coordinates, so both clicks go to the viewport and
        // not to the view. The row must already be listed, or there is no place to click.
        const QPoint at = view.visualRect(row(dialog, name)).center();
        // The first click of the two picks the row, as a person's does.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, at);
    }
    static void typeAndReturn(PackageDialog& dialog, const QString& typed) {
        auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        // Setting the text replaces whatever a click in the list had put into the field.
        field->setText(typed);
        QTest::keyClick(field, Qt::Key_Return);
    }
    static QString text(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }
    static QString shownFolder(const PackageDialog& dialog) {
        return QString::fromStdString(std::filesystem::path(dialog.directory().absolutePath().toStdString()).string());
    }

    TemporaryFolder folder;
    // Both paths are built from the temporary folder, which must therefore stay declared above
    // them.
    std::filesystem::path package = folder.path() / "Trip.tvproj";
    std::filesystem::path plain = folder.path() / "plain";
};

TEST_F(PackageDialogTest, OpeningTakesAPackageAsADocumentAndGoesIntoOtherFolders) {
    PackageDialog dialog(PackageDialog::Purpose::open, QStringLiteral("Open"));
    show(dialog);
    EXPECT_EQ(dialog.iconProvider()->type(QFileInfo(text(package))), "Tarvi project");

    doubleClick(dialog, "plain");
    // Entering a folder leaves the dialog open, so the sign of success is the folder shown and not
    // a result.
    EXPECT_TRUE(waitFor([&] { return shownFolder(dialog) == text(plain); })) << "a folder was not entered";
    EXPECT_TRUE(dialog.isVisible());

    // A typed path to a folder goes there too, instead of being answered as a project.
    typeAndReturn(dialog, text(folder.path()));
    // Waits for the row as well as the folder: the double click below needs the package's place in
    // the list.
    ASSERT_TRUE(waitFor([&] { return shownFolder(dialog) == text(folder.path()) && row(dialog, "Trip.tvproj").isValid(); }));
    EXPECT_TRUE(dialog.isVisible());

    doubleClick(dialog, "Trip.tvproj");
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The answer is the package's own path, not the project file within it.
    EXPECT_EQ(dialog.chosen(), text(package));
    // Never gone into: the next dialog does not start inside the package.
    EXPECT_EQ(shownFolder(dialog), text(folder.path()));
}

// The full path of a package is answered as a document, where the path of a plain folder would be
// entered.
TEST_F(PackageDialogTest, ATypedPackagePathOpensIt) {
    PackageDialog dialog(PackageDialog::Purpose::open, QStringLiteral("Open"));
    show(dialog);
    typeAndReturn(dialog, text(package));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.chosen(), text(package));
}

TEST_F(PackageDialogTest, CreatingOverAPackageAsksWhetherToReplaceIt) {
    // Cancel goes first, so the package is surely still there for the second round to ask about.
    for (const bool replace : {false, true}) {
        PackageDialog dialog(PackageDialog::Purpose::create, QStringLiteral("New Project"));
        show(dialog);
        // Picked in the list: its name goes into the field, the package stays unopened.
        doubleClick(dialog, "Trip.tvproj");
        EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text(), "Trip.tvproj");
        // Typed without its extension, the name must still be matched with the existing
        // Trip.tvproj.
        typeAndReturn(dialog, QStringLiteral("Trip"));
        // The Return key's handling comes back while the question is still open, so the question
        // can be looked for and answered here.
        auto* question = Person::awaitDialog<QMessageBox>();
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(question->text(), "“Trip.tvproj” already exists. Do you want to replace it?");
        EXPECT_EQ(question->informativeText(), "Replacing it moves the project there now to the Trash.");
        EXPECT_EQ(question->windowTitle(), "Tarvi");
        Person::click(Person::button(*question, replace ? "Replace" : "Cancel"));
        EXPECT_TRUE(waitFor([&] { return !question->isVisible() || QApplication::activeModalWidget() != question; }));
        // Cancel returns to the dialog with nothing chosen, so another name can be typed; Replace
        // closes it with the package's path.
        EXPECT_EQ(dialog.isVisible(), !replace) << replace;
        EXPECT_EQ(dialog.chosen(), replace ? text(package) : QString()) << replace;
        dialog.close();
    }
}

// The name field's completions come up as the folder's names come in, which may be only after
// Return asked whether to replace a package: over the question they would keep the keys in the
// field. They go down at once then, and only then.
TEST_F(PackageDialogTest, CompletionsComingUpOverTheQuestionGoDown) {
    PackageDialog dialog(PackageDialog::Purpose::create, QStringLiteral("New Project"));
    show(dialog);
    QCompleter& completer = *dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->completer();
    // Brings the completions up by hand, as late folder names would. The prefix matches
    // Trip.tvproj, and the events are processed so that whatever reacts to the popup has its turn.
    const auto comeUp = [&completer] {
        completer.setCompletionPrefix(QStringLiteral("Tr"));
        completer.complete();
        QCoreApplication::processEvents();
    };
    comeUp();
    ASSERT_TRUE(completer.popup()->isVisible()) << "no completions while typing";
    // Put away before Return, so that the popup does not take the key and is seen below only if it
    // comes up again.
    completer.popup()->hide();
    typeAndReturn(dialog, QStringLiteral("Trip"));
    auto* question = Person::awaitDialog<QMessageBox>();
    ASSERT_NE(question, nullptr);
    comeUp();
    EXPECT_TRUE(waitFor([&] { return !completer.popup()->isVisible(); })) << "the completions stand over the question";
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    // With the popup gone the focus must lie in the question or one of its buttons, so that keys
    // answer it.
    EXPECT_TRUE(waitFor([&] { return question->isAncestorOf(QApplication::focusWidget()); }))
        << "the keys are not in the question";
    Person::click(Person::button(*question, "Cancel"));
    ASSERT_TRUE(waitFor([&] { return !question->isVisible() || QApplication::activeModalWidget() != question; }));
    // The same call as before: the popup must stay up this time, which shows that it is put down
    // just while the question stands.
    comeUp();
    EXPECT_TRUE(completer.popup()->isVisible()) << "no completions once the question is answered";
}

// The dot in “Cut 1.2” is not taken for an extension, so the name becomes “Cut 1.2.tvproj”, while
// a name that has the extension does not get it twice. The first and third cases choose the same
// path and are both accepted without a question, which needs the first to leave nothing on disk.
TEST_F(PackageDialogTest, ANewNameAlwaysGetsThePackageExtension) {
    const struct {
        QString typed;
        std::filesystem::path chosen;
    } cases[] = {
        {QStringLiteral("Journey"), folder.path() / "Journey.tvproj"},
        {QStringLiteral("Cut 1.2"), folder.path() / "Cut 1.2.tvproj"},
        {QStringLiteral("Journey.tvproj"), folder.path() / "Journey.tvproj"},
    };
    for (const auto& each : cases) {
        PackageDialog dialog(PackageDialog::Purpose::create, QStringLiteral("New Project"));
        show(dialog);
        typeAndReturn(dialog, each.typed);
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << each.typed.toStdString();
        EXPECT_EQ(dialog.chosen(), text(each.chosen)) << each.typed.toStdString();
    }
}

}  // namespace
}  // namespace tarvi

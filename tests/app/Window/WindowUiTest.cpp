/*
 * Asks a window's questions while a sheet lies over it, answers the dialogs as a person would, and
 * checks both the answer and where the keyboard ends up. Each question is a coroutine: the test
 * starts it, finds the dialog it opened, answers that, and only then waits for the result. The
 * sheet has to be open and active before the question is asked, since it should become the
 * dialog's parent and get the keys back.
 */
#include <gtest/gtest.h>

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "app/Support/GiveKeys.h"
#include "app/Support/Person.h"
#include "app/Window/WindowUi.h"
#include "support/TemporaryFolder.h"

namespace tarvi {
namespace {

// A project window's questions, asked of a plain window with a sheet over it.
class WindowUiTest : public testing::Test {
protected:
    WindowUiTest() {
        window.resize(800, 600);
        window.show();
        ui.attach(&window, [this](const QString& text) { toasts.push_back(text); });
        sheet.setWindowModality(Qt::WindowModal);
        sheet.resize(300, 200);
    }
    void openSheet() {
        // open() returns at once, where exec() would hold the test until the sheet closed.
        sheet.open();
        giveKeysTo(sheet);
    }

    TemporaryFolder folder;
    QWidget window;
    QDialog sheet{&window};
    WindowUi ui;
    std::vector<QString> toasts;
};

TEST_F(WindowUiTest, ASaveDialogOverASheetProposesTheWholeNameAndGivesTheKeysBackToTheSheet) {
    openSheet();
    // The task is kept and not yet waited on: the wait would block, as the dialog is answered
    // further down.
    auto asking = ui.savePanel({.title = QStringLiteral("Export"),
                                .name = QStringLiteral("IMG_4821.MOV 0-00"),
                                .extensions = {QStringLiteral("mp4")},
                                .folder = folder.path()});
    auto* dialog = Person::awaitDialog<QFileDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->parentWidget(), &sheet);
    // This is the object name of the name field in Qt's own file dialog; a native dialog would
    // have no such child.
    auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(field, nullptr);
    // The dot inside the name must not pass for the start of an extension: nothing after
    // "IMG_4821" may be lost, and .mp4 is added at the very end.
    EXPECT_EQ(field->text(), "IMG_4821.MOV 0-00.mp4");
    Person::answer(*dialog, field->text());

    EXPECT_EQ(QCoro::waitFor(std::move(asking)), folder.path() / "IMG_4821.MOV 0-00.mp4");
    // Activation arrives through window events, so it may come after the answer and is waited for.
    EXPECT_TRUE(waitFor([&] { return QApplication::activeWindow() == &sheet; })) << "the keys stayed elsewhere";
}

TEST_F(WindowUiTest, ANameTypedWithoutTheExtensionGetsIt) {
    // Another extension is kept and added to, the wanted one counts in either case, and an empty
    // name stays empty instead of turning into ".mp4".
    const struct {
        QString name;
        QString saved;
    } cases[] = {
        {QStringLiteral("Talk 1-2- Q&A"), QStringLiteral("Talk 1-2- Q&A.mp4")},
        {QStringLiteral("clip.MOV"), QStringLiteral("clip.MOV.mp4")},
        {QStringLiteral("done.MP4"), QStringLiteral("done.MP4")},
        {QString(), QString()},
    };
    for (const auto& each : cases)
        EXPECT_EQ(WindowUi::withExtension(each.name, QStringLiteral("mp4")), each.saved) << each.name.toStdString();
}

TEST_F(WindowUiTest, TheRenameQuestionStandsOverTheSheetWithAFieldOfItsSizeThatHasTheKeys) {
    openSheet();
    auto asking = ui.askText({.title = QStringLiteral("Rename C01"),
                              .message = QStringLiteral("Described as “Q&A <live>”."),
                              .initial = QStringLiteral("Intro"),
                              .action = QStringLiteral("Rename")});
    auto* dialog = Person::awaitDialog<QInputDialog>();
    ASSERT_NE(dialog, nullptr);
    // What it asks stands in its body, in bold, the explanation under it, as written.
    EXPECT_EQ(dialog->windowTitle(), "Tarvi");
    const auto* label = dialog->findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    // The label holds HTML, so it is read back as a document. Had the message not been escaped,
    // "<live>" would be taken for a tag and vanish from the plain text.
    QTextDocument shown;
    shown.setHtml(label->text());
    EXPECT_EQ(shown.toPlainText(), "Rename C01\nDescribed as “Q&A <live>”.");
    // At the start of a block that is not empty, charFormat() gives the format of the character
    // after the cursor, here the first of the title.
    EXPECT_TRUE(QTextCursor(shown.findBlockByNumber(0)).charFormat().font().bold());
    EXPECT_EQ(dialog->parentWidget(), &sheet);
    auto* field = dialog->findChild<QLineEdit*>();
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(waitFor([&] { return QApplication::activeWindow() == dialog; }));
    EXPECT_EQ(dialog->focusWidget(), field);
    EXPECT_GE(field->width(), 280);
    EXPECT_EQ(field->height(), 24);
    Person::typeAndReturn(*dialog, QStringLiteral("Opening"));

    // The typed text is the whole answer, with nothing of the proposed "Intro" left in it.
    EXPECT_EQ(QCoro::waitFor(std::move(asking)), std::optional<QString>(QStringLiteral("Opening")));
    EXPECT_TRUE(waitFor([&] { return QApplication::activeWindow() == &sheet; })) << "the keys stayed elsewhere";
}

}  // namespace
}  // namespace tarvi

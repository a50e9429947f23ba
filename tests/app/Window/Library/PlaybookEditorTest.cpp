/*
 * Checks the sheet in which a playbook is written as JSON text, checked, drawn and saved. Tests
 * act through the real controls, finding buttons by their text and replacing the contents of the
 * text field, then read the sheet's title, problem line and picture. Closing is only counted by
 * the fixture, so a sheet can still be read after it asked to close. Drawing happens on workers,
 * so a test that looks for its result, or for the lack of one, has to wait first.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/Editor/LookEditorTest.h"
#include "app/Editor/Workers.h"
#include "app/Support/WaitFor.h"
#include "app/Window/Controls/ElidedLabel.h"
#include "app/Window/Library/PlaybookEditor.h"
#include "app/Window/Theme.h"
#include "platform/system/Bytes.h"
#include "support/RunTarvi.h"

namespace tarvi {
namespace {

class PlaybookEditorTest : public LookEditorTest {
protected:
    std::unique_ptr<PlaybookEditor> sheet(std::optional<Book> book = std::nullopt) {
        auto made = std::make_unique<PlaybookEditor>(editor, std::move(book), CloseSheet{[this] { ++closes; }});
        made->show();
        return made;
    }
    // Clicks the first button with exactly this text; renaming a button in the sheet means
    // changing the tests as well.
    static void press(PlaybookEditor& sheet, const QString& text) {
        for (QPushButton* button : sheet.findChildren<QPushButton*>())
            if (button->text() == text) return button->click();
        ADD_FAILURE() << text.toStdString();
    }
    static void type(PlaybookEditor& sheet, const QString& text) { sheet.findChild<QPlainTextEdit*>()->setPlainText(text); }
    // Found by its object name "Title", so the sheet must keep that name: findChild() gives null
    // when nothing matches, and the result is used at once.
    static QString title(PlaybookEditor& sheet) { return sheet.findChild<ElidedLabel*>(QStringLiteral("Title"))->text(); }
    static QString encoded(const Playbook& playbook) {
        const Bytes text = Playbooks::encoded(playbook);
        // The length is passed because the bytes need not end in a zero.
        return QString::fromUtf8(reinterpret_cast<const char*>(text.data()), static_cast<qsizetype>(text.size()));
    }
    // The order matters: the workers finish first and may post results to this thread, and only
    // then are the posted events handled.
    static void settle() {
        Workers::waitForDone();
        QCoreApplication::processEvents();
    }

    int closes = 0;
};

TEST_F(PlaybookEditorTest, ANewPlaybookOpensOnTheTemplateAndIsDrawnAtOnce) {
    EXPECT_EQ(PlaybookEditor::blank().name, "Untitled");
    EXPECT_EQ(PlaybookEditor::blank().id, std::nullopt);
    ASSERT_EQ(PlaybookEditor::blank().layers.size(), 1u);
    auto shown = sheet();
    EXPECT_EQ(title(*shown), "New Playbook");
    EXPECT_EQ(shown->windowTitle(), "New Playbook") << "the sheet's title bar";
    EXPECT_EQ(shown->text(), encoded(PlaybookEditor::blank()));
    // No button was pressed, so the picture can only come from the drawing the sheet starts when
    // it opens.
    ASSERT_TRUE(waitFor([&shown] { return !shown->picture().isNull(); }));
    EXPECT_EQ(shown->picture().width(), 480);
    EXPECT_EQ(shown->problem(), "");

    const QString folder = QFileInfo(QString::fromStdString(tarviBinary())).absolutePath() + "/pictures/library";
    ASSERT_TRUE(QDir().mkpath(folder));
    // As the application shows it, in its dark palette.
    shown->setPalette(Theme::palette());
    // Fills the background with the palette's window colour, so the saved picture has the dark
    // ground behind the controls.
    shown->setAutoFillBackground(true);
    ASSERT_TRUE(shown->grab().save(folder + "/playbook-editor.png"));
}

TEST_F(PlaybookEditorTest, CheckingTellsWhatIsWrong) {
    auto shown = sheet();
    press(*shown, "Check");
    EXPECT_EQ(shown->problem(), "It checks out.");
    struct Case {
        const char* text;
        const char* problem;
    };
    // Both texts are valid JSON, but arrays. An empty array must be refused like a filled one and
    // not pass for an empty playbook.
    for (const Case& each : {Case{"[1]", "A playbook is a JSON object."}, Case{"[]", "A playbook is a JSON object."}}) {
        type(*shown, each.text);
        press(*shown, "Check");
        EXPECT_EQ(shown->problem(), each.problem) << each.text;
    }
    type(*shown, "{not json");
    press(*shown, "Check");
    // Text that is not JSON needs some message, but its wording is left open.
    EXPECT_FALSE(shown->problem().isEmpty());
    EXPECT_NE(shown->problem(), "It checks out.");

    // A good text drawn after a failure keeps the old message.
    const QString failure = shown->problem();
    type(*shown, encoded(PlaybookEditor::blank()));
    press(*shown, "Draw at Playhead");
    EXPECT_EQ(shown->problem(), failure);
    EXPECT_EQ(closes, 0);
}

// The id belongs to the book that was opened, not to the text. The typed "someone.else" is
// ignored, and the new name is stored under "mine.hello" as version 2, one above the version 1
// written here.
TEST_F(PlaybookEditorTest, SavingABookKeepsItsIdAndCloses) {
    Playbook first = PlaybookEditor::blank();
    first.id = "mine.hello";
    first.name = "Hello There";
    const Book book = Playbooks::write(first, {}, "Tarvi");
    ASSERT_EQ(book.version(), 1);

    auto shown = sheet(book);
    EXPECT_EQ(title(*shown), "Edit “Hello There”");
    Playbook renamed = book.playbook;
    renamed.id = "someone.else";
    renamed.name = "Other Name";
    type(*shown, encoded(renamed));
    EXPECT_EQ(title(*shown), "Edit “Hello There”") << "the title keeps the name as opened";
    press(*shown, "Save to Library");
    // The message is read after the sheet asked to close, which works because the test still owns
    // it.
    EXPECT_EQ(shown->problem(), "Saved as version 2.");
    EXPECT_EQ(closes, 1);
    const auto saved = Playbooks::find("mine.hello");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->playbook.name, "Other Name");
    EXPECT_EQ(Playbooks::find("someone.else"), std::nullopt);
}

TEST_F(PlaybookEditorTest, AFailedSaveStaysOpenAndCancelWritesNothing) {
    auto shown = sheet();
    // The library cannot be made under a file.
    Files::writeAtomically(libraryRoot.path() / "blocked", bytesOf("x"));
    Library::setOverride(libraryRoot.path() / "blocked" / "Library");
    press(*shown, "Save to Library");
    EXPECT_EQ(closes, 0);
    EXPECT_FALSE(shown->problem().isEmpty());
    // The message of a successful save begins with this word, as in "Saved as version 2."
    EXPECT_FALSE(shown->problem().startsWith("Saved"));

    // Back to the usual library, so that the last check looks where a save would really have
    // written. The folder's absence shows that cancelling left nothing behind.
    Library::setOverride(library);
    type(*shown, "{}");
    press(*shown, "Cancel");
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(std::filesystem::exists(Library::playbooks()));
}

TEST_F(PlaybookEditorTest, WithoutAVideoNothingIsDrawnAndALateDrawTouchesNoClosedSheet) {
    editor.setOpenVideo(std::nullopt);
    auto idle = sheet();
    press(*idle, "Draw at Playhead");
    // Without this wait the picture would be missing simply because no drawing had had time to
    // finish.
    settle();
    EXPECT_TRUE(idle->picture().isNull());
    EXPECT_EQ(idle->problem(), "");

    editor.setOpenVideo(editor.project().videos[0].id);
    auto closing = sheet();
    press(*closing, "Draw at Playhead");
    // The sheet goes while its drawing may still be running. The wait after it lets the late
    // result arrive, and the test passes if that does no harm.
    closing.reset();
    settle();
}

}  // namespace
}  // namespace tarvi

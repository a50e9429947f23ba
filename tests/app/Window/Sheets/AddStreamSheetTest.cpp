/*
 * Drives the sheet that adds a stream, a recording with an optional marker file, through its real
 * widgets and checks what reaches the editor. The fixture builds each sheet over an empty project,
 * with stubbed intake checks, and waits until it has settled before a test looks at it. Tests put
 * files in a temporary folder, answer the file panels through the harness, click, and settle again
 * whenever a choice may change the marker count. The last two tests leave by the keyboard, where
 * Return adds the stream and Escape only closes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/Support/EditorHarness.h"
#include "app/Support/WaitFor.h"
#include "app/Window/Sheets/AddStreamSheet.h"
#include "app/Window/Sheets/IntakeOptions.h"
#include "app/Window/Sheets/LanguagePicker.h"
#include "core/Intake/Intake.h"
#include "support/TestMedia.h"

namespace tarvi {
namespace {

// Makes the parent folders first, so a test can name a folder that does not exist yet. A file
// already there is replaced, since the stream opens it truncated.
void write(const Path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

class AddStreamSheetTest : public ::testing::Test {
protected:
    // The project starts with no sources, so the first source that appears later must be the one
    // the sheet added.
    EditorHarness harness{Project()};
    Editor& editor = *harness.editor;
    Path place = harness.folder.path() / "Streams";
    int closed = 0;

    // Without an argument the sheet opens with no recording. Files the sheet should find beside a
    // recording must be written before this call, as it returns only after the sheet has settled.
    std::unique_ptr<AddStreamSheet> sheet(std::optional<Path> recording = std::nullopt) {
        // Both answers are fixed, nothing missing and a key present, so the results do not depend
        // on what is installed on the machine running the tests.
        IntakeChecks checks{.whisperMissing = [] { return std::optional<std::string>(); }, .hasKey = [] { return true; }};
        auto made = std::make_unique<AddStreamSheet>(editor, harness.preferences, std::move(recording), checks);
        made->setCloseSheet({[this] { ++closed; }});
        made->show();
        settle(*made);
        return made;
    }
    // A timeout is recorded as a failure but does not stop the test, so the expectations after it
    // may fail as well.
    static void settle(AddStreamSheet& sheet) { EXPECT_TRUE(waitFor([&] { return sheet.settled(); })); }
    // The file buttons, Recording then Markers.
    static std::pair<QPushButton*, QPushButton*> fileButtons(QWidget& sheet) {
        // The buttons are found by their row in the form, 0 and 1, so moving or inserting a row in
        // the sheet means changing these helpers too.
        auto* form = sheet.findChild<QFormLayout*>();
        return {qobject_cast<QPushButton*>(form->itemAt(0, QFormLayout::FieldRole)->widget()),
                qobject_cast<QPushButton*>(form->itemAt(1, QFormLayout::FieldRole)->widget())};
    }
    // The "Clips" row's text, or nothing while the row is hidden.
    static std::optional<QString> clips(QWidget& sheet) {
        auto* form = sheet.findChild<QFormLayout*>();
        if (!form->isRowVisible(2)) return std::nullopt;
        return qobject_cast<QLabel*>(form->itemAt(2, QFormLayout::FieldRole)->widget())->text();
    }
    // Matches the exact text and returns null when there is no such button; the callers use the
    // result unchecked.
    static QPushButton* addButton(QWidget& sheet) {
        for (auto* each : sheet.findChildren<QPushButton*>())
            if (each->text() == "Add") return each;
        return nullptr;
    }
};

TEST_F(AddStreamSheetTest, WithoutARecordingBothFilesAreAskedFor) {
    auto shown = sheet();
    EXPECT_EQ(fileButtons(*shown).first->text(), "Choose…");
    EXPECT_EQ(fileButtons(*shown).second->text(), "Choose…");
    EXPECT_EQ(clips(*shown), std::nullopt);
    EXPECT_FALSE(addButton(*shown)->isEnabled());
}

TEST_F(AddStreamSheetTest, AMarkerFileBesideTheRecordingIsFoundAndCounted) {
    write(place / "stream.mkv", "x");
    write(place / "stream.csv", "time,label\n0:30,goal\n");
    auto shown = sheet(place / "stream.mkv");
    EXPECT_EQ(shown->markers(), place / "stream.csv");
    EXPECT_EQ(fileButtons(*shown).second->text(), "stream.csv");
    EXPECT_EQ(clips(*shown), "1 markers");
    EXPECT_TRUE(addButton(*shown)->isEnabled());
}

// Calls the static count directly, with no sheet. Anything that cannot be read as a marker file
// gives 0 rather than an error: an empty file, one that is too large, a folder with a .csv name
// and a path that does not exist.
TEST_F(AddStreamSheetTest, TheCountIsOfTheTimesAReadableFileHolds) {
    const Path huge = place / "huge.csv";
    write(huge, "0:01\n");
    // Stretches the file to 17 MiB after its first line. It still begins with a valid time, yet
    // the expected count is 0.
    std::filesystem::resize_file(huge, 17 * 1024 * 1024);
    std::filesystem::create_directories(place / "folder.csv");
    write(place / "twelve.csv", [] {
        std::string text = "time\n";
        // Gives the times 0:10 to 0:21, twelve lines. The header line above them must not be
        // counted, or the result would be 13.
        for (int i = 0; i < 12; ++i) text += "0:" + std::to_string(10 + i) + ",note\n";
        return text;
    }());
    write(place / "empty.csv", "");
    const struct {
        const char* file;
        std::size_t count;
    } cases[] = {{"twelve.csv", 12}, {"empty.csv", 0}, {"huge.csv", 0}, {"folder.csv", 0}, {"gone.csv", 0}};
    for (const auto& each : cases) EXPECT_EQ(AddStreamSheet::countMarkers(place / each.file), each.count) << each.file;
}

// Three choices in a row on one sheet: markers first, then a recording with no marker file beside
// it, which keeps them, then one with match.csv beside it, which replaces them and takes the count
// from 2 to 1.
TEST_F(AddStreamSheetTest, ANewRecordingKeepsTheChosenMarkersUnlessItHasItsOwn) {
    write(place / "chosen.csv", "0:10\n0:20\n");
    write(place / "plain.mkv", "x");
    write(place / "other" / "match.mkv", "x");
    write(place / "other" / "match.csv", "0:05\n");
    auto shown = sheet();
    harness.ui.openAnswer = {place / "chosen.csv"};
    fileButtons(*shown).second->click();
    settle(*shown);
    EXPECT_EQ(clips(*shown), "2 markers");

    harness.ui.openAnswer = {place / "plain.mkv"};
    fileButtons(*shown).first->click();
    settle(*shown);
    EXPECT_EQ(shown->recording(), place / "plain.mkv");
    EXPECT_EQ(shown->markers(), place / "chosen.csv");

    harness.ui.openAnswer = {place / "other" / "match.mkv"};
    fileButtons(*shown).first->click();
    settle(*shown);
    EXPECT_EQ(shown->markers(), place / "other" / "match.csv");
    EXPECT_EQ(clips(*shown), "1 markers");
}

TEST_F(AddStreamSheetTest, TheRecordingPanelOffersOneMovieFile) {
    auto shown = sheet();
    fileButtons(*shown).first->click();
    ASSERT_EQ(harness.ui.openRequests.size(), 1u);
    const UiPort::OpenRequest& asked = harness.ui.openRequests[0];
    EXPECT_FALSE(asked.folders);
    EXPECT_FALSE(asked.many);
    EXPECT_EQ(asked.folder, std::nullopt);
    ASSERT_FALSE(asked.extensions.empty()) << "no types would offer any file";
    // Checked in both directions: these common types must be offered, and each type that is
    // offered must be one the intake accepts as a movie.
    for (const char* movie : {"mp4", "mov", "mkv", "webm"}) EXPECT_TRUE(asked.extensions.contains(movie)) << movie;
    for (const QString& extension : asked.extensions)
        EXPECT_TRUE(Intake::isMovie("stream." + extension.toStdString())) << extension.toStdString();
}

TEST_F(AddStreamSheetTest, TheMarkersPanelOpensBesideTheRecording) {
    write(place / "plain.mkv", "x");
    auto shown = sheet();
    fileButtons(*shown).second->click();
    ASSERT_EQ(harness.ui.openRequests.size(), 1u);
    EXPECT_EQ(harness.ui.openRequests[0].folder, std::nullopt);
    EXPECT_EQ(harness.ui.openRequests[0].extensions, QStringList{"csv"});

    // With a recording already set, the panel starts in the recording's folder; without one, as
    // above, it is given no folder.
    auto beside = sheet(place / "plain.mkv");
    fileButtons(*beside).second->click();
    EXPECT_EQ(harness.ui.openRequests.back().folder, place);
}

TEST_F(AddStreamSheetTest, CancellingAPanelChangesNothing) {
    write(place / "stream.mkv", "x");
    write(place / "stream.csv", "0:30\n");
    auto shown = sheet(place / "stream.mkv");
    // An empty answer stands for a cancelled panel.
    harness.ui.openAnswer = {};
    fileButtons(*shown).first->click();
    fileButtons(*shown).second->click();
    settle(*shown);
    EXPECT_EQ(shown->recording(), place / "stream.mkv");
    EXPECT_EQ(shown->markers(), place / "stream.csv");
}

TEST_F(AddStreamSheetTest, TranscribeOffDisablesTheLanguageAndDescribing) {
    auto shown = sheet();
    auto& options = *shown->findChild<IntakeOptions*>();
    options.transcribe().click();
    EXPECT_FALSE(options.language().isEnabled());
    EXPECT_FALSE(options.describe().isEnabled());
    EXPECT_FALSE(shown->findChild<QFormLayout*>()->labelForField(&options.language())->isEnabled());
    EXPECT_EQ(options.transcribe().toolTip(), "");
}

TEST_F(AddStreamSheetTest, AddHandsTheStreamWithItsNoteToTheEditor) {
    std::filesystem::create_directories(place);
    // Other tests get by with a text file named .mkv, but this one goes through the editor's
    // intake, so it copies real media.
    std::filesystem::copy_file(TestMedia::frames(), place / "stream.mp4");
    write(place / "stream.csv", "0:01\n");
    // Stored before the sheet is made, so the sheet cannot read an older value.
    harness.preferences.set(IntakeOptions::kTranscribeKey, false);
    auto shown = sheet(place / "stream.mp4");
    QTest::keyClicks(shown->findChild<QLineEdit*>(), "  Chess with Ana ");
    QTest::keyClick(shown.get(), Qt::Key_Return);
    EXPECT_EQ(closed, 1);
    // The sheet closes at once, while the source reaches the project later, so this has to wait.
    ASSERT_TRUE(waitFor([&] { return !editor.project().sources.empty(); }));
    const Source& added = editor.project().sources.front();
    EXPECT_EQ(added.path, (place / "stream.mp4").string());
    // The note is passed on as typed, with the spaces around it.
    EXPECT_EQ(added.note, "  Chess with Ana ");
    EXPECT_FALSE(editor.project().clips.empty());
}

TEST_F(AddStreamSheetTest, EscapeOnlyCloses) {
    auto shown = sheet();
    QTest::keyClick(shown.get(), Qt::Key_Escape);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(editor.history().past().empty());
}

}  // namespace
}  // namespace tarvi

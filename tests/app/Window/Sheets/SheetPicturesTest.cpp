/*
 * Puts each sheet into a chosen state, waits for its background work to settle and saves a grab of
 * it as a PNG. The checks and export services are replaced by fixed answers, so the pictures do
 * not depend on what is installed on the machine. Style and palette belong to the whole
 * application, so they are swapped before each test and put back after it. The assertions cover
 * reaching the state and writing the file; the look itself is left to the eye.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>

#include "app/Support/EditorHarness.h"
#include "app/Support/WaitFor.h"
#include "app/Window/Sheets/AddFilesSheet.h"
#include "app/Window/Sheets/AddStreamSheet.h"
#include "app/Window/Sheets/ExportSheet.h"
#include "app/Window/Sheets/NewVideoSheet.h"
#include "app/Window/Theme.h"
#include "platform/system/UserError.h"
#include "support/RunTarvi.h"

namespace tarvi {
namespace {

// Pictures of the sheets as a person sees them, written to the build folder's "pictures/sheets"
// folder for a look by eye after a change.
class SheetPicturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(folder));
        // Keeps the name and not the pointer, because the application owns its style and may
        // delete it when another is set; TearDown builds a new one from the name.
        style_ = QApplication::style()->name();
        palette_ = QApplication::palette();
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setPalette(Theme::palette());
    }
    void TearDown() override {
        QApplication::setStyle(QStyleFactory::create(style_));
        QApplication::setPalette(palette_);
    }

    // A failed assertion here returns from this helper alone: the calling test is marked failed
    // but runs on to its next picture.
    void save(QWidget& sheet, const QString& name) {
        sheet.show();
        const QImage picture = sheet.grab().toImage();
        ASSERT_FALSE(picture.isNull()) << name.toStdString();
        ASSERT_TRUE(picture.save(folder + "/" + name + ".png")) << name.toStdString();
    }
    // Builds checks with fixed answers. An empty whisperMissing means there is nothing to report,
    // while a text is the message for the sheet to show. The lambdas hold copies, so they stay
    // valid after this call returns.
    static IntakeChecks answering(std::optional<std::string> whisperMissing, bool hasKey) {
        return {.whisperMissing = [whisperMissing] { return whisperMissing; },
                .hasKey = [hasKey] { return hasKey; }};
    }
    // The folders come first, since opening a stream for writing creates the file but not its
    // parents. The single byte is no real media; it just makes the path exist.
    void touch(const Path& file) const {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << "x";
    }

    const QString folder = QFileInfo(QString::fromStdString(tarviBinary())).absolutePath() + "/pictures/sheets";
    EditorHarness harness;
    Editor& editor = *harness.editor;
    QString style_;
    QPalette palette_;
};

TEST_F(SheetPicturesTest, AddFiles) {
    const Path place = harness.folder.path() / "Footage";
    touch(place / "2026-03-07 Stream with a rather long name that does not fit in one line of the sheet.mkv");
    touch(place / "phone" / "IMG_0412.mov");
    AddFilesSheet ready(editor, harness.preferences, {place}, answering(std::nullopt, true));
    // The sheet gets ready some time after it is built, and a grab taken earlier would show an
    // unfinished state.
    ASSERT_TRUE(waitFor([&] { return ready.ready(); }));
    save(ready, "add-files");

    // This path is not created, so the sheet has nothing to add; together with the missing tool
    // and key it shows the empty state with its messages.
    AddFilesSheet missing(editor, harness.preferences, {place / "none"},
                          answering("whisper is not installed. Install whisper.cpp so that whisper-cli is on your "
                                    "PATH, for example from your distribution's packages.",
                                    false));
    ASSERT_TRUE(waitFor([&] { return missing.ready(); }));
    save(missing, "add-files-empty");
}

TEST_F(SheetPicturesTest, AddStream) {
    const Path place = harness.folder.path() / "Streams";
    touch(place / "2026-03-07 Evening stream.mkv");
    std::filesystem::create_directories(place);
    // The list of times shares the recording's name up to the extension, and sits in the same
    // folder.
    std::ofstream(place / "2026-03-07 Evening stream.csv") << "0:10\n0:20\n1:02:03\n";
    AddStreamSheet found(editor, harness.preferences, place / "2026-03-07 Evening stream.mkv",
                         answering(std::nullopt, false));
    found.show();
    ASSERT_TRUE(waitFor([&] { return found.settled(); }));
    save(found, "add-stream");

    AddStreamSheet empty(editor, harness.preferences, std::nullopt, answering(std::nullopt, true));
    empty.show();
    ASSERT_TRUE(waitFor([&] { return empty.settled(); }));
    save(empty, "add-stream-empty");
}

TEST_F(SheetPicturesTest, NewVideo) {
    NewVideoSheet sheet(editor);
    save(sheet, "new-video");
}

TEST_F(SheetPicturesTest, Export) {
    // A copy, so the changes below do not touch the harness's project.
    Video video = editor.project().videos.front();
    // The title has characters that are awkward in file names, and an ampersand, which Qt labels
    // can take as a shortcut mark.
    video.title = "Talk 1/2: Q&A";
    video.cuts.front().muted = true;
    // The look has to be set before its mix is reached through the arrow, as following an empty
    // optional is undefined.
    video.look = Look();
    video.look->mix = Mix();
    video.look->mix->muted = std::vector{Monitoring::Lane::sounds};
    // Gives a rate of 60 for whatever is asked and fails on export, so no media is read or written
    // and the error text is the same on each run.
    const ExportSheet::Services failing{
        .sourceRate = [](const Video&, const Project&, const std::set<Uuid>&) { return 60.0; },
        .exportVideo = [](const ExportJob&, const Exporter::Progress&,
                          std::stop_token) { throw UserError("“talk.mp4” could not be written: No space left on device."); },
    };
    ExportSheet sheet(editor, harness.preferences, video, failing);
    sheet.show();
    ASSERT_TRUE(waitFor([&] { return sheet.sourceRate().has_value(); }));
    save(sheet, "export");

    // The answer must be in place before the click that starts the export. The failure arrives
    // later, hence the wait for problem().
    harness.ui.saveAnswer = harness.folder.path() / "talk.mp4";
    for (auto* button : sheet.findChildren<QPushButton*>())
        if (button->text() == "Export…") button->click();
    ASSERT_TRUE(waitFor([&] { return sheet.problem().has_value(); }));
    save(sheet, "export-failed");
}

}  // namespace
}  // namespace tarvi

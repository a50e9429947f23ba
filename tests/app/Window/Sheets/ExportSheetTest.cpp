/*
 * Tests the export sheet from choosing options to the end of an export, whether it succeeds,
 * fails, is stopped, or loses its sheet on the way. In most tests a fake exporter takes the place
 * of the real one: it runs on a worker thread, records the job, sends its progress reports and
 * then blocks until the test releases it or a stop is requested. That lets a test examine the
 * sheet in the middle of an export and send reports after its end. One test runs the real exporter
 * and listens to the movie it writes.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include "app/Editor/Workers.h"
#include "app/Support/EditorHarness.h"
#include "app/Support/WaitFor.h"
#include "app/Window/Sheets/ExportSheet.h"
#include "core/Render/MediaProject.h"
#include "platform/system/Cancelled.h"

namespace tarvi {
namespace {

// An exporter on the sheet's worker that reports what the test tells it, out of order if so, and
// ends when the test lets it (or when stopped). It keeps the progress report, so that the test
// can send a report after the export has ended.
class FakeExporter {
public:
    // Sent in this order, so the second report is lower than the first and a sheet that simply
    // showed the latest one would step back to 0.3.
    std::vector<double> reports{0.5, 0.3};
    // When set, the export ends with this text as a user error after its release. Set it before
    // the release, since the worker reads it then.
    std::optional<std::string> failure;

    // The returned function points back to this object, which must therefore outlive each export
    // started with it.
    ExportSheet::Services::Export function() {
        return [this](const ExportJob& job, const Exporter::Progress& progress, std::stop_token stop) {
            std::unique_lock lock(mutex_);
            jobs_.push_back(job);
            progress_ = progress;
            // The reports are sent while the mutex is held, so a progress callback must not call
            // back into this class.
            for (const double fraction : reports) progress(fraction);
            std::stop_callback wake(stop, [this] {
                const std::lock_guard held(mutex_);
                changed_.notify_all();
            });
            // Raised only after the job is stored and the reports are sent. A test that has seen
            // the count go up can therefore read the job.
            ++started_;
            // Waiting gives up the mutex, which lets the test's thread call the other methods.
            // Releases are counted, so one given before the export gets here is not lost.
            changed_.wait(lock, [&] { return released_ > 0 || stop.stop_requested(); });
            // A stop wins over a release, and the release is then left for the next export.
            if (stop.stop_requested()) throw Cancelled();
            // Each release ends one export.
            --released_;
            if (failure) throw UserError(*failure);
        };
    }
    void release() {
        const std::lock_guard held(mutex_);
        ++released_;
        changed_.notify_all();
    }
    // Counts the exports ever started, including those that have ended, so callers compare it with
    // an earlier value.
    int started() {
        const std::lock_guard held(mutex_);
        return started_;
    }
    // Jobs are kept in the order they started. An index with no job throws instead of returning an
    // empty job.
    ExportJob job(std::size_t index) {
        const std::lock_guard held(mutex_);
        return jobs_.at(index);
    }
    // A report from the export's thread after it has ended.
    void reportLate(double fraction) {
        // The callback is copied under the lock but called outside it, so it runs without the
        // mutex held.
        Exporter::Progress progress;
        {
            const std::lock_guard held(mutex_);
            progress = progress_;
        }
        progress(fraction);
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<ExportJob> jobs_;
    Exporter::Progress progress_;
    int started_ = 0;
    int released_ = 0;
};

class ExportSheetTest : public ::testing::Test {
protected:
    EditorHarness harness;
    Editor& editor = *harness.editor;
    FakeExporter exporter;
    // A test may replace this before it makes a sheet, as the one with the real exporter does.
    ExportSheet::Services::Export exportVideo = exporter.function();
    // Copied into the service when a sheet is made, so a change affects only sheets made
    // afterwards.
    double footageRate = 30;
    int closed = 0;

    // Returns once the footage rate has arrived, so tests see the final frame rate choice and not
    // the one shown before it.
    std::unique_ptr<ExportSheet> sheet(Video video) {
        ExportSheet::Services services{
            .sourceRate = [rate = footageRate](const Video&, const Project&, const std::set<Uuid>&) { return rate; },
            .exportVideo = exportVideo,
        };
        auto made = std::make_unique<ExportSheet>(editor, harness.preferences, std::move(video), std::move(services));
        made->setCloseSheet({[this] { ++closed; }});
        made->show();
        EXPECT_TRUE(waitFor([&] { return made->sourceRate().has_value(); }));
        return made;
    }
    std::unique_ptr<ExportSheet> sheet() { return sheet(editor.project().videos.front()); }
    static QPushButton* button(QWidget& sheet, const QString& title) {
        for (auto* each : sheet.findChildren<QPushButton*>())
            if (each->text() == title) return each;
        return nullptr;
    }
    static QCheckBox* toggle(QWidget& sheet, const QString& title) {
        for (auto* each : sheet.findChildren<QCheckBox*>())
            if (each->text() == title) return each;
        return nullptr;
    }
    // Chooses the place in the save panel and waits for the exporter to start.
    void exportTo(ExportSheet& sheet, const Path& file) {
        // Passing a new file each time also covers a second export on the same sheet, because the
        // wait is for the count to rise above its value before the click.
        harness.ui.saveAnswer = file;
        const int before = exporter.started();
        button(sheet, "Export…")->click();
        ASSERT_TRUE(waitFor([&] { return exporter.started() > before; }));
    }
    // The form's resting state: no progress, Export and Cancel shown, Stop and the bar hidden. It
    // holds only for a sheet on screen, as a widget in a hidden window does not count as visible.
    static bool idle(ExportSheet& sheet) {
        return !sheet.progress() && button(sheet, "Export…")->isVisible() && button(sheet, "Cancel")->isVisible() &&
               !button(sheet, "Stop")->isVisible() && !sheet.findChild<QProgressBar*>()->isVisible();
    }
};

// Where two rates are equally near, the lower one wins: 40 is 10 away from both 30 and 50 and
// gives 30, and 55 gives 50 rather than 60. A footage rate of 27 gives 25, which is 2 away against
// 3. Only an exact match gets the words about the footage.
TEST_F(ExportSheetTest, TheNearestOfferedRateIsPreselected) {
    const struct {
        double footage;
        double chosen;
        const char* row;
    } cases[] = {{40, 30, "30 fps"}, {55, 50, "50 fps"}, {27, 25, "25 fps"}, {48, 50, "50 fps"},
                 {60, 60, "60 fps, as the footage"}, {30, 30, "30 fps, as the footage"}};
    for (const auto& each : cases) {
        footageRate = each.footage;
        auto shown = sheet();
        EXPECT_EQ(shown->rate(), each.chosen) << each.footage;
        EXPECT_EQ(shown->findChild<QComboBox*>()->currentText(), each.row) << each.footage;
    }
}

TEST_F(ExportSheetTest, BeforeTheFootageAnswersThirtyIsShownPlain) {
    // Built directly, without the helper's wait, so the 60 from the service has not reached the
    // combo box when the rows are read.
    ExportSheet shown(editor, harness.preferences, editor.project().videos.front(),
                      {.sourceRate = [](const Video&, const Project&, const std::set<Uuid>&) { return 60.0; },
                       .exportVideo = exporter.function()});
    EXPECT_EQ(shown.findChild<QComboBox*>()->currentText(), "30 fps");
    QStringList rows;
    for (int row = 0; row < shown.findChild<QComboBox*>()->count(); ++row) rows << shown.findChild<QComboBox*>()->itemText(row);
    EXPECT_EQ(rows, QStringList({"24 fps", "25 fps", "30 fps", "50 fps", "60 fps"}));
}

// The two options are independent. A muted cut brings up only the one for clips, sounds and songs,
// muted lanes only the one for tracks, and a video with nothing muted shows neither.
TEST_F(ExportSheetTest, MutedOptionsShowForWhatTheVideoMutes) {
    Video plain = editor.project().videos.front();
    Video mutedCut = plain;
    mutedCut.cuts.front().muted = true;
    Video mutedLanes = plain;
    // The look and its mix are both optional, so each has to be created before the muted lanes can
    // be set.
    mutedLanes.look = Look();
    mutedLanes.look->mix = Mix();
    mutedLanes.look->mix->muted = std::vector{Monitoring::Lane::music, Monitoring::Lane::video};
    const struct {
        const Video* video;
        bool rows;
        bool blocks;
    } cases[] = {{&plain, false, false}, {&mutedCut, false, true}, {&mutedLanes, true, false}};
    for (const auto& each : cases) {
        auto shown = sheet(*each.video);
        EXPECT_EQ(toggle(*shown, "Include muted tracks")->isVisible(), each.rows);
        EXPECT_EQ(toggle(*shown, "Include muted clips, sounds and songs")->isVisible(), each.blocks);
    }
    EXPECT_EQ(ExportSheet::mutedRowsHelp(mutedLanes), "Rows muted on the timeline's headers: Music, Video");
}

// Each slash or colon becomes one hyphen and the rest stays, so the colon and space in the title
// turn into a hyphen and a space.
TEST_F(ExportSheetTest, TheProposedNameLosesSlashesAndColons) {
    EXPECT_EQ(ExportSheet::proposedName("Talk 1/2: Q&A"), "Talk 1-2- Q&A");
    EXPECT_EQ(ExportSheet::proposedName("Plain"), "Plain");
}

TEST_F(ExportSheetTest, AnExportWritesWithTheChosenOptionsAndShowsTheMovie) {
    harness.preferences.set("captionFonts", "Sarabun");
    Video video = editor.project().videos.front();
    video.title = "Talk 1/2: Q&A";
    video.cuts.front().muted = true;
    // Not an offered rate; the nearest is 50, which is what the job must carry below.
    footageRate = 48;
    auto shown = sheet(video);
    toggle(*shown, "Subtitles file (.srt) beside it")->click();
    toggle(*shown, "Include muted clips, sounds and songs")->click();
    const Path file = harness.folder.path() / "out" / "talk.mp4";
    exportTo(*shown, file);

    ASSERT_EQ(harness.ui.saveRequests.size(), 1u);
    EXPECT_EQ(harness.ui.saveRequests[0].name, "Talk 1-2- Q&A");
    // No folder has been stored yet, so the panel is given none. After a successful export the
    // file's folder is stored and offered to the next sheet.
    EXPECT_EQ(harness.ui.saveRequests[0].folder, std::nullopt);
    const ExportJob job = exporter.job(0);
    EXPECT_EQ(job.video, video);
    EXPECT_EQ(job.file, file);
    EXPECT_EQ(job.frameRate, 50);
    EXPECT_TRUE(job.subtitles);
    // The tracks option was never clicked, so it must stay off although the one for muted clips is
    // on.
    EXPECT_FALSE(job.mutedRows);
    EXPECT_TRUE(job.mutedBlocks);
    EXPECT_EQ(job.fonts, "Sarabun");
    EXPECT_EQ(job.package, harness.package);

    // The reports arrive out of order; the bar never moves back.
    ASSERT_TRUE(waitFor([&] { return shown->progress() == 0.5; }));
    EXPECT_FALSE(shown->findChild<QComboBox*>()->isEnabled());
    EXPECT_TRUE(button(*shown, "Stop")->isVisible());
    EXPECT_FALSE(button(*shown, "Export…")->isVisible());
    exporter.release();
    ASSERT_TRUE(waitFor([&] { return closed == 1; }));
    EXPECT_EQ(harness.ui.revealed, std::vector<Path>{file});
    EXPECT_EQ(harness.preferences.string(ExportSheet::kFolderKey), file.parent_path().string());

    // The next sheet, in any window, opens there, keeping the subtitles choice.
    auto next = sheet();
    EXPECT_TRUE(toggle(*next, "Subtitles file (.srt) beside it")->isChecked());
    // With no answer the panel counts as cancelled, and the sheet must return to its form without
    // starting an export.
    harness.ui.saveAnswer.reset();
    button(*next, "Export…")->click();
    EXPECT_EQ(harness.ui.saveRequests.back().folder, file.parent_path());
    EXPECT_TRUE(idle(*next));
}

// Each option is turned on alone and the finished movie is checked for both muted parts, so
// swapped options would fail here even if the job looked right.
TEST_F(ExportSheetTest, EachMutedChoiceReachesTheMovieAsItself) {
    Video video;
    // The video is filled in from inside the edit, because the helper adds its footage to the
    // project being edited.
    editor.edit("Footage", [&](Project& project) { video = mediaTest::mutedParts(project, harness.folder.path()); });
    editor.setMissing({});
    // Only the export is real here; the frame rate still comes from the fixture's fixed answer.
    exportVideo = ExportSheet::Services::ofMedia().exportVideo;
    struct Case {
        const char* choice;
        mediaTest::HeardParts heard;
    };
    for (const auto& [choice, heard] : {Case{"Include muted tracks", {.mutedRow = true}},
                                        Case{"Include muted clips, sounds and songs", {.mutedClip = true}}}) {
        SCOPED_TRACE(choice);
        auto shown = sheet(video);
        toggle(*shown, choice)->click();
        const Path movie = harness.folder.path() / "out.mp4";
        harness.ui.saveAnswer = movie;
        // The counter keeps rising across the cases, so each one waits for its own close.
        const int before = closed;
        button(*shown, "Export…")->click();
        // A problem ends the wait as well, so a failed export is reported with its message instead
        // of running into the time limit.
        ASSERT_TRUE(waitFor([&] { return closed > before || shown->problem(); }, 120000));
        ASSERT_FALSE(shown->problem()) << shown->problem()->toStdString();
        const auto [clip, row] = mediaTest::heardParts(movie);
        EXPECT_EQ(clip, heard.mutedClip);
        EXPECT_EQ(row, heard.mutedRow);
    }
}

// Cancelling the save panel leaves the message in place; only choosing a new place clears it.
TEST_F(ExportSheetTest, AFailureStaysUntilANewPlaceIsChosen) {
    exporter.failure = "“talk.mp4” could not be written: the disk is full.";
    auto shown = sheet();
    exportTo(*shown, harness.folder.path() / "talk.mp4");
    exporter.release();
    ASSERT_TRUE(waitFor([&] { return shown->problem().has_value(); }));
    EXPECT_EQ(*shown->problem(), "The video could not be exported. “talk.mp4” could not be written: the disk is full.");
    EXPECT_TRUE(idle(*shown));
    EXPECT_TRUE(shown->findChild<QComboBox*>()->isEnabled());
    EXPECT_EQ(closed, 0);

    harness.ui.saveAnswer.reset();
    button(*shown, "Export…")->click();
    EXPECT_TRUE(shown->problem().has_value());

    exporter.failure.reset();
    exportTo(*shown, harness.folder.path() / "again.mp4");
    // Checked before the release, which shows that the message goes away when the new export
    // starts and not when it succeeds.
    EXPECT_FALSE(shown->problem().has_value());
    exporter.release();
    EXPECT_TRUE(waitFor([&] { return closed == 1; }));
}

// Escape has two meanings: during an export it stops the export and keeps the sheet open without a
// problem message, and on the idle form it closes the sheet.
TEST_F(ExportSheetTest, EscapePressesStopWhileExportingAndTheSheetStays) {
    auto shown = sheet();
    exportTo(*shown, harness.folder.path() / "talk.mp4");
    QTest::keyClick(shown.get(), Qt::Key_Escape);
    ASSERT_TRUE(waitFor([&] { return !shown->progress(); }));
    EXPECT_EQ(closed, 0);
    EXPECT_FALSE(shown->problem().has_value());
    EXPECT_TRUE(idle(*shown));
    EXPECT_TRUE(harness.ui.revealed.empty());

    // A report of the stopped export that comes late changes nothing.
    exporter.reportLate(0.9);
    // Lets a report that was queued for the sheet's thread arrive before the form is checked;
    // without this the check could pass too early.
    QCoreApplication::processEvents();
    EXPECT_TRUE(idle(*shown));

    QTest::keyClick(shown.get(), Qt::Key_Escape);
    EXPECT_EQ(closed, 1);
}

// The same late report as after a stop, but here the export ended by an error, so the form must
// stay enabled and no progress may return.
TEST_F(ExportSheetTest, ALateReportAfterAFailureLeavesTheFormAlone) {
    exporter.failure = "no room";
    auto shown = sheet();
    exportTo(*shown, harness.folder.path() / "talk.mp4");
    exporter.release();
    ASSERT_TRUE(waitFor([&] { return shown->problem().has_value(); }));
    exporter.reportLate(0.7);
    QCoreApplication::processEvents();
    EXPECT_TRUE(idle(*shown));
    EXPECT_TRUE(shown->findChild<QComboBox*>()->isEnabled());
}

// The export is never released, so the wait for the workers can end only if destroying the sheet
// requests a stop. The late report then calls the callback of a sheet that no longer exists.
TEST_F(ExportSheetTest, ClosingTheSheetStopsTheExport) {
    auto shown = sheet();
    exportTo(*shown, harness.folder.path() / "talk.mp4");
    shown.reset();
    // The export ends by the stop alone; its ending and a late report reach nothing.
    Workers::waitForDone();
    exporter.reportLate(0.8);
    QCoreApplication::processEvents();
    EXPECT_TRUE(harness.ui.revealed.empty());
}

}  // namespace
}  // namespace tarvi

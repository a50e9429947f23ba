#include <gtest/gtest.h>

#include <filesystem>

#include <QFileDialog>
#include <QPointer>
#include <QProgressBar>

#include "app/Support/Person.h"
#include "app/Support/ShellHarness.h"
#include "app/Window/ProjectWindowController.h"
#include "core/Format/ProjectPackage.h"
#include "support/MovieProbe.h"
#include "support/TestMedia.h"

namespace tarvi {
namespace {

// A project whose one video plays the whole of a movie, with an export folder beside it.
class ExportJourney : public testing::Test {
protected:
    ShellHarness app;
    Path exports = app.folder.path() / "exports";

    // Opens the package, makes a video of its clip and opens the Export sheet on it.
    QDialog& exportSheet(const Path& package) {
        std::filesystem::create_directories(exports);
        app.launch({"--open", package.string()});
        app.chooseForFirstClip(package, "New Video from Clip");
        EXPECT_TRUE(waitFor([&] { return ProjectPackage::read(package).videos.size() == 1; }));
        Person::press(app.window(), Qt::Key_E, Qt::ControlModifier);
        QDialog* sheet = nullptr;
        waitFor([&] {
            sheet = Person::awaitDialog<QDialog>();
            return sheet && sheet->windowTitle() == "Export";
        });
        if (!sheet) throw std::runtime_error("the Export sheet did not show");
        return *sheet;
    }
    // Answers the save dialog that "Export…" brings with the file's whole path.
    static void exportTo(QDialog& sheet, const Path& file) {
        Person::click(Person::button(sheet, "Export…"));
        auto* place = Person::awaitDialog<QFileDialog>();
        if (!place) throw std::runtime_error("no save dialog showed");
        Person::answer(*place, QString::fromStdString(file.string()));
    }
    // Whether the sheet shows a moving bar and offers Stop.
    static bool showsProgress(QDialog& sheet) {
        const auto* bar = sheet.findChild<QProgressBar*>();
        return bar && bar->isVisible() && bar->value() > bar->minimum() && Person::offers(sheet, "Stop");
    }
    std::vector<Path> exported() const {
        std::vector<Path> found;
        for (const auto& entry : std::filesystem::directory_iterator(exports)) found.push_back(entry.path().filename());
        return found;
    }
    // A package whose clip is a minute long: an export of it is still running when stopped.
    Path longPackage() {
        const Path movie = app.folder.path() / "minute.mp4";
        TestMedia::ffmpeg("-f lavfi -i testsrc=size=160x90:rate=25:duration=60 -f lavfi -i sine=duration=60 "
                          "-c:v libx264 -preset ultrafast -c:a aac -shortest '" + movie.string() + "'");
        return app.packageWithAClip("Long.tvproj", movie);
    }
};

TEST_F(ExportJourney, ExportWritesAVerticalMovieWithSoundAndShowsItsProgress) {
    QDialog& sheet = exportSheet(app.packageWithAClip("Short.tvproj", TestMedia::frames()));
    // A finished export closes the sheet, which then deletes itself: a short one may do so between
    // two looks, so the bar is watched from the start and the sheet only through a guard.
    const QPointer<QDialog> open = &sheet;
    bool moved = false;
    QObject::connect(sheet.findChild<QProgressBar*>(), &QProgressBar::valueChanged, &sheet,
                     [&] { moved = moved || showsProgress(sheet); });
    exportTo(sheet, exports / "Talk");

    // A sanitized build on one processor shared with other tests takes a minute and more for it.
    ASSERT_TRUE(waitFor([&] { return !open || !open->isVisible(); }, 180000)) << "the export did not end";
    EXPECT_TRUE(moved);
    const std::string facts = probeMovie(exports / "Talk.mp4");
    EXPECT_NE(facts.find("width=1080\nheight=1920"), std::string::npos) << facts;
    EXPECT_NE(facts.find("codec_name=aac"), std::string::npos) << facts;
    EXPECT_EQ(exported(), std::vector<Path>{"Talk.mp4"});
}

TEST_F(ExportJourney, StopLeavesNeitherTheMovieNorAPartialFile) {
    QDialog& sheet = exportSheet(longPackage());
    exportTo(sheet, exports / "Stopped.mp4");
    ASSERT_TRUE(waitFor([&] { return showsProgress(sheet); }));

    Person::click(Person::button(sheet, "Stop"));
    ASSERT_TRUE(waitFor([&] { return !Person::offers(sheet, "Stop"); }));
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_EQ(exported(), std::vector<Path>{});
}

TEST_F(ExportJourney, QuittingDuringAnExportEndsItAndLeavesNoFile) {
    QDialog& sheet = exportSheet(longPackage());
    exportTo(sheet, exports / "Quit.mp4");
    ASSERT_TRUE(waitFor([&] { return showsProgress(sheet); }));

    Person::press(sheet, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(app.exits, std::vector<int>{0});
    app.end();
    EXPECT_EQ(exported(), std::vector<Path>{});
}

}  // namespace
}  // namespace tarvi

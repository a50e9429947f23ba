/*
 * Walks through the life of a project as a person at the windows would: making, opening, replacing
 * and closing it, and quitting. The tests start a ShellHarness, act through the start window, file
 * panels and shortcuts, and then look at window titles, files on disk and the exit codes the
 * harness collects. An empty exits list means the application still runs, and a list holding one 0
 * means it quit once, normally. Trash, whisper and read-only packages are set up inside temporary
 * surroundings before the step that needs them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <QAbstractItemView>
#include <QFileDialog>
#include <QMessageBox>

#include "app/Support/Person.h"
#include "app/Editor/Editor.h"
#include "app/Editor/StoredPaths.h"
#include "app/Support/ShellHarness.h"
#include "app/Window/ProjectWindowController.h"
#include "app/Window/RecentRow.h"
#include "core/Format/ProjectPackage.h"
#include "core/Transcription/Whisper.h"
#include "platform/system/Files.h"
#include "platform/system/UserError.h"
#include "support/ReadOnlyFolder.h"
#include "support/ScopedEnvironment.h"
#include "support/StandInWhisper.h"
#include "support/TestMedia.h"

namespace tarvi {
namespace {

// The start window once it shows.
QWidget& startWindow() {
    QWidget* found = nullptr;
    // Looks through the top-level widgets again on each poll, as the window may not exist yet on
    // the first one.
    waitFor([&found] {
        for (QWidget* each : QApplication::topLevelWidgets())
            if (each->isVisible() && each->windowTitle() == "Welcome to Tarvi") found = each;
        return found != nullptr;
    });
    // The function returns a reference, so a missing window has to end in an exception, which
    // fails the calling test.
    if (!found) throw std::runtime_error("the start window did not show");
    return *found;
}

TEST(ProjectJourney, NewProjectFromTheStartWindowMakesThePackageAndOpensItsWindow) {
    ShellHarness app;
    app.launch();
    Person::click(Person::button(startWindow(), "New Project"));
    auto* panel = Person::awaitDialog<QFileDialog>();
    ASSERT_NE(panel, nullptr);
    const Path package = app.folder.path() / "Trip.tvproj";
    // Typed without an extension: the package is expected at Trip.tvproj, while the window title
    // is plain Trip.
    Person::answer(*panel, QString::fromStdString((app.folder.path() / "Trip").string()));

    EXPECT_EQ(app.window().windowTitle(), "Trip");
    EXPECT_TRUE(std::filesystem::is_regular_file(package / "project.json"));
    EXPECT_TRUE(app.errors.empty());
}

TEST(ProjectJourney, OpenFromTheStartWindowOpensThePackageChosen) {
    ShellHarness app;
    const Path package = app.folder.path() / "Kept.tvproj";
    ProjectPackage::create(package);
    app.launch();
    Person::click(Person::button(startWindow(), "Open Project"));
    auto* panel = Person::awaitDialog<QFileDialog>();
    ASSERT_NE(panel, nullptr);
    Person::answer(*panel, QString::fromStdString(package.string()));

    EXPECT_EQ(app.window().windowTitle(), "Kept");
    EXPECT_TRUE(app.errors.empty());
}

TEST(ProjectJourney, OpenGoesIntoATypedFolderAndOpensAPackageDoubleClickedThere) {
    ShellHarness app;
    const Path projects = app.folder.path() / "projects";
    // The projects folder is not made beforehand, so this counts on create making the parent
    // folder too.
    ProjectPackage::create(projects / "Kept.tvproj");
    app.launch();
    Person::click(Person::button(startWindow(), "Open Project"));
    auto* panel = Person::awaitDialog<QFileDialog>();
    ASSERT_NE(panel, nullptr);
    // A folder as the answer does not close the panel but moves it there, which the double click
    // below depends on.
    Person::answer(*panel, QString::fromStdString(projects.string()));
    // Found by the object name that Qt's own file dialog gives its list, so this needs Qt's dialog
    // and not a native one.
    Person::doubleClickRow(*panel->findChild<QAbstractItemView*>(QStringLiteral("listView")), "Kept.tvproj");

    EXPECT_EQ(app.window().windowTitle(), "Kept");
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(app.errors.empty()) << app.errors.front().toStdString();
}

TEST(ProjectJourney, NewProjectOverAnExistingPackageReplacesItOnceAgreed) {
    ShellHarness app;
    // The desktop trash lives under XDG_DATA_HOME, so the replaced package lands in the test's
    // folder and not in the trash of whoever runs the tests.
    ScopedEnvironment data("XDG_DATA_HOME", (app.folder.path() / "data").string());
    const Path package = app.folder.path() / "Trip.tvproj";
    ProjectPackage::create(package);
    // A marker that a new package would not hold: it tells the old package from the new one at the
    // same path.
    Files::writeAtomically(package / "kept.txt", "old");
    app.launch();
    Person::click(Person::button(startWindow(), "New Project"));
    auto* panel = Person::awaitDialog<QFileDialog>();
    ASSERT_NE(panel, nullptr);
    Person::answer(*panel, QString::fromStdString((app.folder.path() / "Trip").string()));
    auto* question = Person::awaitDialog<QMessageBox>();
    ASSERT_NE(question, nullptr);
    Person::click(Person::button(*question, "Replace"));

    EXPECT_EQ(app.window().windowTitle(), "Trip");
    EXPECT_FALSE(Files::exists(package / "kept.txt"));
    // Replacing moves the old package to the trash whole, so its content can still be got back.
    EXPECT_TRUE(Files::exists(app.folder.path() / "data" / "Trash" / "files" / "Trip.tvproj" / "kept.txt"));
}

// The package of the project open in the only window, replaced: its window goes and the new
// project's comes in its place, the application running all the while.
TEST(ProjectJourney, NewProjectOverTheProjectOfTheOnlyWindowOpensItInItsPlaceAndKeepsRunning) {
    ShellHarness app;
    ScopedEnvironment data("XDG_DATA_HOME", (app.folder.path() / "data").string());
    const Path package = app.folder.path() / "Trip.tvproj";
    ProjectPackage::create(package);
    Files::writeAtomically(package / "kept.txt", "old");
    app.launch({"--open", package.string()});
    // Kept only to compare addresses; it is not dereferenced after the replacement, when the
    // window may be gone.
    const ProjectWindowController* replaced = &app.window();
    Person::press(app.window(), Qt::Key_N, Qt::ControlModifier);
    auto* panel = Person::awaitDialog<QFileDialog>();
    ASSERT_NE(panel, nullptr);
    Person::answer(*panel, QString::fromStdString((app.folder.path() / "Trip").string()));
    auto* question = Person::awaitDialog<QMessageBox>();
    ASSERT_NE(question, nullptr);
    Person::click(Person::button(*question, "Replace"));

    // The old window is let go later: the new one is another.
    ASSERT_TRUE(waitFor([&] {
        // One document, another window and that window visible: checking the count alone would
        // already pass while the old project is still open.
        const auto& open = app.controller().documents();
        return open.size() == 1 && &open.front()->window() != replaced && open.front()->window().isVisible();
    }));
    EXPECT_FALSE(Files::exists(package / "kept.txt"));
    EXPECT_EQ(app.window().windowTitle(), "Trip");
    // With one window only, closing the old one could be taken for the last window closing and
    // quit the application.
    EXPECT_EQ(app.exits, std::vector<int>{});
    // Closing that window is still the end.
    Person::press(app.window(), Qt::Key_W, Qt::ControlModifier);
    EXPECT_TRUE(waitFor([&] { return app.exits == std::vector<int>{0}; }));
}

TEST(ProjectJourney, ClosingTheLastWindowQuitsAndTheNextStartOffersTheProjectAmongTheRecent) {
    ShellHarness app;
    const Path package = app.folder.path() / "Again.tvproj";
    ProjectPackage::create(package);
    app.launch({"--open", package.string()});
    Person::press(app.window(), Qt::Key_W, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([&] { return app.exits == std::vector<int>{0}; }));
    // Ends the first run completely; the second launch uses the same harness, which is how the
    // recent project is still known.
    app.end();

    app.launch();
    const auto rows = startWindow().findChildren<RecentRow*>();
    ASSERT_EQ(rows.size(), 1);
    Person::click(*rows.front());
    EXPECT_EQ(app.window().windowTitle(), "Again");
}

TEST(ProjectJourney, AReadOnlyPackageSaysOnceThatChangesCannotBeSavedAndCtrlQStillQuits) {
    ShellHarness app;
    const Path package = app.folder.path() / "Fixed.tvproj";
    ProjectPackage::create(package);
    // Taken after create, which has to write into the folder, and held until the test ends.
    const ReadOnlyFolder fixed(package);
    // Permission bits do not stop a root user, for instance, and then there is nothing to test.
    if (!fixed.held()) GTEST_SKIP() << "no folder can be made read-only here";
    app.launch({"--open", package.string()});
    ProjectWindowController& window = app.window();
    Editor& editor = app.controller().documents().front()->editor();
    // An assertion, because the next line dereferences the toast.
    ASSERT_TRUE(editor.toast());
    const QString notice = *editor.toast();
    EXPECT_TRUE(notice.startsWith("Changes to “Fixed” cannot be saved: “Fixed.tvproj” could not be written: ")) << notice.toStdString();

    // Any change would do here; the language is one that can be read back from the package below.
    editor.edit("Rename", [](Project& project) { project.language = "de"; });
    auto saved = editor.saved();
    ASSERT_TRUE(waitFor([&] { return saved.isFinished(); }));
    // The save has finished by failing, and waiting on the future throws the error it stored.
    EXPECT_THROW(saved.waitForFinished(), UserError);
    // Lets whatever the failed save has queued run first, so that a second notice would have
    // replaced the toast by the next check.
    QCoreApplication::processEvents();
    EXPECT_EQ(editor.toast(), notice);

    Person::press(window, Qt::Key_Q, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([&] { return app.exits == std::vector<int>{0}; }));
    app.end();
    // Quitting went through without a question about the unsaved change, the project is still
    // remembered as open, and the package on disk kept its unset language.
    EXPECT_EQ(app.askedToDrop, 0);
    EXPECT_EQ(StoredPaths::read(app.preferences, "openProjects"), std::vector<Path>{package});
    EXPECT_EQ(ProjectPackage::read(package).language, std::nullopt);
}

TEST(ProjectJourney, ClosingTheLastWindowDuringATranscriptionQuitsWhenTheJobEnds) {
    StandInWhisper whisper;
    if (StandInWhisper::shadowed()) GTEST_SKIP() << "whisper-cli is installed here";
    std::filesystem::create_directories(Whisper::standardModel().parent_path());
    std::ofstream(Whisper::standardModel()) << "model";
    const Path release = whisper.folder() / "release";
    // The script looks for the release file every 10 ms and writes its answer, one piece from 100
    // to 900, only once that file is there. The test thus decides how long the job lasts.
    whisper.write("while [ ! -e '" + release.string() + "' ]; do sleep 0.01; done\n"
                  "echo '{\"transcription\":[{\"offsets\":{\"from\":100,\"to\":900},\"text\":\" hello\"}]}'"
                  " > \"$base.json\"\n");
    ShellHarness app;
    // However the test ends, the stand-in is let go before the harness waits for its job: a
    // failed step then fails the test instead of hanging it.
    struct Release {
        const Path& path;
        ~Release() { std::ofstream(path) << "go"; }
    } releaseAtEnd{release};
    const Path package = app.packageWithAClip("Busy.tvproj", TestMedia::frames());
    app.launch({"--open", package.string()});
    app.chooseForFirstClip(package, "Transcribe on This Computer");
    // Closing before the job has begun would test an ordinary close instead.
    ASSERT_TRUE(waitFor([&] { return whisper.ran(); }));

    Person::press(app.window(), Qt::Key_W, Qt::ControlModifier);
    // The window's document goes at once, although the job is still held; only the quitting waits
    // for it.
    ASSERT_TRUE(waitFor([&] { return app.controller().documents().empty(); }));
    EXPECT_EQ(app.exits, std::vector<int>{});
    std::ofstream(release) << "go";
    EXPECT_TRUE(waitFor([&] { return app.exits == std::vector<int>{0}; }));
}

}  // namespace
}  // namespace tarvi

/*
 * Drives the application through its dialogs with key presses and clicks, then judges the outcome
 * by what the project package holds on disk. Each test launches a ShellHarness on a package,
 * brings up a dialog, answers it and polls with waitFor, since the effects arrive after the click.
 * Where something must happen exactly once, the application is ended first and the stored history
 * or activity is counted.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <QFileDialog>
#include <QLineEdit>
#include <QInputDialog>
#include <QMessageBox>
#include <QTest>

#include "app/Support/OpenRouterStandIn.h"
#include "app/Support/Person.h"
#include "app/Support/ShellHarness.h"
#include "app/Window/ProjectWindowController.h"
#include "core/AI/Activity.h"
#include "core/Format/ProjectPackage.h"
#include "platform/system/Files.h"
#include "support/TestMedia.h"

namespace tarvi {
namespace {

TEST(DialogJourney, AddFilesTakesTheMoviesChosenThroughTheSheet) {
    ShellHarness app;
    const Path package = app.folder.path() / "Added.tvproj";
    ProjectPackage::create(package);
    const Path movies = app.folder.path() / "movies";
    std::filesystem::create_directories(movies);
    // Two names of their own, as both are typed into the panel below.
    std::filesystem::copy_file(TestMedia::frames(), movies / "first.mp4");
    std::filesystem::copy_file(TestMedia::phone(), movies / "second.mov");
    app.launch({"--open", package.string()});

    Person::press(app.window(), Qt::Key_I, Qt::ControlModifier);
    auto* panel = Person::awaitDialog<QFileDialog>();
    ASSERT_NE(panel, nullptr);
    // Into the folder, then both names typed into the name field.
    Person::answer(*panel, QString::fromStdString(movies.string()));
    auto* field = panel->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    // Qt's file dialog takes several files as quoted names with a space between them.
    QTest::keyClicks(field, QStringLiteral("\"first.mp4\" \"second.mov\""));
    QTest::keyClick(field, Qt::Key_Return);
    QDialog* sheet = nullptr;
    // The first dialog found may still be the file panel, so the title and the Add button are
    // checked until the sheet itself is there. The lambda leaves it in sheet for the click.
    ASSERT_TRUE(waitFor([&] {
        sheet = Person::awaitDialog<QDialog>();
        return sheet && sheet->windowTitle() == "Add Files" && Person::offers(*sheet, "Add");
    }));
    Person::click(Person::button(*sheet, "Add"));

    ASSERT_TRUE(waitFor([&] { return ProjectPackage::read(package).sources.size() == 2; }));
    const Project added = ProjectPackage::read(package);
    // Two sources alone would not do: each must also have a clip that refers to it by id.
    for (const Source& source : added.sources)
        EXPECT_TRUE(std::ranges::any_of(added.clips, [&](const Clip& clip) { return clip.source == source.id; }))
            << source.path;
}

TEST(DialogJourney, RenameClipStoresTheTypedNameAndCancellingStoresNothing) {
    ShellHarness app;
    const Path package = app.packageWithAClip("Named.tvproj", TestMedia::frames());
    app.launch({"--open", package.string()});

    app.chooseForFirstClip(package, "Rename Clip…");
    auto* cancelled = Person::awaitDialog<QInputDialog>();
    ASSERT_NE(cancelled, nullptr);
    QTest::keyClicks(cancelled->focusWidget(), "Discarded");
    Person::press(*cancelled, Qt::Key_Escape);
    // The cancelled dialog must be gone before the next is asked for, or awaitDialog could hand
    // back the old one.
    ASSERT_TRUE(waitFor([] { return QApplication::activeModalWidget() == nullptr; }));

    app.chooseForFirstClip(package, "Rename Clip…");
    auto* asked = Person::awaitDialog<QInputDialog>();
    ASSERT_NE(asked, nullptr);
    Person::typeAndReturn(*asked, "Opening");
    EXPECT_TRUE(waitFor([&] { return ProjectPackage::read(package).clips.at(0).name == "Opening"; }));
    // The history written as the project closes holds the one rename.
    app.end();
    const std::string history = Files::readText(package / "undo.json");
    int renames = 0;
    // Each search starts one past the last hit and ends at npos. Had the cancelled rename been
    // stored under that title too, the count would be 2.
    for (auto at = history.find("Rename Clip"); at != std::string::npos; at = history.find("Rename Clip", at + 1)) ++renames;
    EXPECT_EQ(renames, 1) << history;
}

TEST(DialogJourney, TheScribeQuestionAnsweredNoStartsNothingAndYesStartsTheJob) {
    // The service answers with status 500, so the job cannot succeed; being asked and being listed
    // in the activity is enough for this test.
    OpenRouterStandIn openRouter({{.status = 500, .body = "{}"}});
    ShellHarness app;
    const Path package = app.packageWithAClip("Asked.tvproj", TestMedia::frames());
    app.launch({"--open", package.string()});

    // Cancel goes first, so a job wrongly started by it would still be counted at the end.
    for (const QString& answer : {QStringLiteral("Cancel"), QStringLiteral("Transcribe")}) {
        app.chooseForFirstClip(package, "Transcribe with Scribe…");
        auto* question = Person::awaitDialog<QMessageBox>();
        ASSERT_NE(question, nullptr);
        // The question is in the body, where every window manager shows it.
        EXPECT_EQ(question->text(), "Transcribe C01 with Scribe?");
        // Only the start is compared, which leaves the amount free to change.
        EXPECT_TRUE(question->informativeText().startsWith("About $")) << question->informativeText().toStdString();
        EXPECT_EQ(question->windowTitle(), "Tarvi");
        Person::click(Person::button(*question, answer));
        ASSERT_TRUE(waitFor([] { return QApplication::activeModalWidget() == nullptr; }));
    }

    // Only the job agreed to ran: it asked the service, and the activity holds it alone.
    EXPECT_TRUE(waitFor([&] { return !openRouter.server.requests().empty(); }));
    // The job must have reached the activity before the application is ended.
    EXPECT_TRUE(waitFor([&] { return !Activity::read(package).empty(); }));
    app.end();
    // Read again after the end, so that the count covers what was written up to then.
    const auto jobs = Activity::read(package);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs.front().title, "Transcribe C01");
}

}  // namespace
}  // namespace tarvi

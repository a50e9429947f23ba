/*
 * Checks the start screen from its parts up to the window. The list view keeps the recent projects
 * that exist on disk and shows a hint when none are left, and dropped links are filtered down to
 * project files. A row turns clicks and keys into a callback with its file, and must decide its
 * tint from where the pointer is now. The window is reached through static calls and should appear
 * just when the controller has nothing open.
 */
#include <gtest/gtest.h>

#include <utility>

#include <QCursor>
#include <QDir>
#include <QEnterEvent>
#include <QImage>
#include <QLabel>
#include <QTest>

#include "app/Support/DocumentHarness.h"
#include "app/Window/RecentRow.h"
#include "app/Window/StartView.h"
#include "app/Window/StartWindow.h"

namespace tarvi {
namespace {

// Reads the files back from the row widgets, so it reports what is shown and not what was passed
// in.
std::vector<Path> rowFiles(const StartView& view) {
    std::vector<Path> files;
    for (const RecentRow* row : view.findChildren<RecentRow*>()) files.push_back(row->file());
    return files;
}

TEST(StartView, ListsOnlyTheRecentProjectsStillOnDisk) {
    TemporaryFolder folder;
    const Path kept = folder.path() / "Kept.tvproj";
    // A project is a folder here, so an empty one is enough to count as being on disk.
    Files::makeFolders(kept);
    const StartView view({folder.path() / "Gone.tvproj", kept}, {});
    EXPECT_EQ(rowFiles(view), std::vector{kept});
    EXPECT_EQ(view.findChild<QLabel*>("RecentsHint"), nullptr);
}

TEST(StartView, WithoutRecentsAHintShows) {
    const StartView view({"/nowhere/Gone.tvproj"}, {});
    EXPECT_TRUE(rowFiles(view).empty());
    const auto* hint = view.findChild<QLabel*>("RecentsHint");
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->text(), "Projects you open are listed here.");
}

TEST(StartView, DropsKeepOnlyExactProjectNamesInOrder) {
    // The three that must drop out are another file type, an extension in capitals and a web
    // address, which names no local file though its ending fits.
    const QList<QUrl> dropped{QUrl::fromLocalFile("/a/One.tvproj"), QUrl::fromLocalFile("/a/clip.mov"),
                              QUrl::fromLocalFile("/a/Loud.TVPROJ"), QUrl::fromLocalFile("/a/Two.tvproj"),
                              QUrl(QStringLiteral("https://example.com/Web.tvproj"))};
    EXPECT_EQ(StartView::projectsAmong(dropped), (std::vector<Path>{"/a/One.tvproj", "/a/Two.tvproj"}));
    EXPECT_TRUE(StartView::projectsAmong({QUrl::fromLocalFile("/a/clip.mov")}).empty());
}

TEST(RecentRow, ShowsTheNameWithoutItsLastExtensionOverTheFolder) {
    const RecentRow row("/work/My.Trip.tvproj", [](const Path&) {}, [](const Path&) {});
    // Just the last extension goes: "My.Trip.tvproj" keeps its inner dot.
    EXPECT_EQ(row.title(), "My.Trip");
    EXPECT_EQ(row.folder(), "/work");
    const RecentRow home(QDir::homePath().toStdString() + "/Videos/A.tvproj", [](const Path&) {}, [](const Path&) {});
    EXPECT_EQ(home.folder(), "~/Videos");
}

TEST(RecentRow, ReturnEnterAndSpaceOpenTheProjectAsAClickDoes) {
    std::vector<Path> opened;
    RecentRow row("/work/Trip.tvproj", [&](const Path& file) { opened.push_back(file); }, [](const Path&) {});
    // The keypad's Enter arrives with the keypad modifier set, so a rule that accepts keys without
    // modifiers alone would miss it. Three of these four presses must open the project.
    const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {{Qt::Key_Return, Qt::NoModifier},
                                                              {Qt::Key_Enter, Qt::KeypadModifier},
                                                              {Qt::Key_Space, Qt::NoModifier},
                                                              {Qt::Key_Return, Qt::ControlModifier}};
    for (const auto& [key, modifiers] : keys) QTest::keyClick(&row, key, modifiers);
    // Ctrl+Return is not Return: it is left to the menus.
    EXPECT_EQ(opened, std::vector<Path>(3, "/work/Trip.tvproj"));
}

TEST(RecentRow, TheTintFollowsThePointerThoughNoLeaveCame) {
    RecentRow row("/work/Trip.tvproj", [](const Path&) {}, [](const Path&) {});
    row.resize(row.sizeHint());
    row.show();
    // The image is filled before drawing because a new QImage holds undefined pixels, which would
    // make two equal rows compare as different.
    const auto drawn = [&row] {
        QImage picture(row.size(), QImage::Format_ARGB32);
        picture.fill(Qt::transparent);
        row.render(&picture);
        return picture;
    };
    // Moves the pointer off first, since it could happen to lie over the new row and tint the
    // picture meant to be plain.
    QCursor::setPos(row.mapToGlobal(QPoint(-50, -50)));
    const QImage plain = drawn();
    QCursor::setPos(row.mapToGlobal(row.rect().center()));
    // Sent by hand, so the test does not depend on the platform reporting the pointer's move.
    QEnterEvent enter(row.rect().center(), row.rect().center(), row.mapToGlobal(row.rect().center()));
    QCoreApplication::sendEvent(&row, &enter);
    EXPECT_NE(drawn(), plain) << "the row under the pointer is not tinted";
    // The pointer went elsewhere and no leave was said (the row moved from under it).
    QCursor::setPos(row.mapToGlobal(QPoint(-50, -50)));
    EXPECT_EQ(drawn(), plain) << "the row stays tinted with the pointer off it";
}

TEST(StartWindow, StaysAwayWhileAProjectIsOpen) {
    DocumentHarness harness;
    // The project must be fully open before the calls below, which are expected to do nothing.
    ASSERT_NE(DocumentHarness::await(harness.controller->open(harness.makePackage("A.tvproj"))), nullptr);
    StartWindow::showIfNothingOpen(*harness.controller);
    StartWindow::showIfNothingOpen(*harness.controller);
    EXPECT_FALSE(StartWindow::shown());
    harness.controller->closeAll();
    StartWindow::showIfNothingOpen(*harness.controller);
    EXPECT_TRUE(StartWindow::shown());
    // The window does not belong to this test's objects, so it has to be closed here or it could
    // remain for later tests.
    StartWindow::close();
    EXPECT_FALSE(StartWindow::shown());
}

}  // namespace
}  // namespace tarvi

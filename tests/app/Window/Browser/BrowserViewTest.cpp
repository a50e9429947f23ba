/*
 * Shows a browser over an editor and checks which page, heading and sheets follow from the sidebar
 * pick, the project and what is dropped. Tests change the editor, then read the page back from the
 * view. The base fixture starts with an empty project and collects the sheets that the editor asks
 * for; the derived one brings footage, clips and ratings. The closing test has no expectations and
 * only saves pictures.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

#include <fstream>

#include "app/Support/EditorHarness.h"
#include "app/Support/WaitFor.h"
#include "app/Window/Browser/BrowserTesting.h"
#include "app/Window/Browser/BrowserView.h"
#include "app/Window/Browser/ClipCards.h"
#include "app/Window/Browser/EmptyProject.h"
#include "app/Window/Browser/WholeSourceGrid.h"
#include "app/Window/Controls/IconButton.h"
#include "app/Window/Controls/PaneHeader.h"

namespace tarvi {
namespace {

using Kind = SidebarPick::Kind;

class BrowserViewTest : public testing::Test {
protected:
    explicit BrowserViewTest(const Project& project = Project()) : harness(project) {
        // Sheets are kept in the order they were asked for instead of being shown, so that a test
        // can read what each one carries.
        harness.editor->present = [this](EditorSheet sheet) { sheets.push_back(std::move(sheet)); };
    }

    std::unique_ptr<BrowserView> open() {
        auto view = std::make_unique<BrowserView>(*harness.editor, harness.preferences);
        view->resize(560, 420);
        view->show();
        return view;
    }
    // The labels come first and the buttons after them, wherever they stand on the page, and the
    // expected lists follow that order. The widget itself is looked at too, because findChildren()
    // leaves it out and a page may be nothing but a label.
    static QStringList texts(QWidget& widget) {
        QStringList found;
        if (const auto* label = qobject_cast<QLabel*>(&widget)) found << label->text();
        for (const QLabel* label : widget.findChildren<QLabel*>()) found << label->text();
        for (const QPushButton* button : widget.findChildren<QPushButton*>()) found << button->text();
        return found;
    }
    // Drops URLs on the browser; whether it took them.
    bool drop(BrowserView& view, const QList<QUrl>& urls) {
        QMimeData data;
        data.setUrls(urls);
        // A drag enters before it drops, so both events are sent. The answer to the entering is
        // not looked at; only the drop's counts.
        QDragEnterEvent enter(QPoint(20, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&view, &enter);
        QDropEvent event(QPointF(20, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&view, &event);
        return event.isAccepted();
    }

    EditorHarness harness;
    // Refers into `harness`, which is declared before it and so already built.
    Editor& editor = *harness.editor;
    std::vector<EditorSheet> sheets;
};

TEST_F(BrowserViewTest, ANewProjectAsksForFootageOnItsFootagePages) {
    const auto view = open();
    for (const Kind kind : {Kind::videos, Kind::sources, Kind::clips}) {
        editor.setSidebar(SidebarPick::of(kind));
        // The heading in the message tells which of the three picks failed.
        ASSERT_NE(qobject_cast<EmptyProject*>(view->page()), nullptr) << view->heading().toStdString();
        EXPECT_EQ(texts(*view->page()), (QStringList{"Drop footage here", "Add Files…", "Add Stream…"}));
    }
    BrowserTesting::savePicture(*view, "empty project");
    bool asked = false;
    QObject::connect(view.get(), &BrowserView::addFilesAsked, [&asked] { asked = true; });
    // The buttons come in the order of the texts above: 0 is “Add Files…”, 1 is “Add Stream…”. The
    // first only emits a signal, the second asks the editor for a sheet.
    view->page()->findChildren<QPushButton*>()[0]->click();
    EXPECT_TRUE(asked);
    view->page()->findChildren<QPushButton*>()[1]->click();
    // Exactly one also shows that “Add Files…” asked for no sheet of its own.
    ASSERT_EQ(sheets.size(), 1u);
    // Asked for from the button, the sheet starts without a recording; a dropped one fills it in.
    EXPECT_EQ(std::get<EditorSheets::AddStream>(sheets[0]).recording, std::nullopt);

    // These pages do not ask for footage, even while the project is empty.
    for (const Kind kind : {Kind::favourites, Kind::missing}) {
        editor.setSidebar(SidebarPick::of(kind));
        EXPECT_EQ(texts(*view->page()), (QStringList{"No clips here"}));
    }
    editor.setSidebar(SidebarPick::of(Kind::toolkit));
    EXPECT_EQ(view->heading(), QStringLiteral("Toolkit"));
    EXPECT_EQ(view->shown().kind, BrowserPage::Kind::toolkit);
}

TEST_F(BrowserViewTest, DroppedFilesGoToTheAddSheetsAndWebLinksAreRefused) {
    const auto view = open();
    const Path folder = harness.folder.path() / "drop";
    std::filesystem::create_directories(folder);
    // The .mkv has a .csv with the same stem beside it, and Beach.mov has none. Dropped alone, the
    // first is expected in the stream sheet and the second in the files sheet.
    for (const char* name : {"2024-05-11 Stream.mkv", "2024-05-11 Stream.csv", "Beach.mov"}) std::ofstream(folder / name) << "x";
    const QUrl recording = QUrl::fromLocalFile(QString::fromStdString((folder / "2024-05-11 Stream.mkv").string()));
    const QUrl beach = QUrl::fromLocalFile(QString::fromStdString((folder / "Beach.mov").string()));

    EXPECT_FALSE(drop(*view, {QUrl("https://example.com/video.mp4")}));
    EXPECT_TRUE(drop(*view, {recording}));
    // The sheet for a single file may come only after the drop has returned, so it is waited for.
    // The sheet for two files is expected at once.
    ASSERT_TRUE(waitFor([this] { return !sheets.empty(); }));
    EXPECT_EQ(std::get<EditorSheets::AddStream>(sheets[0]).recording, Path(recording.toLocalFile().toStdString()));

    // A web link among files does not spoil the drop: it is left out, and the files keep their
    // order. The recording goes to the files sheet here, as it did not come alone.
    EXPECT_TRUE(drop(*view, {recording, QUrl("https://example.com"), beach}));
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_EQ(std::get<EditorSheets::AddFiles>(sheets[1]).files,
              (std::vector<Path>{recording.toLocalFile().toStdString(), beach.toLocalFile().toStdString()}));

    EXPECT_TRUE(drop(*view, {beach}));
    ASSERT_TRUE(waitFor([this] { return sheets.size() == 3; }));
    EXPECT_EQ(std::get<EditorSheets::AddFiles>(sheets[2]).files, (std::vector<Path>{beach.toLocalFile().toStdString()}));
}

class BrowserViewOfFootageTest : public BrowserViewTest {
protected:
    // footage() is static because it runs before the base class and its members are built.
    BrowserViewOfFootageTest() : BrowserViewTest(footage()) {}

    // One source with three clips (the second a favourite, the third rejected) and one without.
    static Project footage() {
        Project project = BrowserTesting::oneSource(3);
        project.clips[1].rating = 1;
        project.clips[2].rating = -1;
        project.clips[0].name = "Opening line";
        // Copied to stay in the same group. With the new id no clip refers to it, which makes it
        // the source without clips.
        Source bare = project.sources[0];
        bare.id = Uuid::random();
        bare.path = "/footage/Quiet Afternoon.mov";
        bare.length = 95;
        project.sources.push_back(bare);
        return project;
    }
    // Looks in the project as it stands at the call: once the first source is removed, index 0
    // names the other one.
    const Source& source(std::size_t index) const { return editor.project().sources[index]; }
};

TEST_F(BrowserViewOfFootageTest, ASourceWithoutClipsShowsItsWholeCardInCardsAndList) {
    const auto view = open();
    editor.setSidebar(SidebarPick::ofSource(source(1).id));
    EXPECT_EQ(view->heading(), QStringLiteral("Quiet Afternoon.mov"));
    // The buttons that switch between cards and list are there for a source, even one without
    // clips.
    ASSERT_NE(view->header()->findChild<IconButton*>(), nullptr);
    EXPECT_NE(qobject_cast<WholeSourceGrid*>(view->page()), nullptr);
    BrowserTesting::savePicture(*view, "source without clips");

    // List: the setting is one for every browser, and the page of a clipless source stays a card.
    view->header()->findChildren<IconButton*>()[1]->click();
    // The second button is the list, and its click is stored in the preferences rather than in
    // this view alone.
    EXPECT_EQ(harness.preferences.boolean(BrowserView::listKey), true);
    EXPECT_NE(qobject_cast<WholeSourceGrid*>(view->page()), nullptr);
    editor.setSidebar(SidebarPick::ofSource(source(0).id));
    EXPECT_EQ(view->shown().kind, BrowserPage::Kind::clipList);
    // Set behind the view's back: the open page has to follow the preference without a click.
    harness.preferences.set(BrowserView::listKey, false);
    EXPECT_EQ(view->shown().kind, BrowserPage::Kind::clipCards);
    // The cards of a source with clips carry the whole source beside them.
    EXPECT_EQ(view->shown().whole, source(0));

    QAbstractButton* back = nullptr;
    for (auto* button : view->header()->findChildren<QAbstractButton*>())
        if (button->text() == "All Sources") back = button;
    // Found by its text, and checked before the click because the loop leaves it null when no
    // button matches.
    ASSERT_NE(back, nullptr);
    back->click();
    EXPECT_EQ(editor.sidebar(), SidebarPick::of(Kind::sources));
    EXPECT_EQ(view->heading(), QStringLiteral("Sources"));
    // The page of all sources offers no choice between cards and list.
    EXPECT_EQ(view->header()->findChild<IconButton*>(), nullptr);
}

TEST_F(BrowserViewOfFootageTest, ThePageKeepsItsViewWhileTheProjectChanges) {
    const auto view = open();
    editor.setSidebar(SidebarPick::of(Kind::clips));
    QWidget* cards = view->page();
    ASSERT_NE(qobject_cast<ClipCards*>(cards), nullptr);
    editor.edit("Rate", [](Project& project) { project.clips[0].rating = -1; });
    // The same widget, not merely the same kind: a page built anew would lose its state, such as
    // how far it was scrolled.
    EXPECT_EQ(view->page(), cards);
    const std::vector<Clip>& shown = view->shown().clips;
    ASSERT_EQ(shown.size(), 3u);
    // The first clip is rejected by the edit and the third was from the start, so the second
    // leads. All three are still shown, as rejecting a clip does not hide it here.
    EXPECT_EQ(shown[0].id, editor.project().clips[1].id) << "the rejected ones go last";

    // The last clip of a source gone: its page turns into the whole card.
    editor.setSidebar(SidebarPick::ofSource(source(0).id));
    editor.edit("Remove", [](Project& project) { project.clips.clear(); });
    EXPECT_NE(qobject_cast<WholeSourceGrid*>(view->page()), nullptr);
    // A source gone: no heading, the back link stays, nothing shown.
    editor.edit("Remove", [](Project& project) { project.sources.erase(project.sources.begin()); });
    // The pick still names the removed source, so the view has to cope with an id that the project
    // no longer holds.
    EXPECT_EQ(view->heading(), QString());
    EXPECT_EQ(view->shown().kind, BrowserPage::Kind::nothing);
}

TEST_F(BrowserViewOfFootageTest, PicturesOfThePages) {
    const auto view = open();
    // Marks the second source as missing, so the pictures include a source whose file is gone.
    editor.setMissing({source(1).id});
    editor.setSidebar(SidebarPick::of(Kind::sources));
    BrowserTesting::savePicture(*view, "sources");
    editor.setSidebar(SidebarPick::ofSource(source(0).id));
    editor.setPickedClips({editor.project().clips[0].id, editor.project().clips[1].id});
    BrowserTesting::savePicture(*view, "source clips picked");
    // Stays set for the rest of the test, so the favourites and the ideas are drawn in this state
    // too.
    editor.setInspecting(Inspecting::timeline);
    editor.setSidebar(SidebarPick::of(Kind::clips));
    BrowserTesting::savePicture(*view, "clips while the timeline is inspected");
    editor.setSidebar(SidebarPick::of(Kind::favourites));
    BrowserTesting::savePicture(*view, "favourites");
    editor.setSidebar(SidebarPick::of(Kind::ideas));
    BrowserTesting::savePicture(*view, "ideas");
}

}  // namespace
}  // namespace tarvi

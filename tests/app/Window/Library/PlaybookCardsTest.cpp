/*
 * Checks the library's three pages of cards as a user meets them: what they list, how wide their
 * columns are, and what menus, clicks, keys and buttons do to the editor. The fixture opens real
 * pages on the editor of LookEditorTest and catches the sheets the editor wants to present, while
 * the harness records the folders revealed. Playbooks a test needs are saved to the library before
 * the page that should list them is opened. The last test also waits for real previews and saves
 * pictures of the pages.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <filesystem>
#include <optional>
#include <utility>

#include "app/Editor/Keys.h"
#include "app/Editor/LookEditorTest.h"
#include "app/Window/Controls/FocusedKeys.h"
#include "app/Window/Controls/MenuKey.h"
#include "app/Window/Library/PlaybookCard.h"
#include "app/Window/Library/PlaybookCards.h"
#include "app/Window/Library/PlaybookGrid.h"
#include "app/Support/WaitFor.h"
#include "platform/system/Bytes.h"
#include "support/RunTarvi.h"

namespace tarvi {
namespace {

using Kind = PlaybookCards::Kind;

class PlaybookCardsTest : public LookEditorTest {
protected:
    PlaybookCardsTest() {
        // Sheets land in a list instead of opening, so a test can count them and look into them.
        editor.present = [this](EditorSheet sheet) { presented.push_back(std::move(sheet)); };
    }

    // Going through decode() lets a test leave out fields such as kind, as a playbook's JSON may.
    // The book returned knows its folder in the library, which the menu test compares with the
    // folder revealed.
    static Book save(const std::string& json) { return Playbooks::write(Playbook::decode(bytesOf(json)), {}, "Tarvi"); }

    std::unique_ptr<PlaybookCards> page(Kind kind) {
        // The page needs a size and must be shown before its grid can tell which cards are in view
        // or where they lie.
        auto made = std::make_unique<PlaybookCards>(editor, kind, keys);
        made->resize(520, 700);
        made->show();
        return made;
    }
    static std::vector<QString> names(const PlaybookCards& page) {
        std::vector<QString> listed;
        for (const PlaybookCard* card : page.grid().cards()) listed.push_back(card->name());
        return listed;
    }
    static std::vector<QString> items(QMenu& menu) {
        std::vector<QString> texts;
        for (const QAction* action : menu.actions()) texts.push_back(action->text());
        return texts;
    }
    static std::size_t indexOf(const PlaybookCards& page, const QString& name) {
        const auto& cards = page.grid().cards();
        for (std::size_t i = 0; i < cards.size(); ++i)
            if (cards[i]->name() == name) return i;
        // The failure does not end the test: it goes on with card 0, so checks after this one may
        // fail as a consequence.
        ADD_FAILURE() << name.toStdString() << " is not listed";
        return 0;
    }
    // Runs the first action with exactly this text, including the ellipsis character in "Edit…". A
    // text that is missing fails the test but triggers nothing.
    static void trigger(QMenu& menu, const QString& text) {
        for (QAction* action : menu.actions())
            if (action->text() == text) return action->trigger();
        ADD_FAILURE() << text.toStdString() << " is not in the menu";
    }

    Keys keys{h.preferences};
    std::vector<EditorSheet> presented;
};

TEST_F(PlaybookCardsTest, TheLayoutsPageLeadsWithTheBuiltInFramingsAndTheirKeys) {
    // The name would come first in an alphabetical list, so finding it last proves that the
    // library's playbooks follow the stock ones whatever their names.
    save(R"({"id": "my.frame", "kind": "layout", "name": "Aaa Frame", "layers": []})");
    auto layouts = page(Kind::layouts);
    const auto listed = names(*layouts);
    // Taking the first three names below would run past the end of a shorter list.
    ASSERT_GE(listed.size(), 4u);
    EXPECT_EQ(std::vector<QString>(listed.begin(), listed.begin() + 3), (std::vector<QString>{"Split", "Content", "Face"}));
    EXPECT_EQ(listed.back(), "Aaa Frame") << "stock playbooks first, the library's after them";
    std::vector<std::optional<QString>> hints;
    for (int i = 0; i < 3; ++i) hints.push_back(layouts->grid().cards()[i]->key());
    EXPECT_EQ(hints, (std::vector<std::optional<QString>>{"1", "2", "3"}));
    EXPECT_EQ(layouts->grid().cards().back()->key(), std::nullopt);

    // The page stays open while the keys change, and its cards must give the new ones. The hints
    // are display texts, not the bound names: "delete" is shown as "Backspace" and "a" as "A".
    keys.bind(Command::cutSplit, "space");
    keys.bind(Command::cutContent, "delete");
    keys.bind(Command::cutFace, "a");
    hints.clear();
    for (int i = 0; i < 3; ++i) hints.push_back(layouts->grid().cards()[i]->key());
    EXPECT_EQ(hints, (std::vector<std::optional<QString>>{"Space", "Backspace", "A"}));

    for (const Kind other : {Kind::generators, Kind::overlays}) {
        auto shown = page(other);
        for (const QString& name : names(*shown)) EXPECT_NE(name, "Split");
    }
}

TEST_F(PlaybookCardsTest, EachPageListsItsOwnKind) {
    save(R"({"id": "my.gen", "kind": "generator", "name": "My Generator", "layers": []})");
    // Without a kind a playbook counts as an overlay.
    save(R"({"id": "my.over", "name": "My Overlay", "layers": []})");
    for (const Kind kind : {Kind::layouts, Kind::generators, Kind::overlays}) {
        auto shown = page(kind);
        const auto listed = names(*shown);
        const auto has = [&listed](const char* name) { return std::find(listed.begin(), listed.end(), name) != listed.end(); };
        EXPECT_EQ(has("My Generator"), kind == Kind::generators);
        EXPECT_EQ(has("My Overlay"), kind == Kind::overlays);
    }
    struct Case {
        std::optional<std::string> kind;
        bool layouts, generators, overlays;
    };
    // Kinds are compared exactly, so "Layout" with a capital is on no page, and neither is an
    // unknown kind such as "caption". A missing kind is different from an unknown one: it belongs
    // to the overlays.
    for (const Case& each : {Case{"layout", true, false, false}, Case{"generator", false, true, false},
                             Case{std::nullopt, false, false, true}, Case{"Layout", false, false, false},
                             Case{"caption", false, false, false}}) {
        Playbook playbook;
        playbook.kind = each.kind;
        EXPECT_EQ(PlaybookCards::lists(Kind::layouts, playbook), each.layouts) << each.kind.value_or("none");
        EXPECT_EQ(PlaybookCards::lists(Kind::generators, playbook), each.generators) << each.kind.value_or("none");
        EXPECT_EQ(PlaybookCards::lists(Kind::overlays, playbook), each.overlays) << each.kind.value_or("none");
    }
}

// Upright videos take columns of 104 to 150 points, the other shapes 150 to 220. Portrait belongs
// with the wide ones, and having no open video counts as upright.
TEST_F(PlaybookCardsTest, ColumnsAreNarrowForUprightVideosAndWideForOthers) {
    auto layouts = page(Kind::layouts);
    struct Case {
        std::optional<Video::Aspect> aspect;
        double narrowest, widest;
    };
    for (const Case& each : {Case{Video::Aspect::vertical, 104, 150}, Case{Video::Aspect::horizontal, 150, 220},
                             Case{Video::Aspect::square, 150, 220}, Case{Video::Aspect::portrait, 150, 220},
                             Case{std::nullopt, 104, 150}}) {
        if (each.aspect) {
            editor.setOpenVideo(editor.project().videos[0].id);
            editor.setAspect(*each.aspect);
            // The change of aspect may leave work running; it is finished before the columns are
            // measured.
            h.finishAll();
        } else {
            editor.setOpenVideo(std::nullopt);
        }
        // The same bounds must hold on a narrow and on a broad page, so extra room has to go into
        // more columns rather than ever wider ones.
        for (const int width : {300, 520, 900}) {
            layouts->resize(width, 700);
            // Lets the new size reach the grid before its columns are read.
            QCoreApplication::processEvents();
            const double column = layouts->grid().columnWidth();
            EXPECT_GE(column, each.narrowest) << width;
            EXPECT_LE(column, each.widest) << width;
        }
    }
}

TEST_F(PlaybookCardsTest, MenusOfStockAndLibraryCards) {
    const Book mine = save(R"({"id": "my.gen", "kind": "generator", "name": "My Generator", "layers": []})");
    auto generators = page(Kind::generators);
    auto stockMenu = generators->menu(indexOf(*generators, "Solid Colour"));
    // The whole list is compared, which also shows that a stock card does not offer "Show in
    // Files".
    EXPECT_EQ(items(*stockMenu), (std::vector<QString>{"Insert at Playhead", "Add to End", "Lay Over the Picture", "Edit…"}));
    auto libraryMenu = generators->menu(indexOf(*generators, "My Generator"));
    EXPECT_EQ(items(*libraryMenu).back(), "Show in Files");

    trigger(*libraryMenu, "Show in Files");
    EXPECT_EQ(h.ui.revealed, std::vector<Path>{*mine.folder});
    trigger(*libraryMenu, "Edit…");
    ASSERT_EQ(presented.size(), 1u);
    // A sheet is one of several types; std::get throws if another kind of sheet was presented,
    // which fails the test.
    EXPECT_EQ(std::get<EditorSheets::Playbook>(presented[0]).book, mine);

    // With no video open there is nothing to add to, so the action has to make a video first. The
    // menu was built earlier, while one was still open, and must go by the state at the moment of
    // the click.
    editor.setOpenVideo(std::nullopt);
    trigger(*libraryMenu, "Add to End");
    // Added once the playbook is kept in the package, on a worker.
    ASSERT_TRUE(waitFor([&] { return editor.video() != nullptr; })) << "a new video is made for the generator";
    EXPECT_EQ(editor.video()->cuts.size(), 1u);

    auto layouts = page(Kind::layouts);
    auto split = layouts->menu(0);
    // Framings have no "Edit…", as there is no playbook behind them to open.
    EXPECT_EQ(items(*split), std::vector<QString>{"Cut to Split at Playhead"});
    auto overlays = page(Kind::overlays);
    EXPECT_EQ(items(*overlays->menu(0)), (std::vector<QString>{"Add at Playhead", "Edit…"}));
}

TEST_F(PlaybookCardsTest, DoubleClickingACardUsesIt) {
    auto layouts = page(Kind::layouts);
    // Card rectangles are in the grid's own coordinates, and the click is sent to the grid, so the
    // centre needs no mapping.
    const QPoint split = layouts->grid().cardRect(0).center().toPoint();
    editor.playback().seek(7);
    QTest::mouseDClick(&layouts->grid(), Qt::LeftButton, {}, split);
    EXPECT_EQ(layouts->picked(), PlaybookPreview::Item::layout(Shot::Layout::split));
    // One double click must make one shot; picking the card and using it may not both add one.
    ASSERT_EQ(look().shots.size(), 1u);
    EXPECT_EQ(look().shots[0].layout, Shot::Layout::split);

    // Using the same card without a video changes nothing it could report on, so the user is told
    // by a toast.
    editor.setOpenVideo(std::nullopt);
    QTest::mouseDClick(&layouts->grid(), Qt::LeftButton, {}, split);
    EXPECT_EQ(editor.toast(), "Open a video with cuts first");
}

TEST_F(PlaybookCardsTest, TheKeysPickACardAndTheMenuKeyMarksTheCardItOpensFor) {
    // Two columns: Split and Content, then Face and the library's layouts.
    auto layouts = page(Kind::layouts);
    layouts->resize(250, 700);
    PlaybookGrid& grid = layouts->grid();
    // The steps below count on two columns: Down from card 1 lands on 1 + 2 = 3, and Up returns to
    // 1. Another column count would make those numbers wrong, hence the assertion.
    ASSERT_EQ(grid.columns(), 2);
    ASSERT_GE(grid.cards().size(), 4u);
    const std::size_t last = grid.cards().size() - 1;
    const auto picked = [&]() -> std::optional<std::size_t> {
        for (std::size_t i = 0; i < grid.cards().size(); ++i)
            if (grid.cards()[i]->isPicked()) return i;
        return std::nullopt;
    };
    // The first key picks the first card.
    const std::pair<Qt::Key, std::size_t> steps[] = {
        {Qt::Key_Right, 0}, {Qt::Key_Right, 1}, {Qt::Key_Down, 3},    {Qt::Key_Up, 1},
        {Qt::Key_Left, 0},  {Qt::Key_Left, 0},  {Qt::Key_End, last}, {Qt::Key_Home, 0}};
    // The steps build on each other, each starting from the card the last one picked. The second
    // Left stays on 0, so the picks do not wrap round at the start.
    for (const auto& [pressed, card] : steps) {
        QTest::keyClick(&grid, pressed);
        EXPECT_EQ(picked(), card) << QKeySequence(pressed).toString().toStdString();
    }
    QTest::keyClick(&grid, Qt::Key_PageDown);
    // Having no card picked counts as 0 here and fails too. Going past 1 means leaving the first
    // row.
    EXPECT_GT(picked().value_or(0), 1u) << "Page Down did not go down a page";
    QTest::keyClick(&grid, Qt::Key_PageUp);
    EXPECT_EQ(picked(), 0u);
    // The project window leaves those keys to the grid, not to the viewers.
    EXPECT_TRUE(FocusedKeys::uses(&grid, QKeyEvent(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier)));

    // The menu key opens the menu of the card the keys are on, marked; the first when none is.
    QSignalSpy asked(&grid, &PlaybookGrid::menuAsked);
    // Moves off the first card, so that the menu opening for the picked card cannot be mistaken
    // for the fallback to the first.
    QTest::keyClick(&grid, Qt::Key_End);
    MenuKey::open(grid);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0][0].value<std::size_t>(), last);
    // A fresh page on which no key was pressed, so no card is picked yet. Opening the menu must
    // choose card 0 and mark it.
    auto overlays = page(Kind::overlays);
    QSignalSpy first(&overlays->grid(), &PlaybookGrid::menuAsked);
    MenuKey::open(overlays->grid());
    ASSERT_EQ(first.size(), 1);
    EXPECT_EQ(first[0][0].value<std::size_t>(), 0u);
    EXPECT_TRUE(overlays->grid().cards()[0]->isPicked()) << "the menu's card is not marked";
}

TEST_F(PlaybookCardsTest, TheButtonRowStartsAPlaybookAndRevealsTheFolder) {
    auto overlays = page(Kind::overlays);
    // Clicks every button on the page, whatever its text. The checks below then demand exactly one
    // sheet and one revealed folder from all of them together.
    for (QPushButton* button : overlays->findChildren<QPushButton*>()) button->click();
    ASSERT_EQ(presented.size(), 1u);
    // No book in the sheet means a new playbook, where "Edit…" passes the card's own.
    EXPECT_EQ(std::get<EditorSheets::Playbook>(presented[0]).book, std::nullopt);
    EXPECT_EQ(h.ui.revealed, std::vector<Path>{Library::playbooks()});
    // This test saves nothing, yet the folder has to exist once it has been revealed.
    EXPECT_TRUE(std::filesystem::is_directory(Library::playbooks()));
}

TEST_F(PlaybookCardsTest, OnlyCardsInViewDrawAndThePagesLookRight) {
    auto layouts = page(Kind::layouts);
    // Low enough that the last row needs scrolling to, so the first and last cards differ in being
    // shown.
    layouts->resize(400, 260);
    QCoreApplication::processEvents();
    const auto& cards = layouts->grid().cards();
    EXPECT_TRUE(cards.front()->shown());
    EXPECT_FALSE(cards.back()->shown()) << "the last row is out of view";

    playRealFootage();
    // The pictures go into a folder beside the tarvi binary. mkpath() also succeeds when the
    // folder is already there, so repeated runs write over the same files.
    const QString folder = QFileInfo(QString::fromStdString(tarviBinary())).absolutePath() + "/pictures/library";
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const auto& [kind, name] : {std::pair{Kind::layouts, "layouts"}, std::pair{Kind::generators, "generators"},
                                     std::pair{Kind::overlays, "playbooks"}}) {
        auto shown = page(kind);
        shown->resize(560, 620);
        // Waits for the cards in view alone; those out of view are not drawn, and waiting for them
        // would run into the time limit.
        ASSERT_TRUE(waitFor([&shown] {
            for (const PlaybookCard* card : shown->grid().cards())
                if (card->shown() && !card->hasFrame(card->restingStep())) return false;
            return true;
        }));
        // The test checks that the picture was written, not what it shows; judging the look is
        // left to a person.
        ASSERT_TRUE(shown->grab().save(folder + "/" + name + ".png"));
    }
}

}  // namespace
}  // namespace tarvi

/*
 * Pins down the menus that Menus::main() builds and the titles that MenuTitles makes, with no
 * router or window involved. One test turns every menu into lines of text through lines() and
 * compares them with a full table. The others walk the same menus to check rules that the table
 * does not state: a mnemonic for each item that no neighbour shares, and one item for each
 * command. Changing an item therefore means changing the table, and a new command fails here until
 * it has an item.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>

#include <QAction>

#include "app/App/MenuTitles.h"
#include "app/App/Menus.h"
#include "app/Editor/Command.h"

namespace tarvi {
namespace {

// One line per item: title, shortcut as the system writes it, action, and the command it runs;
// "-" for a separator; a submenu's items follow its own line, indented.
std::vector<std::string> lines(const QMenu& menu, const std::string& indent = "") {
    std::vector<std::string> result;
    for (const QAction* item : menu.actions()) {
        if (item->isSeparator()) {
            result.push_back(indent + "-");
            continue;
        }
        // An item without a shortcut leaves its field blank but keeps both bars, as in "Add
        // S&tream… |  | addStream". The item that opens a submenu has no object name either, so
        // its line ends after the second bar.
        std::string line = indent + item->text().toStdString() + " | " +
                           item->shortcut().toString(QKeySequence::NativeText).toStdString() + " | " +
                           item->objectName().toStdString();
        // Only items that run a command carry data, so just these get a second word, as in
        // "runCommand remove".
        if (item->data().isValid()) line += " " + item->data().toString().toStdString();
        result.push_back(line);
        // Each level of nesting adds two blanks to the indent, so the only item fixed in Open
        // Recent is expected as "  &Clear Menu |  | clearRecentDocuments".
        if (item->menu())
            for (std::string& inner : lines(*item->menu(), indent + "  ")) result.push_back(std::move(inner));
    }
    return result;
}

TEST(MenusTest, TheBarHoldsEveryItemInItsPlace) {
    // Order counts, for the menus in the bar as well as for the items in each menu. Command items
    // are listed without a shortcut or key, since their keys can be rebound; the router test sees
    // those keys added to the titles.
    const std::vector<std::pair<std::string, std::vector<std::string>>> expected{
        {"&Tarvi",
         {"&About Tarvi |  | about", "&Check for Updates… |  | checkForUpdates", "-", "&Settings… | Ctrl+, | showSettings",
          "-", "&Hide Tarvi | Ctrl+H | hide", "Hide &Others | Ctrl+Alt+H | hideOthers", "Sho&w All |  | showAll", "-",
          "&Quit Tarvi | Ctrl+Q | quit"}},
        {"&File",
         {"&New Project… | Ctrl+N | newDocument", "New &Video… | Ctrl+Alt+N | newVideo",
          "New Video from &Selection |  | newVideoFromSelection", "&Open… | Ctrl+O | openDocument", "Open &Recent |  | ",
          "  &Clear Menu |  | clearRecentDocuments", "-", "&Add Files… | Ctrl+I | addFiles", "Add S&tream… |  | addStream",
          "&Find Missing Files… |  | findMissingFiles", "-", "&Close | Ctrl+W | close",
          "&Duplicate Project | Ctrl+Shift+S | duplicateDocument", "R&ename… |  | renameDocument",
          "&Move To… |  | moveDocument", "-", "E&xport… | Ctrl+E | exportVideo", "-", "S&how in Files |  | showInFiles"}},
        {"&Edit",
         {"&Undo | Ctrl+Z | undoStep", "&Redo | Ctrl+Shift+Z | redoStep", "-", "Cu&t | Ctrl+X | cut", "&Copy | Ctrl+C | copy",
          "&Paste | Ctrl+V | paste", "Select &All | Ctrl+A | selectAll", "-", "&Split at Playhead | Ctrl+B | splitAtPlayhead",
          "R&emove Cut, or Reject Clip |  | runCommand remove", "-", "Se&lect Tool |  | runCommand select",
          "Tr&im Tool |  | runCommand trim", "&Blade Tool |  | runCommand blade", "&Hand Tool |  | runCommand hand"}},
        {"&Mark",
         {"Mark &Start |  | runCommand markStart", "Mark &End |  | runCommand markEnd",
          "Mark the &Whole Clip |  | runCommand markClip", "-", "Add &Clip Mark |  | runCommand clipMark",
          "Add &Bookmark |  | runCommand bookmark", "-", "&Framing | Ctrl+Alt+F | toggleFraming", "-",
          "&Transcribe on This Computer |  | transcribeOnThisComputer",
          "Transcribe with Sc&ribe… |  | transcribeWithScribe", "&Describe Clip… |  | describeClip",
          "St&op | Ctrl+. | stopWork", "-", "&Add to End |  | runCommand addToEnd",
          "&Insert at Playhead |  | runCommand insert", "-", "Fa&vourite |  | runCommand favourite",
          "C&lear Rating |  | runCommand clearRating"}},
        {"&Shot",
         {"Cut to &Split |  | runCommand cutSplit", "Cut to C&ontent |  | runCommand cutContent",
          "Cut to &Face |  | runCommand cutFace", "&Punch In or Out |  | runCommand punch"}},
        {"&View",
         {"&Play or Pause |  | runCommand play", "Play &Backward, Faster Each Press |  | runCommand backward",
          "S&top |  | runCommand stop", "Play &Forward, Faster Each Press |  | runCommand forward", "-",
          "S&kimming |  | runCommand skimming", "S&napping |  | runCommand snapping", "Zoom &In | Ctrl+= | zoomIn",
          "Zoom &Out | Ctrl+- | zoomOut", "&Zoom to Fit (Shift+Z) |  | zoomToFit", "-",
          "Show or Hide Si&debar | Meta+Ctrl+S | toggleSidebarPane",
          "Show or Hide Inspe&ctor | Ctrl+Alt+I | toggleInspector"}},
        {"&Window",
         {"&Minimize | Ctrl+M | minimize", "&Zoom |  | zoom", "-", "&Bring All to Front |  | bringAllToFront"}},
    };
    // The vector owns the menus, so it has to outlive every action and pointer taken from them.
    const auto bar = Menus::main();
    // This one is an ASSERT because the loop uses the same index for both lists and would run past
    // the end of the shorter table.
    ASSERT_EQ(bar.size(), expected.size());
    for (std::size_t i = 0; i < bar.size(); ++i) {
        EXPECT_EQ(bar[i]->title().toStdString(), expected[i].first);
        EXPECT_EQ(lines(*bar[i]), expected[i].second) << expected[i].first;
    }
}

// Each menu and submenu of the bar.
std::vector<const QMenu*> everyMenu(const std::vector<std::unique_ptr<QMenu>>& bar) {
    // These pointers are borrowed: the bar passed in must stay alive while they are used.
    std::vector<const QMenu*> menus;
    for (const auto& menu : bar) {
        menus.push_back(menu.get());
        // Looks through all levels below the menu, so a submenu inside a submenu is included too.
        for (const QMenu* sub : menu->findChildren<QMenu*>()) menus.push_back(sub);
    }
    return menus;
}

TEST(MenusTest, EveryItemHasAMnemonicOfItsOwnWithinItsMenu) {
    const auto bar = Menus::main();
    for (const QMenu* menu : everyMenu(bar)) {
        // Starts empty for each menu, because a letter has to be unique only among the items seen
        // together: "&Close" in File and "&Copy" in Edit may both use C.
        std::set<int> letters;
        for (const QAction* item : menu->actions()) {
            if (item->isSeparator()) continue;
            // Read as the menu reads it.
            const QKeySequence mnemonic = QKeySequence::mnemonic(item->text());
            EXPECT_FALSE(mnemonic.isEmpty()) << item->text().toStdString() << " has no mnemonic";
            // An item without a mnemonic has already failed above. Letting its empty sequence into
            // the set would make the next such item fail again, wrongly, for sharing a letter.
            if (!mnemonic.isEmpty()) {
                // The insertion reports false when the letter is already there. For "&Undo" the
                // sequence is Alt+U, and the combined value holds key and modifier in one number.
                EXPECT_TRUE(letters.insert(mnemonic[0].toCombined()).second)
                    << item->text().toStdString() << " shares its letter in " << menu->title().toStdString();
            }
        }
    }
}

TEST(MenusTest, ACommandsItemSaysTheCommandsOwnWords) {
    for (const Command command : allCases<Command>()) {
        const std::string_view title = Commands::title(command);
        // Dropping the ampersands from "R&emove Cut, or Reject Clip" must leave exactly the
        // command's own title. Every ampersand goes, so a command title with a literal one in it
        // could not pass.
        EXPECT_EQ(MenuTitles::command(command).remove(u'&').toStdString(), title);
    }
}

TEST(MenusTest, ListedItemsCarryTheirNumberUpToNine) {
    // The cases sit at both sides of the limit. A tenth item written as "&10" would take the digit
    // 1 as its mnemonic, which the first item already has.
    const std::pair<int, const char*> cases[] = {{1, "&1 Q&&A"}, {9, "&9 Q&&A"}, {10, "Q&&A"}};
    for (const auto& [position, title] : cases) {
        EXPECT_EQ(MenuTitles::numbered(position, QStringLiteral("Q&A")), QString::fromUtf8(title)) << position;
        const QKeySequence mnemonic = QKeySequence::mnemonic(MenuTitles::numbered(position, QStringLiteral("Q&A")));
        // At position 10 only "Q&&A" is left, and Qt reads the doubled ampersand as a character
        // and not as a mnemonic.
        EXPECT_EQ(mnemonic.isEmpty(), position > 9) << position;
    }
}

TEST(MenusTest, EveryCommandIsOnExactlyOneItem) {
    std::map<std::string, int> seen;
    const auto bar = Menus::main();
    // Goes over the items directly in each top menu and does not enter submenus, so a command
    // placed only in a submenu would count as absent.
    for (const auto& menu : bar)
        for (const QAction* item : menu->actions())
            if (item->data().isValid()) ++seen[item->data().toString().toStdString()];
    // Looking up a command that no item runs adds it to the map with a count of zero, which fails
    // the comparison with 1.
    for (const Command command : allCases<Command>()) EXPECT_EQ(seen[std::string(rawValue(command))], 1) << rawValue(command);
    // By now every command is in the map, added by the lookups above if need be. A larger size
    // therefore means that some item carries data that names no command.
    EXPECT_EQ(seen.size(), allCases<Command>().size());
}

}  // namespace
}  // namespace tarvi

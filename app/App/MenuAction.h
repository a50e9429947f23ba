/*
 * Names the commands of the main menu and ties each to the text that identifies its item. The
 * menu's links compare and switch on the enum, while the table gives an enumerator's spelling and,
 * read the other way, lets MenuResponder::actionOf turn an object name back into an action. The
 * two lists have to change together, since an enumerator without a row has no text to be found by.
 */
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "core/Format/RawValue.h"

namespace tarvi {

// What a main-menu item asks for. Items carry no receiver: the router hands the action to the
// first object that answers it. An item's object name is its action's raw value.
enum class MenuAction {
    about,
    checkForUpdates,
    showSettings,
    hide,
    // MenuResponders::Application answers this one, but its validation keeps the item disabled.
    hideOthers,
    showAll,
    // The one action MenuRouter also adds to dialogs, so that its shortcut works while a dialog is
    // active.
    quit,
    newDocument,
    newVideo,
    newVideoFromSelection,
    openDocument,
    // Also a marker: MenuRouter inserts the recent projects in front of the item that has this
    // action.
    clearRecentDocuments,
    addFiles,
    addStream,
    findMissingFiles,
    close,
    duplicateDocument,
    renameDocument,
    moveDocument,
    exportVideo,
    showInFiles,
    undoStep,
    redoStep,
    // From here to selectAll the spelling matters beyond lookup: MenuResponders::Text invokes the
    // slot of that name on the focused widget, so a changed raw value would break the command
    // without a compile error.
    cut,
    copy,
    paste,
    selectAll,
    splitAtPlayhead,
    runCommand,
    toggleFraming,
    transcribeOnThisComputer,
    transcribeWithScribe,
    describeClip,
    stopWork,
    zoomIn,
    zoomOut,
    zoomToFit,
    toggleSidebarPane,
    toggleInspector,
    minimize,
    // MenuResponders::Window takes this as a switch between maximized and normal size.
    zoom,
    // Also a marker: MenuRouter treats whatever follows this item in its menu as the list of open
    // windows, and rebuilds it.
    bringAllToFront,
};

template <>
struct RawValues<MenuAction> {
    // One row per enumerator, in the enum's order. The views point at string literals, so they
    // stay valid for the whole run. The array's length is deduced, so a new row needs no count to
    // be adjusted.
    static constexpr std::array table{
        std::pair{MenuAction::about, std::string_view("about")},
        std::pair{MenuAction::checkForUpdates, std::string_view("checkForUpdates")},
        std::pair{MenuAction::showSettings, std::string_view("showSettings")},
        std::pair{MenuAction::hide, std::string_view("hide")},
        std::pair{MenuAction::hideOthers, std::string_view("hideOthers")},
        std::pair{MenuAction::showAll, std::string_view("showAll")},
        std::pair{MenuAction::quit, std::string_view("quit")},
        std::pair{MenuAction::newDocument, std::string_view("newDocument")},
        std::pair{MenuAction::newVideo, std::string_view("newVideo")},
        std::pair{MenuAction::newVideoFromSelection, std::string_view("newVideoFromSelection")},
        std::pair{MenuAction::openDocument, std::string_view("openDocument")},
        std::pair{MenuAction::clearRecentDocuments, std::string_view("clearRecentDocuments")},
        std::pair{MenuAction::addFiles, std::string_view("addFiles")},
        std::pair{MenuAction::addStream, std::string_view("addStream")},
        std::pair{MenuAction::findMissingFiles, std::string_view("findMissingFiles")},
        std::pair{MenuAction::close, std::string_view("close")},
        std::pair{MenuAction::duplicateDocument, std::string_view("duplicateDocument")},
        std::pair{MenuAction::renameDocument, std::string_view("renameDocument")},
        std::pair{MenuAction::moveDocument, std::string_view("moveDocument")},
        std::pair{MenuAction::exportVideo, std::string_view("exportVideo")},
        std::pair{MenuAction::showInFiles, std::string_view("showInFiles")},
        std::pair{MenuAction::undoStep, std::string_view("undoStep")},
        std::pair{MenuAction::redoStep, std::string_view("redoStep")},
        std::pair{MenuAction::cut, std::string_view("cut")},
        std::pair{MenuAction::copy, std::string_view("copy")},
        std::pair{MenuAction::paste, std::string_view("paste")},
        std::pair{MenuAction::selectAll, std::string_view("selectAll")},
        std::pair{MenuAction::splitAtPlayhead, std::string_view("splitAtPlayhead")},
        std::pair{MenuAction::runCommand, std::string_view("runCommand")},
        std::pair{MenuAction::toggleFraming, std::string_view("toggleFraming")},
        std::pair{MenuAction::transcribeOnThisComputer, std::string_view("transcribeOnThisComputer")},
        std::pair{MenuAction::transcribeWithScribe, std::string_view("transcribeWithScribe")},
        std::pair{MenuAction::describeClip, std::string_view("describeClip")},
        std::pair{MenuAction::stopWork, std::string_view("stopWork")},
        std::pair{MenuAction::zoomIn, std::string_view("zoomIn")},
        std::pair{MenuAction::zoomOut, std::string_view("zoomOut")},
        std::pair{MenuAction::zoomToFit, std::string_view("zoomToFit")},
        std::pair{MenuAction::toggleSidebarPane, std::string_view("toggleSidebarPane")},
        std::pair{MenuAction::toggleInspector, std::string_view("toggleInspector")},
        std::pair{MenuAction::minimize, std::string_view("minimize")},
        std::pair{MenuAction::zoom, std::string_view("zoom")},
        std::pair{MenuAction::bringAllToFront, std::string_view("bringAllToFront")},
    };
};

}  // namespace tarvi

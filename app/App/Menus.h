#pragma once

#include <memory>
#include <vector>

#include <QMenu>

// The main menu, built once in code: the application menu, File, Edit, Mark, Shot, View and
// Window. (No Help menu: it would hold nothing, and an empty menu keeps the keys once reached.)
// Items carry their action as object name (MenuAction's raw value) and nothing that
// receives it; the command items carry the command's raw value as data and no shortcut, since
// their single keys are read by the project window. Enabling, retitling and check marks are the
// router's, at run time. The menus' titles carry Alt mnemonics, each letter once, and so do the
// items, each letter once within its menu, as a keyboard user on Linux expects.
namespace tarvi::Menus {

// The seven menus in bar order; every project window's bar shows these same menus.
std::vector<std::unique_ptr<QMenu>> main();

}  // namespace tarvi::Menus

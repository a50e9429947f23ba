#pragma once

#include <QString>

#include "app/Editor/Command.h"

// Menu item titles as the menus write them: each with its mnemonic, the letter after "&" that Alt
// and the letter (or the letter alone in an open menu) picks, unique within its menu. Text that
// comes from elsewhere (a project's name, an undo step, a key's name) goes in literally.
namespace tarvi::MenuTitles {

// A command's title with its mnemonic, such as "Mark &Start"; the words are the command's own.
QString command(Command command);

// The text shown as it is: an "&" in it (a project named "Q&A") stays a character instead of
// marking the letter after it.
QString literally(const QString& text);

// An item of a list the menu shows (open windows, recent projects), at its position from 1: the
// first nine carry their number as the mnemonic, "&1 Name"; the rest show the text alone.
// The text goes in literally.
QString numbered(int position, const QString& text);

}  // namespace tarvi::MenuTitles

/*
 * Shows the window title's text and takes on each change of it, leaving the shortening to the
 * label it derives from.
 */
#include "app/Window/Sheets/Name.h"

#include "app/Window/Sheets/WindowTitle.h"
#include "app/Window/Theme.h"

namespace tarvi {

Name::Name(WindowTitle& title, QWidget* parent)
    : ElidedLabel(title.text(), Theme::title(), Theme::secondary(), Qt::ElideMiddle, parent) {
    setMaximumWidth(kMaximumWidth);
    connect(&title, &WindowTitle::textChanged, this, [this, &title] { setText(title.text()); });
}

}  // namespace tarvi

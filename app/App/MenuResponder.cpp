/*
 * Maps a menu item to its action through its object name, keeping the UTF-8 bytes in a local while
 * the view reads them.
 */
#include "app/App/MenuResponder.h"

#include <QAction>

namespace tarvi {

std::optional<MenuAction> MenuResponder::actionOf(const QAction& item) {
    const QByteArray name = item.objectName().toUtf8();
    return fromRawValue<MenuAction>(std::string_view(name.constData(), static_cast<std::size_t>(name.size())));
}

}  // namespace tarvi

#pragma once

#include <QColor>
#include <QIcon>
#include <QRectF>
#include <QString>
#include <QStringView>

#include <optional>

class QIcon;
class QPainter;

// The symbol names the views use (the names of a well-known symbol set, such as "scissors" or
// "speaker.wave.2.fill") drawn with the line icons compiled into the program. One table maps each
// name to its icon; a name the table lacks draws a visible placeholder instead. Main thread only.
namespace tarvi::SymbolIcons {

// The resource path of the icon for `symbol` (":/icons/scissors.svg"), or nothing.
std::optional<QString> resourceFor(QStringView symbol);

// Draws `symbol` as a square of `side` pixels centred in `box`, in `colour` (its alpha included).
void paint(QPainter& painter, const QRectF& box, double side, QStringView symbol, const QColor& colour);

// `symbol` as an icon of `side` pixels in `colour`, for the toolkit's own buttons, lists and menus.
QIcon icon(QStringView symbol, int side, const QColor& colour);

}  // namespace tarvi::SymbolIcons

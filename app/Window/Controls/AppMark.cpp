#include "app/Window/Controls/AppMark.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

// The resources of a static library are registered by hand, outside any namespace.
static void registerMarkResources() { Q_INIT_RESOURCE(mark); }

namespace tarvi::AppMark {
namespace {

// Parsed once, kept for the program's life.
QSvgRenderer& renderer() {
    static const bool registered = (registerMarkResources(), true);
    Q_UNUSED(registered);
    static QSvgRenderer parsed(QStringLiteral(":/mark/tarvi.svg"));
    return parsed;
}

}  // namespace

void paint(QPainter& painter, const QRectF& box) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    renderer().render(&painter, box);
    painter.restore();
}

QIcon icon() {
    QIcon made;
    for (const int side : {16, 24, 32, 48, 64, 128, 256}) {
        QPixmap picture(side, side);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        paint(painter, QRectF(0, 0, side, side));
        painter.end();
        made.addPixmap(picture);
    }
    return made;
}

}  // namespace tarvi::AppMark

/*
 * Paints one recent project as a clickable row and hands its path to one of two callbacks, for
 * opening it or showing it in the file manager. Both lines of text are worked out from the path at
 * each painting. The enter and leave events set a flag and ask for a repaint, and lit() checks
 * that flag against the pointer's real place before the row is tinted.
 */
#include "app/Window/RecentRow.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QDir>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>

#include "app/Window/Controls/SymbolIcons.h"
#include "app/Window/Theme.h"

namespace tarvi {

namespace {
constexpr int kIconSide = 32;
constexpr int kHeight = 44;
}  // namespace

// Both callbacks must be callable, as they are called without a check. The click connection owns
// the first; the second is kept as a member for the context menu.
RecentRow::RecentRow(Path file, std::function<void(const Path&)> open, std::function<void(const Path&)> showInFiles,
                     QWidget* parent)
    : ReturnButton(parent), file_(std::move(file)), showInFiles_(std::move(showInFiles)) {
    // The full path, since either line of the row may be cut.
    setToolTip(QString::fromStdString(file_.string()));
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, [this, open = std::move(open)] { open(file_); });
}

// stem() drops the last extension alone: "Trip.final.ext" gives "Trip.final".
QString RecentRow::title() const { return QString::fromStdString(file_.stem().string()); }

QString RecentRow::folder() const {
    const QString parent = QString::fromStdString(file_.parent_path().string());
    const QString home = QDir::homePath();
    if (parent == home) return QStringLiteral("~");
    // The slash keeps a neighbour with a longer name out: with the home "/home/me",
    // "/home/me/Films" becomes "~/Films" while "/home/me2/Films" stays whole.
    if (parent.startsWith(home + u'/')) return QStringLiteral("~") + parent.mid(home.size());
    return parent;
}

QSize RecentRow::sizeHint() const { return {300, kHeight}; }

bool RecentRow::lit() const {
    // Only where the pointer is now: a row that moved, or a window that came, from under the
    // pointer has its leave unsaid, and would stay lit beside the row the keys are on.
    return hovering_ && rect().contains(mapFromGlobal(QCursor::pos()));
}

void RecentRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Read once, so that the background, icon and text of one painting agree even if the pointer
    // moves meanwhile.
    const bool hovering = lit();
    if (hovering) {
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 7, 7);
        painter.fillPath(shape, Theme::accent());
    }
    const QRectF icon(8, (height() - kIconSide) / 2.0, kIconSide, kIconSide);
    SymbolIcons::paint(painter, icon, kIconSide, QStringLiteral("folder"), hovering ? Qt::white : Theme::secondary());

    const int left = 8 + kIconSide + 10;
    // The text starts at 8 + 32 + 10 = 50, which leaves 242 of the hinted 300. A very narrow row
    // gives 0 rather than a negative width.
    const int width = std::max(0, this->width() - left - 8);
    QFont name = Theme::title();
    painter.setFont(name);
    painter.setPen(hovering ? QColor(Qt::white) : Theme::text());
    const QFontMetrics nameMetrics(name);
    painter.drawText(QRect(left, 6, width, nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     nameMetrics.elidedText(title(), Qt::ElideMiddle, width));
    painter.setFont(Theme::font());
    painter.setPen(hovering ? Theme::text() : Theme::secondary());
    const QFontMetrics folderMetrics(Theme::font());
    painter.drawText(QRect(left, 7 + nameMetrics.height(), width, folderMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     folderMetrics.elidedText(folder(), Qt::ElideMiddle, width));
}

void RecentRow::enterEvent(QEnterEvent* event) {
    hovering_ = true;
    // The tint is decided when the repaint comes, not here.
    update();
    ReturnButton::enterEvent(event);
}

void RecentRow::leaveEvent(QEvent* event) {
    hovering_ = false;
    update();
    ReturnButton::leaveEvent(event);
}

void RecentRow::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    menu.addAction(QStringLiteral("Show in Files"), this, [this] { showInFiles_(file_); });
    // exec() returns once the menu has closed, so the menu can live on the stack.
    menu.exec(event->globalPos());
}

}  // namespace tarvi

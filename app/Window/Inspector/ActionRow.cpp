/*
 * Draws a two-part row by hand and runs one of two callbacks, depending on where the pointer is
 * released or which key stop is pressed. copyButton() and runButton() work out the two areas from
 * the row's current size, and painting, clicks, tooltips and the key stops all use them, so what
 * is seen and what reacts stay in step. The child buttons draw nothing and let the pointer
 * through; they exist for the keyboard and for accessibility. Whatever changes how the row looks
 * ends in update(), which leads back to paintEvent().
 */
#include "app/Window/Inspector/ActionRow.h"

#include <QAbstractButton>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "app/Window/Controls/SymbolIcons.h"
#include "app/Window/Inspector/InspectorForm.h"
#include "app/Window/Theme.h"

namespace tarvi {

namespace {

constexpr int sideInset = 10;
constexpr int spacing = 8;
constexpr int copySide = 24;
constexpr int sparkColumn = 18;
constexpr double sparkSide = 13;
constexpr double copySymbol = 11;
constexpr double radius = 8;
constexpr double restingOpacity = 0.45;
constexpr double textGap = 1;

// Where the keys stand on one of the row's buttons: Tab reaches it and Space presses it. The row
// draws the button and takes the pointer over it; the ring shows where it is.
class KeyStop : public QAbstractButton {
public:
    // The row is the parent, so it owns the stop. Being transparent for the mouse, the stop leaves
    // clicks, hover and tooltips to the row beneath it.
    KeyStop(const QString& name, std::function<void()> press, QWidget& row) : QAbstractButton(&row) {
        setAccessibleName(name);
        setFocusPolicy(Qt::TabFocus);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        connect(this, &QAbstractButton::clicked, this, [press = std::move(press)] { press(); });
    }

protected:
    // QAbstractButton leaves this pure virtual; the empty body keeps the row's own drawing
    // visible.
    void paintEvent(QPaintEvent*) override {}
};


}  // namespace

// Both callbacks must hold something to call: they are run without a check, and an empty
// std::function throws.
ActionRow::ActionRow(const QString& title, const QString& copyHelp, std::function<void()> run,
                     std::function<void()> copying, QWidget* parent)
    : QWidget(parent),
      title_(title),
      copyHelp_(copyHelp),
      run_(std::move(run)),
      copying_(std::move(copying)),
      runStop_(new KeyStop(title, [this] { run_(); }, *this)),
      copyStop_(new KeyStop(copyHelp, [this] { copying_(); }, *this)) {
    setFixedHeight(rowHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

void ActionRow::setTitle(const QString& title) {
    if (title == title_) return;
    title_ = title;
    // The key stop keeps its own copy of the name, which would otherwise still announce the old
    // title.
    runStop_->setAccessibleName(title);
    update();
}

void ActionRow::setAbout(const QString& about) {
    if (about == about_) return;
    about_ = about;
    update();
}

// In a row 240 wide and 44 high the square starts at 240 - 10 - 24 = 206 across and (44 - 24) / 2
// = 10 down.
QRect ActionRow::copyButton() const {
    return {width() - sideInset - copySide, (height() - copySide) / 2, copySide, copySide};
}

// At a width of 240 this is 206 - 8 - 10 = 188 wide from 10, over the full height. The gap of 8
// before the copy button belongs to neither.
QRect ActionRow::runButton() const { return {sideInset, 0, copyButton().left() - spacing - sideInset, height()}; }

QSize ActionRow::sizeHint() const { return {240, rowHeight}; }

// Comes to 20 + 18 + 24 + 16 = 78, room for the two symbols and no text.
QSize ActionRow::minimumSizeHint() const { return {sideInset * 2 + sparkColumn + copySide + 2 * spacing, rowHeight}; }

void ActionRow::paintEvent(QPaintEvent*) {
    const bool enabled = isEnabled();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Applies to everything painted after it, so symbols and text fade along with the background.
    painter.setOpacity(enabled ? 1 : dimmed);
    painter.setPen(Qt::NoPen);
    painter.setBrush(over_ && enabled ? Theme::raised() : Theme::faded(Theme::raised(), restingOpacity));
    painter.drawRoundedRect(QRectF(rect()), radius, radius);

    const QRect run = runButton();
    SymbolIcons::paint(painter, QRectF(run.left(), 0, sparkColumn, height()), sparkSide, u"sparkles",
                       enabled ? Theme::accent() : Theme::tertiary());
    const int textLeft = run.left() + sparkColumn + spacing;
    // At the minimum width of 78 the run area ends at 35 and the text would start at 36, so the
    // width is held at 0 instead of going negative.
    const int textWidth = std::max(0, run.right() - textLeft);
    const QFontMetrics titleMetrics(semiboldFont());
    const QFontMetrics aboutMetrics(Theme::small());
    const int textHeight = titleMetrics.height() + static_cast<int>(textGap) + aboutMetrics.height();
    const int top = (height() - textHeight) / 2;
    painter.setFont(semiboldFont());
    painter.setPen(Theme::text());
    // The "…" is added before shortening, and cutting in the middle keeps it at the end of a long
    // title.
    painter.drawText(QRect(textLeft, top, textWidth, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     titleMetrics.elidedText(title_ + u'…', Qt::ElideMiddle, textWidth));
    painter.setFont(Theme::small());
    painter.setPen(Theme::secondary());
    painter.drawText(QRect(textLeft, top + titleMetrics.height() + static_cast<int>(textGap), textWidth,
                           aboutMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, aboutMetrics.elidedText(about_, Qt::ElideRight, textWidth));
    SymbolIcons::paint(painter, QRectF(copyButton()), copySymbol, u"doc.on.doc", Theme::secondary());
}

// Only the place of release counts: letting go in the gap or outside both areas does nothing.
void ActionRow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !isEnabled()) return;
    const QPoint at = event->position().toPoint();
    if (copyButton().contains(at))
        copying_();
    else if (runButton().contains(at))
        run_();
}

void ActionRow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    runStop_->setGeometry(runButton());
    copyStop_->setGeometry(copyButton());
}

void ActionRow::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    over_ = true;
    update();
}

void ActionRow::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    over_ = false;
    update();
}

// Two tips share one widget, so the tip is chosen by position here. Passing the area along makes
// Qt hide the tip once the pointer leaves it.
bool ActionRow::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QWidget::event(event);
    auto* help = static_cast<QHelpEvent*>(event);
    if (copyButton().contains(help->pos()))
        QToolTip::showText(help->globalPos(), copyHelp_, this, copyButton());
    else if (runButton().contains(help->pos()))
        QToolTip::showText(help->globalPos(), QStringLiteral("Asks the model; it says what it costs first"), this,
                           runButton());
    else
        QToolTip::hideText();
    return true;
}

}  // namespace tarvi

/*
 * Shows the work queue's state in the toolbar and opens or closes the popup list. A change of the
 * queue's label runs follow(), which starts or stops the timer and has the button measured and
 * drawn again. While the timer runs it advances turn_, from which paintEvent() takes the arc's
 * angle. shownLabel() serves both sizeHint() and paintEvent(), so the width asked for fits the
 * text drawn.
 */
#include "app/Window/Sheets/WorkButton.h"

#include <QPainter>

#include "app/Editor/Editor.h"
#include "app/Window/Controls/SymbolIcons.h"
#include "app/Window/Sheets/WorkList.h"
#include "app/Window/Theme.h"

namespace tarvi {

namespace {

constexpr int kButtonInset = 6;
constexpr int kHeight = 22;
constexpr int kButtonSpacing = 5;
constexpr int kButtonSymbolSide = 14;
constexpr int kTurnMilliseconds = 80;
constexpr int kTurnSteps = 12;

}  // namespace

WorkButton::WorkButton(Editor& editor, QWidget* parent)
    : QAbstractButton(parent), editor_(editor), list_(new WorkList(editor, this)) {
    setFont(Theme::font());
    setFocusPolicy(Qt::TabFocus);
    setToolTip(QStringLiteral("What is running, and what ran in this project with what it cost"));
    setFixedHeight(kHeight);
    turning_.setInterval(kTurnMilliseconds);
    connect(&turning_, &QTimer::timeout, this, [this] {
        // turn_ runs from 0 to 11 and starts over; 12 steps of 80 ms make one turn in 960 ms.
        turn_ = (turn_ + 1) % kTurnSteps;
        update();
    });
    connect(this, &QAbstractButton::clicked, this, &WorkButton::flip);
    connect(&editor_.work(), &Work::labelChanged, this, &WorkButton::follow);
    follow();
}

bool WorkButton::open() const { return list_->isVisible(); }

QString WorkButton::shownLabel() const {
    const QString label = editor_.work().label().value_or(QStringLiteral("Activity"));
    return fontMetrics().elidedText(label, Qt::ElideRight, kLabelWidth);
}

QSize WorkButton::sizeHint() const {
    return {kButtonInset + kButtonSymbolSide + kButtonSpacing + fontMetrics().horizontalAdvance(shownLabel()) + kButtonInset, kHeight};
}

void WorkButton::follow() {
    // The label is set and cleared with the running job, so it tells when the look changes.
    if (editor_.work().busy())
        turning_.start();
    else
        turning_.stop();
    // The new label can have another width, so the layout has to ask sizeHint() again; update()
    // alone would keep the old size.
    updateGeometry();
    update();
}

void WorkButton::flip() {
    if (list_->isVisible()) {
        list_->hide();
        return;
    }
    // The popup is a window of its own and is placed in screen coordinates: its top left corner
    // goes to the button's bottom left.
    list_->move(mapToGlobal(QPoint(0, height())));
    list_->show();
}

void WorkButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool busy = editor_.work().busy();
    const QColor& colour = busy ? Theme::text() : Theme::secondary();
    const QRectF symbol(kButtonInset, (height() - kButtonSymbolSide) / 2.0, kButtonSymbolSide, kButtonSymbolSide);
    if (busy) {
        // An indeterminate indicator: an arc that turns.
        painter.setPen(QPen(colour, 1.5, Qt::SolidLine, Qt::RoundCap));
        const QRectF ring = symbol.adjusted(2, 2, -2, -2);
        // drawArc() counts in sixteenths of a degree, anticlockwise when positive. At turn_ 3 the
        // start is -3 * 30 * 16 = -1440, a quarter turn clockwise, and the arc spans 270 degrees.
        painter.drawArc(ring, -turn_ * (360 / kTurnSteps) * 16, 270 * 16);
    } else {
        SymbolIcons::paint(painter, symbol, kButtonSymbolSide, u"clock.arrow.circlepath", colour);
    }
    painter.setPen(colour);
    painter.drawText(QRectF(symbol.right() + kButtonSpacing, 0, width(), height()), Qt::AlignLeft | Qt::AlignVCenter,
                     shownLabel());
}

}  // namespace tarvi

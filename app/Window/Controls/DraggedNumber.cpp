#include "app/Window/Controls/DraggedNumber.h"

#include <QLineEdit>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>
#include <string>

#include "app/Window/Controls/CommitOnLeave.h"
#include "app/Window/Theme.h"
#include "platform/text/NumberText.h"

namespace tarvi {
namespace {

constexpr QSize fieldSize{52, 18};
constexpr int padding = 5;
constexpr double cornerRadius = 3;
constexpr double fieldOpacity = 0.7;
// A press that moves less than this is a click, not a drag.
constexpr double dragThreshold = 2;

// Spaces and tabs cut from both ends; line breaks stay and make the text no number.
std::string_view trimSpacesAndTabs(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

DraggedNumber::DraggedNumber(Binding<double> value, ClosedRange range, double step, QString format,
                             std::function<void(bool)> editing, QWidget* parent)
    : QWidget(parent),
      value_(std::move(value)),
      range_(range),
      step_(std::isfinite(step) ? step : 0),
      format_(std::move(format)),
      editing_(std::move(editing)),
      field_(new QLineEdit(this)) {
    setFixedSize(fieldSize);
    setFont(Theme::font());
    setCursor(Qt::SplitHCursor);
    setFocusPolicy(Qt::TabFocus);
    field_->setFrame(false);
    field_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    field_->setFont(Theme::font());
    QPalette palette = field_->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, Theme::text());
    field_->setPalette(palette);
    field_->setGeometry(rect().adjusted(padding, 0, -padding, 0));
    field_->hide();
    committing(*field_, [this] { commit(); });
}

QString DraggedNumber::shownText() const {
    return QString::fromStdString(NumberText::formatted(format_.toStdString(), value_.get()));
}

void DraggedNumber::setRange(ClosedRange range, double step, QString format) {
    range_ = range;
    step_ = std::isfinite(step) ? step : 0;
    format_ = std::move(format);
    update();
}

QSize DraggedNumber::sizeHint() const { return fieldSize; }

void DraggedNumber::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::faded(Theme::raised(), fieldOpacity));
    painter.drawRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    if (typing_) return;
    painter.setPen(Theme::text());
    painter.drawText(rect().adjusted(padding, 0, -padding, 0), Qt::AlignRight | Qt::AlignVCenter, shownText());
}

void DraggedNumber::mousePressEvent(QMouseEvent* event) {
    // While typing, the field takes the clicks; its padding around it takes none.
    if (event->button() == Qt::LeftButton && !typing_) pressedAt_ = event->position();
}

void DraggedNumber::mouseMoveEvent(QMouseEvent* event) {
    if (!pressedAt_) return;
    const QPointF moved = event->position() - *pressedAt_;
    if (!from_) {
        if (std::hypot(moved.x(), moved.y()) < dragThreshold) return;
        from_ = value_.get();
        report(true);
    }
    value_.set(range_.clamped(*from_ + moved.x() * step_));
    update();
}

void DraggedNumber::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressedAt_) return;
    pressedAt_.reset();
    if (from_)
        endDrag();
    else
        startTyping();
}

void DraggedNumber::keyPressEvent(QKeyEvent* event) {
    // A Return that the field took passes on to the number, which has no keys then.
    const bool opens = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!opens || !hasFocus() || typing_ || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    startTyping();
}

void DraggedNumber::hideEvent(QHideEvent* event) {
    // A drag broken off (the pane hidden under the pointer) still ends the edit.
    pressedAt_.reset();
    endDrag();
    QWidget::hideEvent(event);
}

void DraggedNumber::startTyping() {
    typing_ = true;
    field_->setText(shownText());
    field_->show();
    field_->setFocus(Qt::MouseFocusReason);
    field_->selectAll();
    update();
}

void DraggedNumber::commit() {
    // Return hides the field, whose loss of focus then commits again: the entry is taken once.
    if (!typing_) return;
    typing_ = false;
    const std::string text = field_->text().toStdString();
    if (const auto number = NumberText::read(trimSpacesAndTabs(text))) {
        report(true);
        value_.set(range_.clamped(*number));
        report(false);
    }
    // The keys, where the field had them, come back to the number rather than going nowhere:
    // once the Return that took the entry has passed on from the field, so that it opens nothing.
    const bool keyed = field_->hasFocus();
    field_->hide();
    if (keyed) QMetaObject::invokeMethod(this, [this] { setFocus(Qt::OtherFocusReason); }, Qt::QueuedConnection);
    update();
}

void DraggedNumber::endDrag() {
    if (!from_) return;
    from_.reset();
    report(false);
}

void DraggedNumber::report(bool editing) const {
    if (editing_) editing_(editing);
}

}  // namespace tarvi

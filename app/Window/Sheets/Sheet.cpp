/*
 * Gives every sheet a fixed width, a height refitted to its content on each show or layout
 * request, and one way out. Escape, the window's close button and the Cancel button all run
 * cancel(), which a sheet can override.
 */
#include "app/Window/Sheets/Sheet.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/Window/Theme.h"

namespace tarvi {

namespace {

constexpr int kSheetMargin = 20;

}  // namespace

Sheet::Sheet(int width, int spacing, QWidget* parent) : QDialog(parent), stack_(new QVBoxLayout(this)) {
    setWindowModality(Qt::WindowModal);
    setFont(Theme::font());
    setFixedWidth(width);
    stack_->setContentsMargins(kSheetMargin, kSheetMargin, kSheetMargin, kSheetMargin);
    stack_->setSpacing(spacing);
}

bool Sheet::event(QEvent* event) {
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show) fit();
    return handled;
}

void Sheet::fit() {
    // The height follows the content at the sheet's width, wrapped texts included.
    stack_->activate();
    const int height = stack_->hasHeightForWidth() ? stack_->totalHeightForWidth(width())
                                                    : stack_->totalSizeHint().height();
    // Setting the height can itself ask for a new layout, so an unchanged height is skipped to let
    // that settle.
    if (height > 0 && height != this->height()) setFixedHeight(height);
}

// QDialog::reject() is not called, so an overriding cancel() can keep the sheet open.
void Sheet::reject() { cancel(); }

QPushButton* Sheet::plainButton(const QString& title) {
    auto* button = new QPushButton(title);
    // An auto-default button would take Return from the confirming button while it has the focus.
    button->setAutoDefault(false);
    return button;
}

QHBoxLayout* Sheet::buttons(QPushButton* confirm) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    cancelButton_ = plainButton(QStringLiteral("Cancel"));
    connect(cancelButton_, &QPushButton::clicked, this, [this] { cancel(); });
    row->addWidget(cancelButton_);
    confirm->setDefault(true);
    row->addWidget(confirm);
    return row;
}

}  // namespace tarvi

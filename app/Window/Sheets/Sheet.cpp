#include "app/Window/Sheets/Sheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/Window/Theme.h"

namespace tarvi {

namespace {

constexpr int kMargin = 20;
constexpr int kHeadlineSize = 13;

}  // namespace

Sheet::Sheet(int width, int spacing, QWidget* parent) : QDialog(parent) {
    setWindowModality(Qt::WindowModal);
    setFont(Theme::font());
    // The body keeps the width; the sheet's height follows the body's content as it changes.
    auto* body = new QWidget;
    body->setFixedWidth(width);
    stack_ = new QVBoxLayout(body);
    stack_->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    stack_->setSpacing(spacing);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(body);
    outer->setSizeConstraint(QLayout::SetFixedSize);
}

void Sheet::reject() { cancel(); }

QLabel* Sheet::headline(const QString& text) {
    auto* label = new QLabel(text);
    QFont font = Theme::font();
    font.setPixelSize(kHeadlineSize);
    font.setWeight(QFont::Bold);
    label->setFont(font);
    return label;
}

QPushButton* Sheet::plainButton(const QString& title) {
    auto* button = new QPushButton(title);
    button->setAutoDefault(false);
    return button;
}

QHBoxLayout* Sheet::buttons(QPushButton* confirm) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    QPushButton* cancelButton = plainButton(QStringLiteral("Cancel"));
    connect(cancelButton, &QPushButton::clicked, this, [this] { cancel(); });
    row->addWidget(cancelButton);
    confirm->setDefault(true);
    row->addWidget(confirm);
    return row;
}

}  // namespace tarvi

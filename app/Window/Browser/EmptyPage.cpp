/*
 * Stacks a label and a button between two equal stretches, which keep the pair in the middle
 * whatever the height.
 */
#include "app/Window/Browser/EmptyPage.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/Window/Theme.h"

namespace tarvi {

namespace {

constexpr int spacing = 8;

}  // namespace

EmptyPage::EmptyPage(const QString& line, const QString& button, std::function<void()> action, bool small,
                     QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setSpacing(spacing);
    column->addStretch(1);
    auto* text = new QLabel(line);
    text->setFont(Theme::font());
    QPalette colours = text->palette();
    colours.setColor(QPalette::WindowText, Theme::secondary());
    text->setPalette(colours);
    column->addWidget(text, 0, Qt::AlignHCenter);
    auto* push = new QPushButton(button);
    push->setFont(small ? Theme::small() : Theme::font());
    // The page is the connection's context, so the action is not called once the page is gone. It
    // must hold a callable, since a click on an empty function would throw.
    connect(push, &QPushButton::clicked, this, std::move(action));
    column->addWidget(push, 0, Qt::AlignHCenter);
    column->addStretch(1);
}

}  // namespace tarvi

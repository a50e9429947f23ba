/*
 * Builds a toolbar row from three widgets, Leading, Name and Trailing, on a bar in the theme's
 * header colour. Each call of toolbar() makes new widgets from the references and callbacks held
 * here, so the editor and the title must outlive this object.
 */
#include "app/Window/Sheets/Dashboard.h"

#include <QGridLayout>

#include "app/Window/Sheets/Leading.h"
#include "app/Window/Sheets/Name.h"
#include "app/Window/Sheets/Trailing.h"
#include "app/Window/Theme.h"

namespace tarvi {

namespace {

constexpr int kToolbarMargin = 12;

}  // namespace

Dashboard::Dashboard(Editor& editor, WindowTitle& title, Actions actions, QObject* parent)
    : QObject(parent), editor_(editor), title_(title), actions_(std::move(actions)) {}

QWidget* Dashboard::toolbar() const {
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("Toolbar"));
    bar->setFixedHeight(kHeight);
    // A plain QWidget doesn't paint its palette's Window colour by itself; without this the header
    // colour set below would not show.
    bar->setAutoFillBackground(true);
    QPalette colours = bar->palette();
    colours.setColor(QPalette::Window, Theme::header());
    bar->setPalette(colours);
    // Two ends of equal stretch keep the name in the middle of the whole bar.
    auto* row = new QGridLayout(bar);
    row->setContentsMargins(kToolbarMargin, 0, kToolbarMargin, 0);
    row->addWidget(new Leading(editor_, actions_.addFiles), 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
    row->addWidget(new Name(title_), 0, 1, Qt::AlignCenter);
    row->addWidget(new Trailing(editor_, actions_), 0, 2, Qt::AlignRight | Qt::AlignVCenter);
    row->setColumnStretch(0, 1);
    row->setColumnStretch(2, 1);
    return bar;
}

}  // namespace tarvi

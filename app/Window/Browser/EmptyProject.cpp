/*
 * Lays out a headline and a row of two buttons, with equal stretches around them to keep them
 * centred both ways. The buttons take different routes: one passes its click on as a signal of
 * this widget, the other asks the editor directly to present a sheet.
 */
#include "app/Window/Browser/EmptyProject.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/Editor/Editor.h"
#include "app/Window/Theme.h"

namespace tarvi {

namespace {

constexpr int emptyProjectSpacing = 10;
constexpr int headlineSize = 15;

}  // namespace

EmptyProject::EmptyProject(Editor& editor, QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setSpacing(emptyProjectSpacing);
    column->addStretch(1);
    auto* headline = new QLabel(QStringLiteral("Drop footage here"));
    QFont font = Theme::font();
    font.setPixelSize(headlineSize);
    headline->setFont(font);
    QPalette colours = headline->palette();
    colours.setColor(QPalette::WindowText, Theme::secondary());
    headline->setPalette(colours);
    column->addWidget(headline, 0, Qt::AlignHCenter);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(emptyProjectSpacing);
    auto* addFiles = new QPushButton(QStringLiteral("Add Files…"));
    auto* addStream = new QPushButton(QStringLiteral("Add Stream…"));
    // Signal to signal: the click is passed on, and whoever listens to addFilesAsked() does the
    // asking.
    connect(addFiles, &QPushButton::clicked, this, &EmptyProject::addFilesAsked);
    connect(addStream, &QPushButton::clicked, this, [&editor] {
        // present is a callable that may be unset; the click then does nothing.
        if (editor.present) editor.present(EditorSheets::AddStream{});
    });
    buttons->addStretch(1);
    buttons->addWidget(addFiles);
    buttons->addWidget(addStream);
    buttons->addStretch(1);
    column->addLayout(buttons);
    column->addStretch(1);
}

}  // namespace tarvi

/*
 * Lets tests read an inspector from outside: its shown label texts, buttons and text lines, the
 * editor's newest undo step, and a picture on disk. Labels and buttons are judged by isVisibleTo,
 * so they count as shown even while the view itself is not on screen.
 */
#include "app/Window/Inspector/InspectorTesting.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextLayout>
#include <QWidget>

#include <algorithm>

#include "app/Editor/Editor.h"
#include "app/Window/Theme.h"
#include "support/RunTarvi.h"

namespace tarvi {

QStringList shownTexts(const QWidget& view) {
    QStringList texts;
    for (const auto* label : view.findChildren<QLabel*>())
        if (label->isVisibleTo(&view)) texts << label->text();
    return texts;
}

namespace {

// Takes the first match in the order of findChildren, so with two shown buttons of the same title
// or tip only the first is reached.
template <typename Wanted>
QPushButton* findButton(const QWidget& view, Wanted wanted) {
    for (auto* button : view.findChildren<QPushButton*>())
        if (button->isVisibleTo(&view) && wanted(*button)) return button;
    return nullptr;
}

}  // namespace

QPushButton* shownButton(const QWidget& view, const QString& title) {
    return findButton(view, [&title](const QPushButton& button) { return button.text() == title; });
}

QPushButton* buttonWithTip(const QWidget& view, const QString& tip) {
    return findButton(view, [&tip](const QPushButton& button) { return button.toolTip() == tip; });
}

int laidLines(const QPlainTextEdit& field) {
    // A block not laid out yet reports no lines and counts as one: blocks of 3, 0 and 1 lines give
    // 5.
    int lines = 0;
    for (QTextBlock block = field.document()->begin(); block.isValid(); block = block.next())
        lines += std::max(block.layout()->lineCount(), 1);
    return lines;
}

std::string lastStep(const Editor& editor) {
    const auto& past = editor.history().past();
    return past.empty() ? std::string() : past.back().name;
}

void saveInspectorPicture(QWidget& view, const QString& name) {
    const QString folder = QFileInfo(QString::fromStdString(tarviBinary())).absolutePath() + "/pictures/inspector";
    // A failed assertion leaves only this function; the calling test goes on.
    ASSERT_TRUE(QDir().mkpath(folder));
    QPalette palette = Theme::palette();
    palette.setColor(QPalette::Window, Theme::pane());
    view.setPalette(palette);
    view.setAutoFillBackground(true);
    view.show();
    // Views rebuilt on a change come on screen through the event loop.
    QApplication::processEvents();
    view.resize(320, view.sizeHint().height());
    EXPECT_TRUE(view.grab().save(folder + "/" + name + ".png")) << name.toStdString();
}

}  // namespace tarvi

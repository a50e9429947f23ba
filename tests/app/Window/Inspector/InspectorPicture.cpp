/*
 * Renders a widget in the theme's dark palette and writes it as a PNG to a pictures folder beside
 * the program named by TARVI_BINARY.
 */
#include "InspectorPicture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QWidget>

#include "app/Window/Theme.h"

namespace tarvi {

void saveInspectorPicture(QWidget& view, const QString& name) {
    const QString folder = QFileInfo(QStringLiteral(TARVI_BINARY)).absolutePath() + "/pictures/inspector";
    ASSERT_TRUE(QDir().mkpath(folder));
    QPalette palette = Theme::palette();
    palette.setColor(QPalette::Window, Theme::pane());
    view.setPalette(palette);
    view.setAutoFillBackground(true);
    view.show();
    // Views rebuilt on a change come on screen through the event loop.
    QApplication::processEvents();
    // The height is asked for after the events ran, so that rebuilt children count in it.
    view.resize(320, view.sizeHint().height());
    EXPECT_TRUE(view.grab().save(folder + "/" + name + ".png")) << name.toStdString();
}

}  // namespace tarvi

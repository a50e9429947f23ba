#pragma once

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>
#include <QWidget>

#include "app/Window/Theme.h"
#include "core/Format/Project.h"
#include "support/RunTarvi.h"

namespace tarvi::BrowserTesting {

// A project of one group holding a file of 4000 s with `clips` clips of 20 s each, 100 s apart,
// numbered from 1.
inline Project oneSource(int clips) {
    Project project;
    SourceGroup group;
    group.name = "Footage";
    project.groups.push_back(group);
    Source source;
    source.group = group.id;
    source.path = "/footage/Holiday.mov";
    source.length = 4000;
    project.sources.push_back(source);
    for (int i = 0; i < clips; ++i) {
        Clip clip;
        clip.number = i + 1;
        clip.source = source.id;
        clip.start = 100.0 * i;
        clip.end = clip.start + 20;
        project.clips.push_back(clip);
    }
    project.lastClip = clips;
    return project;
}

// A left-button gesture on a widget, with events sent straight to it.
inline void mouse(QWidget& widget, QEvent::Type type, QPointF at, Qt::MouseButtons held) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, widget.mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

inline void click(QWidget& widget, QPointF at) {
    mouse(widget, QEvent::MouseButtonPress, at, Qt::LeftButton);
    mouse(widget, QEvent::MouseButtonRelease, at, Qt::NoButton);
}

// Pictures of the pages, for a look by eye after a change.
inline QString picturesFolder() {
    const QString folder = QFileInfo(QString::fromStdString(tarviBinary())).absolutePath() + "/pictures/browser";
    QDir().mkpath(folder);
    return folder;
}

inline void savePicture(QWidget& widget, const QString& name) {
    // A page put into a shown window is shown, and the one it replaces removed, by the event loop.
    QApplication::processEvents();
    // In the application's own palette, as the program runs with it.
    const QPalette before = QApplication::palette();
    QApplication::setPalette(Theme::palette());
    widget.grab().save(picturesFolder() + "/" + name + ".png");
    QApplication::setPalette(before);
}

}  // namespace tarvi::BrowserTesting

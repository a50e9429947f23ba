#include "app/App/FocusLog.h"

#include <cstdlib>
#include <fstream>
#include <memory>

#include <QAbstractButton>
#include <QApplication>
#include <QPoint>
#include <QPointer>
#include <QStringList>
#include <QWidget>

namespace tarvi::FocusLog {

namespace {

constexpr const char* kVariable = "TARVI_TEST_FOCUS_LOG";

// The named widgets the control lies in, outermost first; the toolkit's own parts ("qt_…") left out.
QString placeOf(const QWidget& control) {
    QStringList names;
    for (const QWidget* each = control.parentWidget(); each && !each->isWindow(); each = each->parentWidget())
        if (const QString name = each->objectName(); !name.isEmpty() && !name.startsWith(QLatin1String("qt_")))
            names.prepend(name);
    if (!control.objectName().isEmpty()) names.append(control.objectName());
    return names.join(u'/');
}

QString nameOf(const QWidget& control) {
    if (!control.accessibleName().isEmpty()) return control.accessibleName();
    if (!control.toolTip().isEmpty()) return control.toolTip();
    if (const auto* button = qobject_cast<const QAbstractButton*>(&control)) return button->text();
    return {};
}

QString classOf(const QWidget& control) {
    QString name = QString::fromLatin1(control.metaObject()->className());
    name.remove(QLatin1String("tarvi::"));
    return name;
}

}  // namespace

void writeIfAsked() {
    const char* file = std::getenv(kVariable);
    if (file == nullptr || *file == '\0') return;
    auto out = std::make_shared<std::ofstream>(file, std::ios::app);
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [out](QWidget*, QWidget* now) {
        if (!now) return;
        const QString line = now->window()->windowTitle() + u'\t' + placeOf(*now) + u'\t' + classOf(*now) + u'\t' +
                             nameOf(*now).replace(u'\n', u' ') + u'\t';
        // The place once the keys have settled there: a pane scrolls a control that Tab brought
        // the keys to into view only after the control took them.
        QPoint at = now->mapTo(now->window(), QPoint(0, 0));
        QMetaObject::invokeMethod(
            qApp,
            [out, line, at, control = QPointer<QWidget>(now)]() mutable {
                if (control) at = control->mapTo(control->window(), QPoint(0, 0));
                *out << (line + QString::number(at.x()) + u',' + QString::number(at.y())).toStdString() << std::endl;
            },
            Qt::QueuedConnection);
    });
}

}  // namespace tarvi::FocusLog

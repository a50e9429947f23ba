/*
 * Builds its lines once, from the clip's last run of each kit, and keeps no reference to the clip,
 * so a later run shows only in a newly made widget.
 */
#include "app/Window/Inspector/KitRuns.h"

#include <QLabel>
#include <QVBoxLayout>

#include "app/Window/Inspector/InspectorForm.h"
#include "app/Window/Theme.h"
#include "core/AI/KitId.h"

namespace tarvi {

KitRuns::KitRuns(const Clip& clip, QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    for (KitId kit : allCases<KitId>()) {
        const auto run = clip.lastRun(kit);
        if (!run) continue;
        QLabel* line = secondaryText(QString::fromStdString(run->said(kit)));
        line->setFont(Theme::small());
        column->addWidget(line);
    }
}

}  // namespace tarvi

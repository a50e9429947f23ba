#pragma once

#include <QWidget>

#include "core/Format/Clip.h"

namespace tarvi {

// The kit runs recorded on a clip, one line each in the order of the kits.
class KitRuns : public QWidget {
    Q_OBJECT
public:
    explicit KitRuns(const Clip& clip, QWidget* parent = nullptr);
};

}  // namespace tarvi

#pragma once

#include <QPointer>
#include <QWidget>

#include <array>
#include <memory>

#include "core/Editing/Monitoring.h"

class QCheckBox;
class QFormLayout;

namespace tarvi {

class Editor;
class SliderRow;

// The open video's mix, for the video inspector: the level of each of the four lanes and whether
// music dips under speech, and how far. Every change is one step "Change Levels". It follows the
// open video's look in place.
class MixSection : public QWidget {
    Q_OBJECT
public:
    explicit MixSection(Editor& editor, QWidget* parent = nullptr);

    // The share of its level music keeps under speech when dipping is switched on.
    static constexpr double dipsTo = 0.35;

private:
    std::unique_ptr<QWidget> content();
    void refresh();

    Editor& editor_;
    QPointer<QFormLayout> form_;
    std::array<QPointer<SliderRow>, 4> levels_;
    QPointer<QCheckBox> dips_;
    QPointer<SliderRow> duck_;
};

}  // namespace tarvi

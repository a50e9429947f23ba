#pragma once

#include "app/Window/Controls/ElidedLabel.h"

namespace tarvi {

class WindowTitle;

// The project's name in the middle of the toolbar, cut short in its middle beyond 420 points.
class Name : public ElidedLabel {
    Q_OBJECT
public:
    static constexpr int kMaximumWidth = 420;

    explicit Name(WindowTitle& title, QWidget* parent = nullptr);
};

}  // namespace tarvi

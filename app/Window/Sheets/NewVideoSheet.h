#pragma once

#include <array>

#include "app/Window/Sheets/Sheet.h"
#include "core/Format/Video.h"

class QRadioButton;

namespace tarvi {

class Editor;

// The sheet that makes a new, empty video of a chosen aspect, opening on the aspect used last.
// Every video made here is an "Untitled Video"; the editor opens it and remembers the aspect.
class NewVideoSheet : public Sheet {
    Q_OBJECT
public:
    explicit NewVideoSheet(Editor& editor, QWidget* parent = nullptr);

    Video::Aspect aspect() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void create();

    Editor& editor_;
    std::array<QRadioButton*, 4> choices_;
    bool appeared_ = false;
};

}  // namespace tarvi

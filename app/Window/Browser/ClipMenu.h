#pragma once

#include <vector>

#include <QMenu>

#include "core/Format/Clip.h"

namespace tarvi {

class Editor;

// The context menu of a clip in the browser: add to the open video or a new one, rename, rate,
// transcribe, describe, copy the describe prompt and copy the tags. It acts on every picked clip
// when its clip is one of two or more picked, else on its clip alone, and its labels say which.
// Every item calls the editor, which makes the change, asks where it costs money and reports.
// Main thread only.
class ClipMenu : public QMenu {
    Q_OBJECT

public:
    ClipMenu(Editor& editor, Clip clip, QWidget* parent = nullptr);

    // The clips the menu acts on, in pick order.
    const std::vector<Uuid>& actedOn() const { return ids_; }

private:
    void build();
    // The tags of the acted-on clips that still exist, ", " apart.
    QString tags() const;

    Editor& editor_;
    Clip clip_;
    std::vector<Uuid> ids_;
};

}  // namespace tarvi

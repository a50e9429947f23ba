#pragma once

#include <QPointer>
#include <QWidget>

#include <array>
#include <optional>
#include <string>

#include "platform/system/Uuid.h"
#include "app/Window/Controls/ShapedText.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace tarvi {

class Editor;
struct Video;

// The open video when nothing more specific is picked: its title, aspect, length and cuts, the
// two AI kits that work on a whole video with their last runs, and its mix. Made for one video id;
// a project change updates the rows in place and never takes the title field from under the user.
class VideoInspector : public QWidget {
    Q_OBJECT
public:
    VideoInspector(Editor& editor, const Uuid& video, QWidget* parent = nullptr);
    ~VideoInspector() override;

private:
    const Video* video() const;
    void refresh();
    std::unique_ptr<QWidget> videoRows();
    std::unique_ptr<QWidget> aiRows();
    void commitTitle();

    Editor& editor_;
    Uuid video_;
    std::optional<std::string> shownTitle_;
    // What the title field was given of it.
    std::optional<ShapedText::Editable> shownField_;
    // The sections' controls, gone while their section is folded.
    QPointer<QLineEdit> title_;
    QPointer<QComboBox> aspect_;
    QPointer<QLabel> length_;
    QPointer<QLabel> cuts_;
    // The last run of each AI kit, in the order of the rows.
    std::array<QPointer<QLabel>, 2> runs_;
};

}  // namespace tarvi

#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>
#include <memory>
#include <optional>

#include "core/Format/Overlay.h"
#include "core/Playbooks/Book.h"

class QCheckBox;
class QPushButton;

namespace tarvi {

class Editor;
class PlaybookParams;
class SliderRow;

// A picked overlay of the open video's look: its playbook's parameters, its length, whether the
// playbook is stretched to it and whether the video's sound is silenced under it; with buttons
// that bring it to a newer library version of its playbook, open the playbook and remove it.
// Made for one overlay id, it shows project changes in place.
class OverlayInspector : public QWidget {
    Q_OBJECT
public:
    OverlayInspector(Editor& editor, const Uuid& overlay, QWidget* parent = nullptr);

    // The library version the overlay is offered to move to: a library (not stock) playbook newer
    // than the overlay's version.
    static std::optional<std::int64_t> newerVersion(const Overlay& overlay);

    ~OverlayInspector() override;

private:
    const Overlay* overlay() const;
    std::unique_ptr<QWidget> content();
    void refresh();
    void change(const std::string& name, const std::function<void(Overlay&)>& body);
    void changeParam(const std::string& key, const std::string& step, const std::string& value, bool live);

    Editor& editor_;
    Uuid overlay_;
    std::optional<Book> book_;
    // Over the section's form; used only while the length row, made with it, exists.
    std::unique_ptr<PlaybookParams> params_;
    QPointer<SliderRow> length_;
    QPointer<QCheckBox> stretch_;
    QPointer<QCheckBox> mute_;
    QPointer<QPushButton> update_;
    QPointer<QPushButton> edit_;
};

}  // namespace tarvi

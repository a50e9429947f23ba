#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

#include "core/Format/Shot.h"

class QComboBox;
class QFormLayout;

namespace tarvi {

class Editor;
class SliderRow;

// A picked shot of the open video's look: its layout or layout playbook, zoom, focus, move, pace,
// transition and, for the split layout, the split; with buttons that open the source's framing
// boxes and remove the shot. Made for one shot id, it shows project changes in place.
class ShotInspector : public QWidget {
    Q_OBJECT
public:
    ShotInspector(Editor& editor, const Uuid& shot, QWidget* parent = nullptr);

private:
    const Shot* shot() const;
    std::unique_ptr<QWidget> rows();
    void refresh();
    void pick(const QString& tag);
    void change(const std::string& name, const std::function<void(Shot&)>& body);
    // The split the shot shows when it sets none: its source's framing split.
    double framingSplit(const Shot& shot) const;

    Editor& editor_;
    Uuid shot_;
    QPointer<QFormLayout> form_;
    QPointer<QComboBox> layout_;
    QPointer<SliderRow> zoom_;
    QPointer<SliderRow> focus_;
    QPointer<QComboBox> move_;
    QPointer<QComboBox> pace_;
    QPointer<QComboBox> comesIn_;
    QPointer<SliderRow> split_;
};

}  // namespace tarvi

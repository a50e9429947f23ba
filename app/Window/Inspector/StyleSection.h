#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

#include "core/Format/CaptionStyle.h"
#include "platform/system/Uuid.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace tarvi {

class ColourWell;
class Editor;
class InspectorSection;
class SliderRow;
class StylePicker;

// The top of the captions tab: captions on or off, the scope of style changes (this video or
// every video), the style gallery, the "Adjust" fields of the style the video is drawn with, and
// saving that style under a new name. The scope and the name field are view state: a new section
// starts on "This Video" with the field closed and empty.
class StyleSection : public QWidget {
    Q_OBJECT
public:
    StyleSection(Editor& editor, const Uuid& video, QWidget* parent = nullptr);

    // The styles the gallery offers.
    std::vector<CaptionStyle> presets() const;
    bool whole() const { return whole_; }
    StylePicker& picker() const { return *picker_; }
    QCheckBox& captionsSwitch() const { return *captions_; }
    QComboBox& scope() const { return *scope_; }
    InspectorSection& adjust() const { return *adjust_; }

private:
    const struct Video* video() const;
    // The style the video is drawn with; none when the video is gone.
    std::optional<CaptionStyle> displayed() const;
    std::unique_ptr<QWidget> fields();
    void refresh();
    void setStyle(const std::function<void(CaptionStyle&)>& change);
    void settleStyle(const std::function<void(CaptionStyle&)>& change);
    void showNaming(bool naming);

    Editor& editor_;
    Uuid video_;
    bool whole_ = false;
    QString name_;
    QCheckBox* captions_;
    QComboBox* scope_;
    StylePicker* picker_;
    InspectorSection* adjust_;
    // The "Adjust" fields, gone while the section is folded.
    QPointer<SliderRow> size_;
    QPointer<ColourWell> letters_;
    QPointer<ColourWell> outline_;
    QPointer<SliderRow> height_;
    QPointer<QComboBox> comesIn_;
    QPointer<QComboBox> goesOut_;
    QPointer<QCheckBox> capitals_;
    QPointer<QPushButton> save_;
    QPointer<QLineEdit> naming_;
};

}  // namespace tarvi

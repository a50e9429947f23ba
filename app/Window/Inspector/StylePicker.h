#pragma once

#include <QString>
#include <QWidget>

#include <string>
#include <vector>

#include "core/Format/CaptionStyle.h"
#include "platform/system/Uuid.h"

namespace tarvi {

class Editor;
class StyleGallery;

// The caption style gallery's header and fold: a sample of the current style with its name and a
// chevron; unfolded, the gallery of every style drawn on the video below it. A click on a style
// applies it to the video (or, for every video, to the project) as one step. The fold state is
// the user default "captionStyles.open", shared by every window.
class StylePicker : public QWidget {
    Q_OBJECT
public:
    // One style offered.
    struct Choice {
        // Empty for "As the Project" and for a style without an id.
        std::string id;
        std::string name;
        // The complete style the entry is drawn with.
        CaptionStyle style;
        bool operator==(const Choice&) const = default;
    };

    StylePicker(Editor& editor, const Uuid& video, bool whole, std::vector<CaptionStyle> presets,
                QWidget* parent = nullptr);

    // The scope and the offered styles after a change of either.
    void setScope(bool whole, std::vector<CaptionStyle> presets);

    std::vector<Choice> choices() const;
    // The id of the current choice.
    std::string chosen() const;
    // The words of the caption at the playhead that fit in about a dozen characters.
    std::string sample() const;
    // The sample as last worked out (on every project change and playhead move).
    const std::string& shownSample() const { return sample_; }
    // The first choice with the chosen id, else the first choice.
    Choice current() const;

    bool open() const { return gallery_ != nullptr; }
    void setOpen(bool open);
    // The gallery while open; null while folded.
    StyleGallery* gallery() const { return gallery_; }
    // Applies the choice with the id.
    void pick(const std::string& id);

    // The sample of a caption text: its first word, then every later word that still fits in
    // 11 characters with the words taken so far ("Captions" without words).
    static std::string sampleOf(const std::string& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const struct Video* video() const;
    void refresh();
    // Shows the gallery and the header's help as the fold is now.
    void showFold();
    // Scrolls what the gallery lies in until the area of it (in its coordinates) shows whole.
    void reveal(const QRect& area);

    Editor& editor_;
    Uuid video_;
    bool whole_;
    std::vector<CaptionStyle> presets_;
    QWidget* header_;
    StyleGallery* gallery_ = nullptr;  // a child while open
    std::string sample_;
};

}  // namespace tarvi

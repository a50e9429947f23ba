#pragma once

#include <QWidget>

#include <array>
#include <vector>

#include "core/Format/Clip.h"

class QLabel;
class QLayout;
class QPushButton;
class QVBoxLayout;

namespace tarvi {

class Editor;
class RowStill;

// What the source viewer shows while several clips are picked in the browser: their stills,
// how many and how long together, and buttons that act on all of them at once (add to the
// open video, make a new video, mark as favourites, describe, copy the describing prompt).
// Every button calls one editor method. Main thread only.
class PickedClips : public QWidget {
    Q_OBJECT
public:
    static constexpr int shownStills = 6;

    PickedClips(Editor& editor, std::vector<Clip> clips, QWidget* parent = nullptr);

    void setClips(std::vector<Clip> clips);

    // A length as the viewers write it: "12.3 s" below a minute, else the clock.
    static QString lengthText(double seconds);

    // As narrow as the rows and their sides allow, and as short as the rows with no room between
    // or round them: the least in which every row stands whole.
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Gives the room between the rows and round them, as much of it as the height leaves.
    void fitSpacing();
    // The rows' own heights added up, without the room between and round them.
    int rowsHeight() const;
    void showKeys();
    std::vector<Uuid> ids() const;

    Editor& editor_;
    QVBoxLayout* layout_;
    // The stills, the texts and the two rows of buttons, top to bottom.
    std::array<QLayout*, 4> rows_{};
    std::vector<Clip> clips_;
    std::vector<RowStill*> stills_;
    QLabel* more_;
    QLabel* count_;
    QLabel* total_;
    QPushButton* addToEnd_;
    QPushButton* insert_;
};

}  // namespace tarvi

#pragma once

#include <QCoro/QCoroTask>
#include <QImage>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/Window/Inspector/StylePicker.h"

namespace tarvi {

class Editor;

// The unfolded style gallery: one cell per style, the video's frame at the playhead drawn in that
// style over a black area of the frame's shape, the style's name under it. The frames are drawn
// once, on a worker, when the gallery is made; playhead moves and project changes redraw nothing
// but the names, marks and swatches. Only the cells in view are painted. The keys walk it as a
// grid of choices: the arrows, Home, End and the page keys move a highlight over the cells, from
// the marked one as the keys come, Return applies the highlighted style as a click does, and
// Escape leaves it.
class StyleGallery : public QWidget {
    Q_OBJECT
public:
    using Pick = std::function<void(const std::string& id)>;

    // Starts drawing the choices' frames at once.
    StyleGallery(Editor& editor, const Uuid& video, std::vector<StylePicker::Choice> choices, std::string chosen,
                 std::string sample, Pick pick, QWidget* parent = nullptr);

    void setChoices(std::vector<StylePicker::Choice> choices, std::string chosen, std::string sample);

    // 3 for a frame narrower than it is tall, else 2.
    int columns() const;
    // The picture drawn for the choice at the position: null when none was drawn for that same
    // choice (its id, or its name when the id is empty).
    QImage pictureOf(std::size_t index) const;
    // Whether the drawn frames carry their own captions (else a swatch lies over them).
    bool worded() const { return worded_; }
    // Whether a drawing is under way.
    bool drawing() const { return drawing_; }
    // The cell of the choice at the position, in the gallery's coordinates.
    QRect cell(std::size_t index) const;
    // The cell with the room round it that keeps it clear of the gallery's edge: what must show
    // for the whole cell to be seen.
    QRect shownArea(std::size_t index) const;
    // How many cells were painted by the last paint.
    std::size_t painted() const { return painted_; }
    // The cell the keys are on; none before the keys first came.
    std::optional<std::size_t> highlighted() const { return highlighted_; }

    // The highlighted cell's shown area stands as the input cursor, so that a scroll area round
    // the gallery that brings the control with the keys into view brings that cell.
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

signals:
    // The keys moved the highlight to a cell: its shown area, to be brought into view.
    void highlightMoved(QRect area);
    // Escape asked to leave the gallery.
    void left();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    struct Drawn {
        std::string id;
        std::string name;
        QImage picture;
    };

    // Draws every style's frame at the caption moment nearest the playhead.
    QCoro::Task<> draw();
    double frameAspect() const;
    QSizeF cellSize(int width) const;
    // Where the key takes the highlight; none for a key that walks nothing.
    std::optional<std::size_t> steppedTo(int key) const;
    // Applies the choice at the position, as a click on its cell does.
    void pickAt(std::size_t index);
    void paintHighlight(QPainter& painter, const QRectF& area, const QRectF& name) const;

    Editor& editor_;
    Uuid video_;
    Pick pick_;
    std::vector<StylePicker::Choice> choices_;
    std::string chosen_;
    std::string sample_;
    std::vector<Drawn> pictures_;
    bool worded_ = true;
    bool drawing_ = false;
    std::size_t painted_ = 0;
    std::optional<std::size_t> highlighted_;
};

}  // namespace tarvi

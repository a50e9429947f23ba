#pragma once

#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/Window/Inspector/InspectorList.h"

class QAbstractAnimation;
class QPropertyAnimation;
#include "app/Window/Inspector/LaidText.h"
#include "core/Format/Project.h"

namespace tarvi {

class Editor;
class GrowingField;
class RowModel;

// The lines of one source's transcript against the source viewer's playhead: the line being
// said is lit and kept in the middle, lines of the held clip are bright, lines in the marked range
// are shaded. A click holds or seeks to a line, a Shift-click marks the run of lines from the
// anchor, a double click opens the line's correction field, and a line drags its stretch of the
// source as footage. Both follow the line pressed, not the row under the pointer later: the first
// click of a double click moves the playhead, and the list may recentre under the pointer before
// the second. Lines marked gone are left out. Main thread only.
class TranscriptLines : public InspectorList {
    Q_OBJECT
public:
    // How a row is shaded.
    static constexpr double markedOpacity = 0.22;
    static constexpr double currentOpacity = 0.16;
    static constexpr double marginToSpare = 0.01;

    explicit TranscriptLines(Editor& editor, QWidget* parent = nullptr);

    // Shows the source's lines (none: no lines). The same lines of the same source are updated in
    // place, so that an open correction stays open.
    void showSource(const std::optional<Uuid>& source);
    const std::optional<Uuid>& source() const { return source_; }

    // Scrolls the current line to the middle, when it is listed: animated, so that the eye can
    // follow the lines (and an open correction field with its line), or at once.
    void scrollToCurrent(bool animated = false);
    // The animation of that scroll.
    const QAbstractAnimation& centring() const;
    // Forgets the anchor and closes the correction field without writing it.
    void startAfresh();

    // The rows' lines, top to bottom.
    int rowCount() const { return static_cast<int>(rows_.size()); }
    const Line& lineAt(int row) const { return rows_.at(static_cast<std::size_t>(row)).line; }
    std::optional<int> rowOf(const Uuid& line) const;

    // The line being said at the source viewer's playhead, gone lines counted; none before the
    // first line.
    const std::optional<Uuid>& current() const { return current_; }
    // Whether a range is marked and covers the line with 0.01 s to spare at each end.
    bool marked(const Line& line) const;
    // Whether a clip is held and the line starts inside it.
    bool inClip(const Line& line) const;

    const std::optional<Uuid>& anchor() const { return anchor_; }
    // A single click on a row, with or without Shift.
    void click(int row, bool shift);

    // The line whose correction field is open, and that field.
    const std::optional<Uuid>& editing() const { return editing_; }
    GrowingField* correctionField() const;
    // Opens the correction field on the line, with the line's text; one open elsewhere closes.
    void correct(const Uuid& line);
    // Writes the correction and closes the field.
    void submitCorrection();
    void closeCorrection();

    // What a line drags: the range text of its stretch of the source; none for a line that ends
    // before it starts or whose times are not finite.
    static std::optional<QString> dragText(const Uuid& source, const Line& line);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    class Painter;
    struct Row {
        Line line;
        QString tag;
        LaidText clock;
        LaidText words;
        // The height of the words the view was last given.
        double sized = 0;
    };

    void followPlayhead();
    // The row of the current line, when it is listed.
    std::optional<int> currentRow() const;
    void repaintRow(std::optional<int> row);
    // The width the words of a row wrap at.
    double wordsWidth() const;
    // The height of words not laid out yet, from their length.
    double estimatedHeight(const QString& words, double width) const;
    // Lays the rows out again once the present paint is through, keeping the current line centred.
    void measureAgain();
    // Drags the line's stretch of the source, as footage.
    void drag(const Uuid& line);

    Editor& editor_;
    RowModel* model_;
    Painter* painter_;
    std::optional<Uuid> source_;
    // The transcript and tags the rows were made from.
    CopyOnWrite<Transcript> seen_;
    std::map<Uuid, std::string> tags_;
    std::vector<Row> rows_;
    std::unordered_map<Uuid, int> rowOfLine_;
    // Every line's start and row (-1 for a gone line), in stored order, for finding the current line.
    std::vector<double> starts_;
    std::vector<Uuid> lineIds_;
    std::vector<int> shownRow_;
    // The current line, and its index among all the lines.
    std::optional<Uuid> current_;
    std::optional<std::size_t> currentIndex_;
    std::optional<Uuid> anchor_;
    std::optional<Uuid> editing_;
    QString words_;
    double averageCharacter_;
    double lineSpacing_;
    bool measuring_ = false;
    QPropertyAnimation* centring_;
    // The line under the last press of the left button, and where it was pressed; none once it
    // has been dragged or when the press met no line.
    std::optional<Uuid> pressedLine_;
    QPoint pressedAt_;
    // The release that ends a double click, which clicks nothing more.
    bool endingDoubleClick_ = false;
};

}  // namespace tarvi

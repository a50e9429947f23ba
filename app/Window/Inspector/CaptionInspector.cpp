/*
 * Lets the user mark and place one picked caption, a whole line or a piece of it. The toggles and
 * sliders never keep a value for themselves: an edit goes through change into the editor's
 * override of the line, and refresh reads that override back into the controls. Refresh runs at
 * the end of content, on project and open video changes, and when another piece of the same line
 * is picked. Reading and writing both find the piece with pickedPiece, so they fall back to the
 * line in the same cases.
 */
#include "app/Window/Inspector/CaptionInspector.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "app/Editor/Editor.h"
#include "app/Window/Controls/InspectorSection.h"
#include "app/Window/Inspector/FormControls.h"
#include "app/Window/Inspector/InspectorForm.h"
#include "app/Window/Inspector/SliderRow.h"

namespace tarvi {
namespace {

using Marks = CaptionInspector::Marks;

// Shown by the sliders for a component the caption does not set. Refresh only displays them; it
// does not write them into the override.
constexpr double kUnsetX = 0.5;
constexpr double kUnsetY = 0.3;
constexpr double kUnsetScale = 1;
constexpr double kUnsetRotation = 0;

// The piece the index picks while it is still inside the line's pieces.
template <typename Line>
auto pickedPiece(Line& line, const std::optional<int>& piece) -> decltype(&line.pieces->front()) {
    // Null tells callers to work on the line itself. With two pieces left, an index of 2 gives
    // null, so a stale pick after pieces were joined does no harm. The result points into the
    // given line and lives no longer than it does.
    if (!piece || !line.pieces || *piece < 0 || static_cast<std::size_t>(*piece) >= line.pieces->size()) return nullptr;
    return &(*line.pieces)[static_cast<std::size_t>(*piece)];
}

// Fits a line and a piece alike, as both carry these three fields. Only they are copied out and
// back, so the text and times of the target stay as they were.
template <typename Target>
void changeMarks(Target& target, const std::function<void(Marks&)>& body) {
    Marks marks{target.big, target.hidden, target.move};
    body(marks);
    target.big = marks.big;
    target.hidden = marks.hidden;
    target.move = marks.move;
}

// Off is stored as no mark at all, not as false.
std::optional<bool> mark(bool on) { return on ? std::optional(true) : std::nullopt; }

// The text of a transcript line, looked for in every source's transcript.
std::string lineText(const Project& project, const Uuid& line) {
    // Line ids are compared across the sources in turn and the first match wins; an id found
    // nowhere gives an empty text.
    for (const auto& [source, transcript] : project.transcripts) {
        const auto& lines = transcript->lines;
        const auto found = std::ranges::find(lines, line, &Line::id);
        if (found != lines.end()) return found->text;
    }
    return "";
}

}  // namespace

CaptionInspector::CaptionInspector(Editor& editor, const Uuid& line, std::optional<int> piece, QWidget* parent)
    : QWidget(parent), editor_(editor), line_(line), piece_(piece) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The controls are made when the section calls content, so until then the pointers to them are
    // null.
    column->addWidget(new InspectorSection(QStringLiteral("Placement"), false, [this] { return content(); }));
    connect(&editor_, &Editor::projectChanged, this, &CaptionInspector::refresh);
    connect(&editor_, &Editor::openVideoChanged, this, &CaptionInspector::refresh);
    // Another piece of the same line picked keeps this inspector: it follows the pick.
    connect(&editor_, &Editor::picksChanged, this, [this] {
        // A pick of another line or another kind is ignored here, since line_ stays the same for
        // the life of this widget.
        const auto& pick = editor_.picked();
        if (pick && pick->kind == Pick::Kind::caption && pick->id == line_ && pick->piece != piece_) {
            piece_ = pick->piece;
            refresh();
        }
    });
}

CaptionLine CaptionInspector::override() const {
    const Video* video = editor_.video();
    const CaptionLine* found = video && video->look ? video->look->captions.line(line_) : nullptr;
    // Without a video, a look or an entry for the line, the fresh override carries just the id, so
    // the controls show their unset values.
    return found ? *found : CaptionLine{.line = line_};
}

// The start values given to the controls are placeholders; the refresh at the end puts in the real
// ones, so it has to come after the last control is made.
std::unique_ptr<QWidget> CaptionInspector::content() {
    auto content = std::make_unique<QWidget>();
    auto* column = new QVBoxLayout(content.get());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    text_ = secondaryText(QString());
    text_->setContentsMargins(12, 4, 12, 0);
    column->addWidget(text_);
    auto* fields = new QWidget;
    QFormLayout* form = inspectorForm(*fields);
    big_ = toggleRow(*form, "Big", false, [this](bool on) { change("Big", [on](Marks& marks) { marks.big = mark(on); }); });
    hidden_ = toggleRow(*form, "Hidden", false, [this](bool on) {
        change("Hide", [on](Marks& marks) { marks.hidden = mark(on); });
    });
    across_ = slider(*form, "Across", kUnsetX, {0, 1}, [this](double value) { place([value](Placement& at) { at.x = value; }); });
    down_ = slider(*form, "Down", kUnsetY, {0, 1}, [this](double value) { place([value](Placement& at) { at.y = value; }); });
    size_ = slider(*form, "Size", kUnsetScale, {0.3, 3}, [this](double value) {
        place([value](Placement& at) { at.scale = value; });
    });
    tilt_ = slider(*form, "Tilt", kUnsetRotation, {-30, 30}, [this](double value) {
        place([value](Placement& at) { at.rotation = value; });
    });
    column->addWidget(fields);
    // Works on the whole line, even while one piece of it is picked.
    resetTiming_ = smallButton(QStringLiteral("Reset Timing"), [this] { editor_.resetCaptionTiming(line_); });
    resetTiming_->setToolTip(QStringLiteral("Back to the transcript's times. Drag a caption's ends on the timeline to retime it."));
    column->addLayout(buttonRow({smallButton(QStringLiteral("Put Back in Place"),
                                             [this] { change("Put Back", [](Marks& marks) { marks.move.reset(); }); }),
                                 resetTiming_}));
    refresh();
    return content;
}

void CaptionInspector::refresh() {
    // One pointer stands for all of them, because content makes the controls together.
    if (!big_) return;
    // A local copy that has to outlive the piece, the move and the placement below, which all
    // point into it.
    const CaptionLine line = override();
    const CaptionLine::Piece* piece = pickedPiece(line, piece_);
    text_->setText(QString::fromStdString(piece ? piece->text : lineText(editor_.project(), line_)));
    // A piece's own mark wins even when it is false; then comes the line's mark, and off when
    // neither is set.
    const auto own = [piece](auto field, const std::optional<bool>& ofLine) {
        return piece && piece->*field ? *(piece->*field) : ofLine.value_or(false);
    };
    big_->setChecked(own(&CaptionLine::Piece::big, line.big));
    hidden_->setChecked(own(&CaptionLine::Piece::hidden, line.hidden));
    // The move is taken whole from the piece or from the line, never mixed. If the piece's move
    // sets only x to 0.2 and the line's sets y to 0.8, Down shows the unset 0.3.
    const std::optional<Move>& move = piece && piece->move ? piece->move : line.move;
    const Placement* from = move && move->from ? &*move->from : nullptr;
    const auto component = [from](std::optional<double> Placement::*field, double unset) {
        return from ? (from->*field).value_or(unset) : unset;
    };
    across_->setValue(component(&Placement::x, kUnsetX));
    down_->setValue(component(&Placement::y, kUnsetY));
    size_->setValue(component(&Placement::scale, kUnsetScale));
    tilt_->setValue(component(&Placement::rotation, kUnsetRotation));
    // A start or end on the line, or an end on any of its pieces, is enough to offer the reset.
    const bool ownTimes = line.start || line.end ||
                          (line.pieces && std::ranges::any_of(*line.pieces, [](const auto& each) { return each.until.has_value(); }));
    resetTiming_->setEnabled(ownTimes);
}

// The piece is looked up in the line the editor hands over, not in an earlier copy, because its
// pieces may have changed since. The body is captured by reference, so it has to run before
// changeCaption returns.
void CaptionInspector::change(const std::string& name, const std::function<void(Marks&)>& body) {
    editor_.changeCaption(line_, name, [this, &body](CaptionLine& line) {
        if (CaptionLine::Piece* piece = pickedPiece(line, piece_))
            changeMarks(*piece, body);
        else
            changeMarks(line, body);
    });
}

// Creates the move and its starting placement at the first touch of a slider. What the body leaves
// alone keeps its value, so dragging Across does not fix Down as well.
void CaptionInspector::place(const std::function<void(Placement&)>& body) {
    change("Place Caption", [&body](Marks& marks) {
        Move move = marks.move.value_or(Move());
        Placement from = move.from.value_or(Placement());
        body(from);
        move.from = from;
        marks.move = move;
    });
}

}  // namespace tarvi

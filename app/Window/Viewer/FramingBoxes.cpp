/*
 * Draws and edits a framing whose coordinates are fractions of the picture, so it keeps its place
 * on the picture at any view size. pictureRect() gives the scale: boxRect() multiplies by it for
 * painting and hit testing, and follow() divides pointer movements by it. The framing itself stays
 * in the editor's project and is read afresh for each paint. A press only notes the part under the
 * pointer, a move past a threshold starts the drag and sends changes to the editor, and the
 * release ends it there.
 */
#include "app/Window/Viewer/FramingBoxes.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>

#include "app/Editor/Editor.h"
#include "app/Window/Theme.h"
#include "app/Window/Viewer/PlayerLayerView.h"

namespace tarvi {

namespace {

constexpr double border = 2;
constexpr double fillOpacity = 0.08;
constexpr double namePadding = 2;
constexpr double handleSide = 10;
constexpr double dotSide = 12;
constexpr double ringWidth = 1.5;
constexpr double guessedOpacity = 0.4;
constexpr double minimumDistance = 10;
// The least width and height of a box, as a fraction of the picture's.
constexpr double smallest = 0.05;

// Held to 0 … upper, the upper bound winning; not a number counts as `otherwise`.
double bounded(double value, double lower, double upper, double otherwise) {
    // A picture without width or height turns a zero movement into 0 / 0, and min and max in this
    // form would let that through.
    if (std::isnan(value)) value = otherwise;
    return std::min(std::max(value, lower), upper);
}

QString tooltipOf(const QString& name) {
    return QStringLiteral("Where the ") + name.toLower() +
           QStringLiteral(" is on this source's picture: drag to move it, its corner to size it");
}

}  // namespace

const QColor& FramingBoxes::blue() {
    static const QColor colour(10, 132, 255);
    return colour;
}

const QColor& FramingBoxes::orange() {
    static const QColor colour(255, 159, 10);
    return colour;
}

FramingBoxes::FramingBoxes(Editor& editor, const Uuid& source, QSizeF picture, QWidget* parent)
    : QWidget(parent), editor_(editor), source_(source), picture_(picture) {
    // Without tracking, moves with no button held would not arrive, and the cursor could not
    // change over a handle.
    setMouseTracking(true);
    connect(&editor_, &Editor::projectChanged, this, qOverload<>(&QWidget::update));
}

void FramingBoxes::setSource(const Uuid& source) {
    if (source == source_) return;
    source_ = source;
    update();
}

void FramingBoxes::setPicture(QSizeF picture) {
    if (picture == picture_) return;
    picture_ = picture;
    update();
}

QRectF FramingBoxes::pictureRect() const { return PlayerLayerView::fitted(picture_, QRectF(rect())); }

QRectF FramingBoxes::boxRect(const Box& box) const {
    // For a picture drawn from x 100 and 800 wide, a box with x 0.25 and w 0.5 runs from 300 to
    // 700.
    const QRectF r = pictureRect();
    return QRectF(r.x() + box.x * r.width(), r.y() + box.y * r.height(), box.w * r.width(), box.h * r.height());
}

// Returns a copy, so a caller can keep it while the project changes. A source that is not in the
// project gets the defaults too.
Framing FramingBoxes::framing() const {
    const Source* source = editor_.project().source(source_);
    return source && source->framing ? *source->framing : Framing();
}

bool FramingBoxes::eyesSet() const { return framing().eyes.has_value(); }

Spot FramingBoxes::eyes() const {
    const Framing drawn = framing();
    if (drawn.eyes) return *drawn.eyes;
    // The guess is the middle of the face box across and 35% of the way down: a face at 0.2, 0.2
    // sized 0.4 by 0.4 gives 0.4, 0.34. follow() repeats this formula, and the two must agree or
    // the dot would jump when first dragged.
    return Spot{drawn.face.x + 0.5 * drawn.face.w, drawn.face.y + 0.35 * drawn.face.h};
}

void FramingBoxes::paintBox(QPainter& painter, const QString& name, const Box& box, const QColor& colour) const {
    const QRectF body = boxRect(box);
    painter.fillRect(body, Theme::faded(colour, fillOpacity));
    painter.setPen(QPen(colour, border, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    // A pen is centred on its path, so insetting by half its width keeps the whole border inside
    // the box.
    painter.drawRect(body.adjusted(border / 2, border / 2, -border / 2, -border / 2));

    const QFontMetricsF metrics(Theme::small());
    const QRectF label(body.topLeft(), QSizeF(metrics.horizontalAdvance(name) + 2 * namePadding,
                                              metrics.height() + 2 * namePadding));
    painter.fillRect(label, colour);
    painter.setPen(Qt::white);
    painter.setFont(Theme::small());
    painter.drawText(label, Qt::AlignCenter, name);

    // partAt() tests this same square for the handle; the two must stay alike.
    painter.fillRect(QRectF(body.right() - handleSide, body.bottom() - handleSide, handleSide, handleSide), colour);
}

void FramingBoxes::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Framing drawn = framing();
    // Content is painted first, then the face, then the eyes; partAt() asks in the opposite order,
    // so the part seen on top is the one taken.
    paintBox(painter, QStringLiteral("Content"), drawn.content, blue());
    paintBox(painter, QStringLiteral("Face"), drawn.face, orange());

    const QRectF r = pictureRect();
    const Spot spot = eyes();
    const QPointF centre(r.x() + spot.x * r.width(), r.y() + spot.y * r.height());
    painter.setBrush(eyesSet() ? orange() : Theme::faded(orange(), guessedOpacity));
    painter.setPen(QPen(Qt::white, ringWidth));
    painter.drawEllipse(centre, dotSide / 2, dotSide / 2);
}

std::optional<FramingBoxes::Part> FramingBoxes::partAt(const QPointF& point) const {
    const Framing drawn = framing();
    const QRectF r = pictureRect();
    const Spot spot = eyes();
    const QPointF centre(r.x() + spot.x * r.width(), r.y() + spot.y * r.height());
    if (QLineF(centre, point).length() <= dotSide / 2) return Part::eyes;
    const auto within = [&](const Box& box, Part body, Part handle) -> std::optional<Part> {
        const QRectF rect = boxRect(box);
        if (!rect.contains(point)) return std::nullopt;
        const QRectF corner(rect.right() - handleSide, rect.bottom() - handleSide, handleSide, handleSide);
        // In a box smaller than the handle both ways, every point counts as the handle, so it can
        // be sized but not moved by its body.
        return corner.contains(point) ? handle : body;
    };
    if (const auto face = within(drawn.face, Part::faceBody, Part::faceHandle)) return face;
    return within(drawn.content, Part::contentBody, Part::contentHandle);
}

std::string FramingBoxes::stepName(Part part) {
    switch (part) {
        case Part::contentBody: return "Move Content Box";
        case Part::contentHandle: return "Size Content Box";
        case Part::faceBody: return "Move Face Box";
        case Part::faceHandle: return "Size Face Box";
        case Part::eyes: return "Place the Eyes";
    }
    return {};
}

// Applies the whole movement since the press to the framing in drag.start. Adding small steps to
// the current framing instead would lose whatever the bounds cut off, and a box pushed against an
// edge would drift away from the pointer.
void FramingBoxes::follow(const Drag& drag, QPointF moved) {
    const QRectF r = pictureRect();
    const double dx = moved.x() / r.width();
    const double dy = moved.y() / r.height();
    const Framing& start = drag.start;
    const auto move = [&](const Box& b0) {
        // The size stays and the position is held so that the box remains in the picture: with x
        // 0.5, w 0.4 and dx 0.3, 0.8 is held to 0.6.
        return Box{bounded(b0.x + dx, 0, 1 - b0.w, 0), bounded(b0.y + dy, 0, 1 - b0.h, 0), b0.w, b0.h};
    };
    const auto size = [&](const Box& b0) {
        // The upper-left corner stays put. Near the far edge the room left wins over the least
        // size: at x 0.98 the width is held to about 0.02.
        return Box{b0.x, b0.y, bounded(b0.w + dx, smallest, 1 - b0.x, smallest),
                   bounded(b0.h + dy, smallest, 1 - b0.y, smallest)};
    };
    std::function<void(Framing&)> change;
    switch (drag.part) {
        // Each change captures its value by copy and replaces one member, leaving the rest of the
        // framing as the editor has it.
        case Part::contentBody: change = [box = move(start.content)](Framing& f) { f.content = box; }; break;
        case Part::contentHandle: change = [box = size(start.content)](Framing& f) { f.content = box; }; break;
        case Part::faceBody: change = [box = move(start.face)](Framing& f) { f.face = box; }; break;
        case Part::faceHandle: change = [box = size(start.face)](Framing& f) { f.face = box; }; break;
        case Part::eyes: {
            // Eyes not yet set start from the guessed spot, where the dot is drawn; the change
            // then stores them as set.
            const Spot p0 = start.eyes.value_or(
                Spot{start.face.x + 0.5 * start.face.w, start.face.y + 0.35 * start.face.h});
            const Spot spot{bounded(p0.x + dx, 0, 1, 0), bounded(p0.y + dy, 0, 1, 0)};
            change = [spot](Framing& f) { f.eyes = spot; };
            break;
        }
    }
    editor_.dragFraming(source_, change);
}

void FramingBoxes::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // Nothing is changed yet, so a plain click leaves the framing alone.
    if (const auto part = partAt(event->position())) drag_ = Drag{*part, event->position(), false, {}};
}

void FramingBoxes::mouseMoveEvent(QMouseEvent* event) {
    if (!drag_) {
        const auto part = partAt(event->position());
        // An empty part equals neither handle, so the arrow also shows outside the boxes.
        const bool handle = part == Part::faceHandle || part == Part::contentHandle;
        setCursor(handle ? Qt::SizeFDiagCursor : Qt::ArrowCursor);
        return;
    }
    const QPointF moved = event->position() - drag_->from;
    if (!drag_->started) {
        // Tested only until the drag starts; after that the part can return to within 10 of where
        // it was pressed. The distance already covered counts, so the part catches up with the
        // pointer at once.
        if (QLineF(QPointF(), moved).length() < minimumDistance) return;
        // Each movement is measured from the framing as it was when the drag was recognised.
        drag_->started = true;
        drag_->start = framing();
    }
    follow(*drag_, moved);
}

void FramingBoxes::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !drag_) return;
    const Drag ended = *drag_;
    // Cleared before endDrag(), so anything that call sets off finds no drag under way.
    drag_.reset();
    // A press that never became a drag has nothing to end.
    if (ended.started) editor_.endDrag(stepName(ended.part));
}

bool FramingBoxes::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const auto part = partAt(help->pos());
        QString tip;
        if (part == Part::eyes)
            tip = eyesSet() ? QStringLiteral("The eyes: Face shots and punch-ins centre on them. Drag to move.")
                            : QStringLiteral("The eyes, guessed from the face box: Face shots and punch-ins centre on "
                                             "them. Drag the dot onto the eyes to set them.");
        else if (part == Part::faceBody || part == Part::faceHandle)
            tip = tooltipOf(QStringLiteral("Face"));
        else if (part)
            tip = tooltipOf(QStringLiteral("Content"));
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, this);
        return true;
    }
    return QWidget::event(event);
}

}  // namespace tarvi

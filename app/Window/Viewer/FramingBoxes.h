#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QWidget>

#include <optional>
#include <string>

#include "core/Format/Framing.h"
#include "platform/system/Uuid.h"

namespace tarvi {

class Editor;

// The framing of a source drawn over its picture: the content box in blue, the face box in
// orange and the eyes as a dot. A box moves by dragging its body and is sized by dragging its
// lower-right handle; the dot is dragged onto the eyes. Every movement changes the framing live
// through the editor; the release makes the drag one undo step named after what was dragged.
// Main thread only.
class FramingBoxes : public QWidget {
    Q_OBJECT
public:
    static const QColor& blue();
    static const QColor& orange();

    // `picture` is the upright pixel size of the source's picture (16 × 9 until known).
    FramingBoxes(Editor& editor, const Uuid& source, QSizeF picture, QWidget* parent = nullptr);

    void setSource(const Uuid& source);
    void setPicture(QSizeF picture);

    // Where the picture is drawn in the view: fitted and centred, or the whole view without a size.
    QRectF pictureRect() const;
    // Where a box of the picture is drawn.
    QRectF boxRect(const Box& box) const;
    // The framing drawn: the source's, else the defaults.
    Framing framing() const;
    // The eyes as drawn, and whether they are set rather than guessed from the face box.
    Spot eyes() const;
    bool eyesSet() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    enum class Part { contentBody, contentHandle, faceBody, faceHandle, eyes };
    struct Drag {
        Part part;
        QPointF from;
        bool started = false;
        Framing start;
    };

    std::optional<Part> partAt(const QPointF& point) const;
    void follow(const Drag& drag, QPointF moved);
    static std::string stepName(Part part);
    void paintBox(QPainter& painter, const QString& name, const Box& box, const QColor& colour) const;

    Editor& editor_;
    Uuid source_;
    QSizeF picture_;
    std::optional<Drag> drag_;
};

}  // namespace tarvi

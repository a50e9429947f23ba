#pragma once

#include <QImage>
#include <QRectF>
#include <QString>

#include <string>

#include "core/Format/CaptionStyle.h"

class QPainter;

namespace tarvi {

// A caption drawn alone, without a frame, in a style: the small sample the style gallery shows.
// Pictures are kept per style, text and caption fonts, so a repaint draws nothing anew. Main
// thread only.
class CaptionSwatch {
public:
    // The caption's picture; a null image when there is nothing to draw.
    static QImage picture(const CaptionStyle& style, const std::string& text, const std::string& fonts);
    // The picture fitted into `box` with its own aspect, 3 points inside every side; nothing
    // where there is no picture.
    static void paint(QPainter& painter, const QRectF& box, const CaptionStyle& style, const std::string& text,
                      const std::string& fonts);
};

}  // namespace tarvi

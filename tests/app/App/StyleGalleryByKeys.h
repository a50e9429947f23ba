#pragma once

#include <string>

#include <QImage>
#include <QRect>

namespace tarvi {

// The style gallery's highlighted cell as the screen shows it. The gallery, holding the keys,
// wears the ring round what shows of it; inside, the highlight is a ring of the same colour round
// the cell's picture, and the cell's name lies on a pill of that colour, faded, under the picture.
struct ShownHighlight {
    // The highlight's ring; empty when none shows.
    QRect ring;
    // What of the cell does not show, empty when all of it does.
    std::string cut;
};

// The highlight on a screen the program draws at that scale (QT_SCALE_FACTOR).
ShownHighlight highlightOn(const QImage& screen, double scale);

}  // namespace tarvi

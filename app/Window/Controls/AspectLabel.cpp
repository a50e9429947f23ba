/*
 * Turns a video's aspect into the words shown for it.
 */
#include "app/Window/Controls/AspectLabel.h"

namespace tarvi {

QString aspectLabel(Video::Aspect aspect) {
    switch (aspect) {
    case Video::Aspect::vertical: return QStringLiteral("Vertical 9:16");
    case Video::Aspect::horizontal: return QStringLiteral("Horizontal 16:9");
    case Video::Aspect::square: return QStringLiteral("Square 1:1");
    case Video::Aspect::portrait: return QStringLiteral("Portrait 4:5");
    }
    // A value outside the cases above gives an empty string.
    return {};
}

}  // namespace tarvi

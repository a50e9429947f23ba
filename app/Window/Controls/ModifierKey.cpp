/*
 * Matches a key against a fixed list; Num Lock and Scroll Lock are not in it, so they count as
 * ordinary keys.
 */
#include "app/Window/Controls/ModifierKey.h"

#include <Qt>

namespace tarvi {

bool isModifierKey(int key) {
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R: return true;
    default: return false;
    }
}

}  // namespace tarvi

/*
 * Stores a changed text before emitting, so slots read the new one.
 */
#include "app/Window/Sheets/WindowTitle.h"

namespace tarvi {

void WindowTitle::setText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    emit textChanged();
}

}  // namespace tarvi

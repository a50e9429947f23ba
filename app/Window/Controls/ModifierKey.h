#pragma once

namespace tarvi {

// Whether a key (a Qt key value) only changes what another key means: Shift, Ctrl, Alt, the
// logo keys, Caps Lock. Pressed alone it is no command, no answer and no move of the keys.
bool isModifierKey(int key);

}  // namespace tarvi

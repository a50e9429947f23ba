#pragma once

namespace tarvi {

// How much the player must redo after a change of the video it plays, least first.
enum class PlayerChange {
    none,     // nothing the player shows or plays: a title, a kit's record
    redraw,   // only the pictures change: a new render plan
    remix,    // the sound mix must be rebuilt too
    rebuild,  // the whole composition must be made again
};

}  // namespace tarvi

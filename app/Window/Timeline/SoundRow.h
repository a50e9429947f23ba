#pragma once

#include <vector>

#include "app/Window/Timeline/LaneBlock.h"
#include "core/Format/Video.h"

namespace tarvi {

class Editor;

// A timeline row of the open video's sound cues: the sounds row holds its sound effects, the music
// row its songs, each a block labelled with its file's name from the moment its footage plays to
// its end (a sound without a length lasts 1.2 s, a song the rest of the video). Blocks move, can
// be muted, and in the music row stretched from their right end. Made anew whenever the project or
// the open video changes; main thread only.
class SoundRow {
public:
    // How long a sound without a length is drawn.
    static constexpr double soundLength = 1.2;

    SoundRow() = default;
    SoundRow(Editor& editor, const Video& video, bool music);

    // The cues a cue's mute item acts on: all picked sound and music cues when this one is picked,
    // else this one alone.
    static std::vector<Uuid> mutedTogether(const Editor& editor, const Uuid& cue, bool music);

    const std::vector<LaneBlock>& blocks() const { return blocks_; }

private:
    std::vector<LaneBlock> blocks_;
};

}  // namespace tarvi

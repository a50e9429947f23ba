#include "app/Window/Timeline/SoundRow.h"

#include <algorithm>

#include "app/Editor/Editor.h"
#include "app/Window/Theme.h"
#include "app/Window/Timeline/TimelineGeometry.h"
#include "core/Render/VideoTime.h"
#include "platform/system/Files.h"

namespace tarvi {

SoundRow::SoundRow(Editor& editor, const Video& video, bool music) {
    if (!video.look) return;
    const double length = video.length();
    for (const SoundCue& cue : music ? video.look->music : video.look->sounds) {
        const auto start = VideoTime::onVideo(cue.source, cue.at, video.cuts);
        if (!start) continue;
        const double remaining = length - *start;
        LaneBlock block;
        block.pick = music ? Pick::music(cue.id) : Pick::sound(cue.id);
        block.start = *start;
        block.length = cue.length ? std::min(*cue.length, remaining) : music ? remaining : std::min(remaining, soundLength);
        block.color = music ? Theme::music() : Theme::sound();
        block.move = [&editor, id = cue.id, music](std::optional<double> start, std::optional<double> length) {
            editor.dragSound(id, start, music ? length : std::nullopt);
        };
        block.resizable = music;
        block.name = music ? "Move Song" : "Move Sound";
        block.muted = cue.muted == true;
        block.toggleMute = [&editor, id = cue.id, music] { editor.toggleMuteSounds(mutedTogether(editor, id, music)); };
        block.label = QString::fromStdString(Path(cue.file).stem().string());
        block.height = TimelineGeometry::laneHeight;
        blocks_.push_back(std::move(block));
    }
}

std::vector<Uuid> SoundRow::mutedTogether(const Editor& editor, const Uuid& cue, bool music) {
    if (!editor.isPicked(music ? Pick::music(cue) : Pick::sound(cue))) return {cue};
    std::vector<Uuid> ids;
    for (const Pick& pick : editor.timelinePicks())
        if (pick.kind == Pick::Kind::sound || pick.kind == Pick::Kind::music) ids.push_back(pick.id);
    return ids;
}

}  // namespace tarvi

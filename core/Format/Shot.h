#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "core/Format/RawValue.h"
#include "platform/system/Uuid.h"

namespace tarvi {

// A change of framing at a time of a source; it holds until the next shot on the video timeline.
struct Shot {
    // The built-in framings.
    enum class Layout {
        split,    // content above, face below
        content,  // the content fills the frame
        face,     // the face fills the frame
    };

    Uuid id = Uuid::random();
    Uuid source;
    // Source time, in seconds, at which the shot starts.
    double at = 0;
    // Still required when a layout playbook frames the shot.
    Layout layout = Layout::split;
    // 1 as framed; larger values punch in.
    double zoom = 1;
    // Across, 0 (left) … 1 (right): the part of the framed picture kept in view.
    std::optional<double> focus;
    // Camera move name: "push", "pull", "drift", "pan-left", "pan-right", "shake".
    std::optional<std::string> move;
    // Easing curve of the move (see Ease::named).
    std::optional<std::string> ease;
    // In the split layout, the content's share of the frame height.
    std::optional<double> split;
    // How the shot comes in: "flash", "blur", "dip", "glitch", "whip"; otherwise a plain cut.
    std::optional<std::string> transition;
    // A layout playbook framing the shot in place of the built-in layout, its version and values.
    std::optional<std::string> playbook;
    std::optional<std::int64_t> version;
    std::optional<std::map<std::string, std::string>> values;

    bool operator==(const Shot&) const = default;
};

template <>
struct RawValues<Shot::Layout> {
    static constexpr std::array table{std::pair{Shot::Layout::split, std::string_view("split")},
                                      std::pair{Shot::Layout::content, std::string_view("content")},
                                      std::pair{Shot::Layout::face, std::string_view("face")}};
};

}  // namespace tarvi

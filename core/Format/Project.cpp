/*
 * Looks up a project's sources and works out the caption style a video is shown with. Saved styles
 * are merged with the built-in ones into one preset list, and a style is then laid over its chain
 * of bases down to pop.
 */
#include "core/Format/Project.h"

#include <algorithm>

namespace tarvi {

const Source* Project::source(const Uuid& id) const {
    const auto found = std::find_if(sources.begin(), sources.end(), [&](const Source& each) { return each.id == id; });
    // Points into sources, so it is good only until that vector changes.
    return found == sources.end() ? nullptr : &*found;
}

bool Project::sameButTranscripts(const Project& other) const { return storedFields() == other.storedFields(); }

namespace {

constexpr const char* popId = "pop";
// How many bases a preset chain follows before laying the style found straight over pop.
constexpr int deepestBase = 8;

bool isBuiltInId(const std::optional<std::string>& id) {
    const auto& builtIn = CaptionStyle::builtIn();
    return std::any_of(builtIn.begin(), builtIn.end(), [&](const CaptionStyle& each) { return each.id == id; });
}

CaptionStyle resolve(const std::vector<CaptionStyle>& presets, const std::string& id, int depth) {
    const auto found =
        std::find_if(presets.begin(), presets.end(), [&](const CaptionStyle& each) { return each.id == id; });
    if (found == presets.end()) return CaptionStyle::pop();
    // Pop ends the chain, as it would otherwise become its own base. The depth limit ends chains
    // that loop, such as two styles based on each other: counting from 0, the ninth style is laid
    // straight over pop.
    if (id == popId || depth >= deepestBase) return found->over(CaptionStyle::pop());
    return found->over(resolve(presets, found->base.value_or(popId), depth + 1));
}

}  // namespace

std::vector<CaptionStyle> Project::captionPresets() const {
    std::vector<CaptionStyle> presets;
    presets.reserve(CaptionStyle::builtIn().size() + styles.size());
    for (const auto& builtIn : CaptionStyle::builtIn()) {
        const auto saved =
            std::find_if(styles.begin(), styles.end(), [&](const CaptionStyle& each) { return each.id == builtIn.id; });
        // A saved style with a built-in's id takes its place in the order instead of appearing
        // twice.
        presets.push_back(saved == styles.end() ? builtIn : *saved);
    }
    for (const auto& style : styles)
        if (!isBuiltInId(style.id)) presets.push_back(style);
    return presets;
}

CaptionStyle Project::preset(const std::optional<std::string>& id, int depth) const {
    return resolve(captionPresets(), id.value_or(popId), depth);
}

CaptionStyle Project::captionStyleFor(const Video& video) const {
    const auto presets = captionPresets();
    const auto laidOverItsBase = [&](const CaptionStyle& style) {
        return style.over(resolve(presets, style.base.value_or(popId), 0));
    };
    const auto projectStyle = [&] { return laidOverItsBase(captionStyle.value_or(CaptionStyle{})); };
    if (!video.look || !video.look->captions.style) return projectStyle();
    const CaptionStyle& own = *video.look->captions.style;
    // A style with its own base ignores the project's style; one without is laid over it.
    return own.base ? laidOverItsBase(own) : own.over(projectStyle());
}

}  // namespace tarvi

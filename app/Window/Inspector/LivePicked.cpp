/*
 * Gives each picked id a place, then walks the project's clips once and puts each picked one in
 * its place; places left null are erased at the end.
 */
#include "app/Window/Inspector/LivePicked.h"

#include <unordered_map>

#include "app/Editor/Editor.h"

namespace tarvi {

std::vector<const Clip*> livePicked(const Editor& editor) {
    const std::vector<Uuid>& picked = editor.pickedClips();
    std::unordered_map<Uuid, std::size_t> places;
    places.reserve(picked.size());
    // An id picked twice keeps its first place; the second stays null and is erased.
    for (std::size_t place = 0; place < picked.size(); ++place) places.try_emplace(picked[place], place);
    std::vector<const Clip*> live(picked.size(), nullptr);
    for (const Clip& clip : editor.project().clips)
        if (const auto place = places.find(clip.id); place != places.end() && !live[place->second])
            live[place->second] = &clip;
    std::erase(live, nullptr);
    return live;
}

}  // namespace tarvi

// The browser's clip lists and the picking of clips in it.
#include <algorithm>

#include "app/Editor/Editor.h"
#include "app/Editor/UiPort.h"

namespace tarvi {

namespace {

// Decides whether one clip shows under the sidebar's current pick. Missing is judged by the clip's
// source, so all clips of a missing source are listed together. A pick of a kind without a case
// here lists nothing.
bool listedFor(const SidebarPick& sidebar, const Clip& clip, const std::set<Uuid>& missing) {
    using Kind = SidebarPick::Kind;
    switch (sidebar.kind) {
    case Kind::source: return sidebar.source == clip.source;
    case Kind::clips: return true;
    case Kind::favourites: return clip.rating == 1;
    case Kind::missing: return missing.contains(clip.source);
    default: return false;
    }
}

}  // namespace

std::vector<Clip> Editor::browsed() const {
    std::vector<Clip> listed;
    for (const Clip& clip : project_.clips)
        if (listedFor(sidebar_, clip, missing_)) listed.push_back(clip);
    // Each source's index in the project, looked up by id so the sort can compare numbers. With a
    // repeated id, try_emplace keeps the first index.
    std::map<Uuid, std::size_t> sourcePlace;
    for (std::size_t i = 0; i < project_.sources.size(); ++i) sourcePlace.try_emplace(project_.sources[i].id, i);
    const auto place = [&sourcePlace](const Clip& clip) {
        const auto found = sourcePlace.find(clip.source);
        // A clip whose source is not in the project sorts at place 0, level with the first
        // source's clips.
        return found == sourcePlace.end() ? std::size_t{0} : found->second;
    };
    // Stable, so clips with equal source place and start keep their project order.
    std::ranges::stable_sort(listed, [&place](const Clip& a, const Clip& b) {
        const bool aRejected = a.rating == -1;
        const bool bRejected = b.rating == -1;
        // Rejected clips go last, whatever their source: if only b is rejected this returns true
        // and a comes first.
        if (aRejected != bRejected) return bRejected;
        if (place(a) != place(b)) return place(a) < place(b);
        return a.start < b.start;
    });
    return listed;
}

// The back of pickedClips_ is the anchor for a shift-click, and order is the sequence the range is
// walked in. With order A B C D and B picked, shift-clicking D gives B, C, D.
void Editor::click(const Uuid& clip, const std::vector<Uuid>& order) {
    const Batch batch(*this);
    setInspecting(Inspecting::browser);
    const UiPort::Modifiers held = services_.ui.modifiers();
    if (held.command) {
        std::vector<Uuid> picked = pickedClips_;
        if (const auto found = std::ranges::find(picked, clip); found != picked.end())
            picked.erase(found);
        else
            picked.push_back(clip);
        // Must come before the next line, which moves picked away. Unpicking the last remaining
        // clip leaves nothing held.
        hold(picked.empty() ? std::nullopt : std::optional(picked.back()));
        setPickedClips(std::move(picked));
        return;
    }
    if (held.shift && !pickedClips_.empty()) {
        const auto anchor = std::ranges::find(order, pickedClips_.back());
        const auto clicked = std::ranges::find(order, clip);
        // If either end is not in order there is no range to walk, and the click falls through to
        // a plain one.
        if (anchor != order.end() && clicked != order.end()) {
            std::vector<Uuid> picked = pickedClips_;
            const std::ptrdiff_t step = clicked < anchor ? -1 : 1;
            // Has no end check because both ends were found in order and step points from the
            // anchor to the clicked clip. Starting at the anchor also covers a click on the anchor
            // itself.
            for (auto at = anchor;; at += step) {
                if (std::ranges::find(picked, *at) == picked.end()) picked.push_back(*at);
                if (at == clicked) break;
            }
            hold(clip);
            setPickedClips(std::move(picked));
            return;
        }
    }
    hold(clip);
}

// Clips already picked keep their sequence and new ones follow in order's sequence. With C, A
// picked, ids {A, B, C} and order A B C, the result is C, A, B and B is held. An id neither picked
// before nor in order is dropped.
void Editor::pick(const std::set<Uuid>& ids, const std::vector<Uuid>& order) {
    const Batch batch(*this);
    setInspecting(Inspecting::browser);
    std::vector<Uuid> picked;
    for (const Uuid& id : pickedClips_)
        if (ids.contains(id)) picked.push_back(id);
    const std::size_t kept = picked.size();
    for (const Uuid& id : order)
        if (ids.contains(id) && std::ranges::find(picked.begin(), picked.begin() + static_cast<std::ptrdiff_t>(kept), id) ==
                                    picked.begin() + static_cast<std::ptrdiff_t>(kept))
            picked.push_back(id);
    // The newest pick is held first of all; without one, the held clip stays if it is still in
    // ids, then the last kept pick is used, then none.
    std::optional<Uuid> toHold;
    if (picked.size() > kept)
        toHold = picked.back();
    else if (heldClip_ && ids.contains(*heldClip_))
        toHold = heldClip_;
    else if (!picked.empty())
        toHold = picked.back();
    if (toHold != heldClip_) hold(toHold);
    setPickedClips(std::move(picked));
}

std::vector<Uuid> Editor::clipsActedOn() const {
    if (!pickedClips_.empty()) return pickedClips_;
    if (heldClip_) return {*heldClip_};
    return {};
}

}  // namespace tarvi

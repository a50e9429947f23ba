/*
 * Words the differences between two copies of one video, the one the assistant last read or
 * changed and the current one, as a text for the assistant. Each compared part that differs adds
 * one item, and the items end up between an opening sentence and a pointer to read_video. The
 * project is not touched.
 */
#include "core/AI/Brief.h"
#include "core/Format/ProjectSummary.h"
#include "core/MCP/MCPCalls.h"

namespace tarvi::MCPCalls {

namespace {

std::string counts(std::string_view what, std::size_t old, std::size_t now) {
    return std::string(what) + ": " + std::to_string(old) + " → " + std::to_string(now);
}

}  // namespace

std::string changes(const Video& now, const Video* seen, const Said& said) {
    if (seen == nullptr) return "You have not read " + now.tag() + " yet this session. read_video gives all of it.";
    // A missing look counts as the default one, so a video that merely gained a look equal to the
    // default reports no change.
    const Look before = seen->look.value_or(Look());
    const Look after = now.look.value_or(Look());
    std::vector<std::string> items;
    if (seen->title != now.title) items.push_back("Title: “" + seen->title + "” → “" + now.title + "”");
    if (seen->aspect != now.aspect)
        items.push_back("Aspect: " + std::string(rawValue(seen->aspect)) + " → " + std::string(rawValue(now.aspect)));
    // The cuts are the one part written out in full as they now stand.
    if (seen->cuts != now.cuts)
        items.push_back("Cuts, " + std::to_string(seen->cuts.size()) + " → " + std::to_string(now.cuts.size()) + ", " +
                        ProjectSummary::clock(seen->length()) + " → " + ProjectSummary::clock(now.length()) +
                        ", now:\n" + Brief::cuts(now, said));
    // The lists are compared by content, so moving one of three shots still gives an item, "Shots:
    // 3 → 3".
    if (before.shots != after.shots) items.push_back(counts("Shots", before.shots.size(), after.shots.size()));
    if (before.captions != after.captions) items.push_back("Captions: big, hidden or breaks changed");
    if (before.sounds != after.sounds) items.push_back(counts("Sounds", before.sounds.size(), after.sounds.size()));
    if (before.overlays != after.overlays)
        items.push_back(counts("Overlays", before.overlays.size(), after.overlays.size()));
    if (before.music != after.music) items.push_back(counts("Music", before.music.size(), after.music.size()));
    if (items.empty()) return "Nothing in " + now.tag() + " changed since you last read it.";
    std::string out = "Since you last read " + now.tag() + ":\n";
    for (std::size_t i = 0; i < items.size(); ++i) out += (i > 0 ? "\n" : "") + items[i];
    return out + "\n\nread_video gives the whole of it as it is now.";
}

}  // namespace tarvi::MCPCalls

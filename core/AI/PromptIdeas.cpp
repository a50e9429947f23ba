/*
 * Makes requests by putting project material into a fixed set of templates. choose() shuffles the
 * templates and hands them to fill() one by one until it has enough; fill() prefers what is
 * picked, draws the rest, and gives nothing when a placeholder it meets has no value. One
 * generator runs through all of it, so adding, moving or skipping a draw changes what a given seed
 * suggests.
 */
#include "core/AI/PromptIdeas.h"

namespace tarvi::PromptIdeas {

// Placeholders must be spelled as fill() looks for them, since any other text in braces would go
// out unchanged. Only the template about bookmarks has none, so it alone can be filled for an
// empty project. The size is fixed in the header too and must change with this one.
const std::array<std::string_view, 24> all{
    "In Tarvi, read {clip} and give it a title and a summary.",
    "In Tarvi, describe every clip from {source} that has no description yet.",
    "In Tarvi, find three videos worth making in {source} and leave them as ideas for me.",
    "In Tarvi, read {clips} and propose one video that tells a story across them.",
    "In Tarvi, make a vertical video from the best moment in {clip}, under 30 seconds.",
    "In Tarvi, read {video} and tighten it: cut whatever drags, and keep my trims.",
    "In Tarvi, give {video} a stronger hook in its first two seconds.",
    "In Tarvi, frame {video}: split while talking, content when something happens, face on the reactions.",
    "In Tarvi, pick the one to three funniest lines in {video} and show their captions big.",
    "In Tarvi, break the long captions in {video} where a person would pause.",
    "In Tarvi, add a few sound effects to {video} on its punch-ins and big captions. list_sounds names them.",
    "In Tarvi, fix the words the recognizer misheard in {clip}, game terms especially.",
    "In Tarvi, find every time someone laughs or screams in {source}, and tell me which clips they are in.",
    "In Tarvi, read {video} and tell me where it loses pace. Change nothing.",
    "In Tarvi, read {line} with the lines around it, and make a short video built around that moment.",
    "In Tarvi, make a horizontal recap of {source} from its best clips, two to three minutes long.",
    "In Tarvi, look through list_playbooks and tell me which would suit {video}, and where. Change nothing.",
    "In Tarvi, write a playbook for a bold title card saying the title of {video}. Read playbook_guide first.",
    "In Tarvi, give {video} a first pass: its cuts, framing, big captions, then sounds. Tell me what you were "
    "unsure of.",
    "In Tarvi, compare {clips} and tell me which would make the strongest Short, and why.",
    "In Tarvi, rename {video} to a title people would click, without giving the ending away.",
    "In Tarvi, find the loudest moments in {video} and punch in on the two that matter most.",
    "In Tarvi, look at my bookmarks and make a short video from the moments I marked.",
    "In Tarvi, see what I changed in {video} since you last read it, then tighten it without undoing my work.",
};

namespace {

// The picked value, else one of the project's drawn at random; nothing when there are none.
std::optional<std::string> pickedOrDrawn(const std::optional<std::string>& picked,
                                         const std::vector<std::string>& choices, SeededRandom& random) {
    // A picked value uses no draw, and neither does an empty list, which has nothing to index.
    if (picked) return picked;
    if (choices.empty()) return std::nullopt;
    return choices[random.below(choices.size())];
}

// Puts `value` in for every `placeholder`; false when the text holds the placeholder and there is
// no value for it.
bool putIn(std::string& text, std::string_view placeholder, const std::optional<std::string>& value) {
    std::size_t at = text.find(placeholder);
    if (at == std::string::npos) return true;
    if (!value) return false;
    // Searching on behind the inserted value keeps a value that holds the placeholder from being
    // replaced without end.
    for (; at != std::string::npos; at = text.find(placeholder, at + value->size()))
        text.replace(at, placeholder.size(), *value);
    return true;
}

std::string joinedByCommas(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) text += (text.empty() ? "" : ", ") + item;
    return text;
}

}  // namespace

std::optional<std::string> fill(std::string_view pattern, const Slots& slots, SeededRandom& random) {
    std::string text(pattern);

    std::vector<std::string> clipList = slots.pickedClips;
    // Two or more picked clips are used whole and in their order. Otherwise the project's clips
    // stand in, cut to three only after the shuffle so that later ones can be chosen too. With a
    // single clip in the project the list stays too short and "{clips}" cannot be filled.
    if (clipList.size() < 2) {
        clipList = slots.clips;
        random.shuffle(clipList);
        if (clipList.size() > 3) clipList.resize(3);
    }

    // The value is drawn as an argument, before putIn() looks for the placeholder, so a template
    // without "{video}" uses the same draw as one with it.
    if (!putIn(text, "{video}", pickedOrDrawn(slots.pickedVideo, slots.videos, random))) return std::nullopt;
    if (!putIn(text, "{clip}", pickedOrDrawn(slots.pickedClip, slots.clips, random))) return std::nullopt;
    if (!putIn(text, "{clips}", clipList.size() >= 2 ? std::optional(joinedByCommas(clipList)) : std::nullopt))
        return std::nullopt;
    std::optional<std::string> source = pickedOrDrawn(slots.pickedSource, slots.sources, random);
    // A source goes in by file name, not by tag, so quotation marks set it off from the sentence.
    if (source) source = "“" + *source + "”";
    if (!putIn(text, "{source}", source)) return std::nullopt;
    if (!putIn(text, "{line}", pickedOrDrawn(std::nullopt, slots.lines, random))) return std::nullopt;
    return text;
}

std::vector<std::string> choose(int count, const Slots& slots, SeededRandom& random) {
    std::vector<std::string_view> templates(all.begin(), all.end());
    random.shuffle(templates);
    std::vector<std::string> chosen;
    for (const std::string_view pattern : templates) {
        // A count of zero or less ends the loop at once and gives an empty list.
        if (std::ssize(chosen) >= count) break;
        if (auto filled = fill(pattern, slots, random)) chosen.push_back(std::move(*filled));
    }
    return chosen;
}

}  // namespace tarvi::PromptIdeas

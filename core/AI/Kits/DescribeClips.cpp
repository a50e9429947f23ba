/*
 * Asks the model to describe a batch of clips and stores what it answers. ask writes the request,
 * read finds the "clips" list in the reply, summaries checks its entries, and apply writes the
 * result into the project. The batch given to ask must also be given to read, because the model
 * names clips by tag and the tags are looked up in that batch. Entries that cannot be used are
 * dropped one by one, so the others still count.
 */
#include "core/AI/Kits/DescribeClips.h"

#include <nlohmann/json.hpp>

#include <unordered_map>

#include "core/AI/Brief.h"
#include "core/AI/Kits/KitTexts.h"
#include "core/AI/Reply.h"
#include "platform/text/Unicode.h"

namespace tarvi::DescribeClips {

namespace {

// A string that is not blank, as written.
std::optional<std::string> word(const json::Value* value) {
    // The type test must come first, because get_ref throws when the value is not a string.
    if (value == nullptr || !value->is_string()) return std::nullopt;
    const auto& text = value->get_ref<const std::string&>();
    if (Unicode::blank(text)) return std::nullopt;
    return text;
}

}  // namespace

// Built on first use and shared after that. The keys in the example are the ones summaries reads,
// so a key renamed here must be renamed there as well.
const std::string& instructions() {
    static const std::string text =
        std::string("You describe clips of footage (a stream recording, or clips from a camera or a phone) for someone "
                    "who will cut videos from them.\n\n") +
        KitTexts::transcriptParagraph +
        "\n\nReply with JSON only, one entry per clip:\n"
        "{\"clips\": [{\n"
        "  \"clip\": \"C14\",\n"
        "  \"title\": \"at most 8 words, English, the specific thing that happens, sentence case, no commas\",\n"
        "  \"summary\": \"2 to 3 English sentences: what leads up to it, what happens, how it lands\",\n"
        "  \"energy\": \"calm | tense | panic | hype\",\n"
        "  \"kind\": \"fail | win | discovery | banter | rant | wholesome | story | scenery\",\n"
        "  \"key_line\": \"tag of the single most quotable line\",\n"
        "  \"unsure\": \"one short sentence on what you could not make out, or empty\"\n"
        "}]}";
    return text;
}

Ask ask(const std::vector<Clip>& clips, const Project& project, const Said& said) {
    std::set<Uuid> batch;
    for (const auto& clip : clips) batch.insert(clip.id);
    std::vector<Clip> background;
    // Background holds clips outside the batch that already have a summary. A clip being described
    // again is therefore not shown with its old description.
    for (const auto& clip : project.clips)
        if (!batch.contains(clip.id) && clip.summary) background.push_back(clip);

    // The order runs from context to task: notes, then the rest of the project, then the clips to
    // describe. An empty section is left out together with its heading.
    std::string user;
    const std::string notes = Brief::notes(clips, project);
    if (!notes.empty()) user += "The owner's notes on the footage:\n" + notes + "\n\n";
    if (!background.empty())
        user += "The rest of the project, for background only:\n" + Brief::digest(background, project, said) + "\n\n";
    user += "Describe these:\n\n" + Brief::lines(clips, project, said);
    return Ask(Ask::Model::cheap, instructions(), std::move(user), 12000, 4000);
}

Summaries read(std::string_view reply, const std::vector<Clip>& clips, const Said& said) {
    const auto object = Reply::object(reply);
    // A reply without a readable object passes null on, which gives no summaries instead of an
    // error. `object` owns the list that the pointer refers to, so it has to live until the call
    // returns.
    return summaries(object ? Reply::member(*object, "clips") : nullptr, clips, said);
}

Summaries summaries(const json::Value* value, const std::vector<Clip>& clips, const Said& said) {
    Summaries found;
    if (!Reply::isListOfObjects(value)) return found;
    std::unordered_map<std::string, const Clip*> byTag;
    // Tags are folded here and again at the lookup, so both sides compare in the same form. If two
    // clips shared a tag, try_emplace would keep the first. The pointers refer into `clips`, which
    // is not changed meanwhile.
    for (const auto& clip : clips) byTag.try_emplace(Said::folded(clip.tag()), &clip);

    for (const auto& entry : *value) {
        const json::Value* named = Reply::member(entry, "clip");
        if (named == nullptr || !named->is_string()) continue;
        const auto clip = byTag.find(Said::folded(named->get_ref<const std::string&>()));
        if (clip == byTag.end()) continue;
        const json::Value* title = Reply::member(entry, "title");
        if (title == nullptr || !title->is_string()) continue;
        const std::string_view trimmed = Unicode::trimHorizontalSpace(title->get_ref<const std::string&>());
        // A title is the one text an entry must have besides its clip. Without a usable one the
        // entry is skipped, and the clip can keep the summary it had.
        if (Unicode::blank(trimmed)) continue;

        const json::Value* summary = Reply::member(entry, "summary");
        const Said::Piece* key = said.piece(Reply::member(entry, "key_line"));
        // The key line must belong to the described clip and be spoken, not a note. If the entry
        // for C14 names a line of C07, the key line is left unset and the rest of the summary is
        // kept.
        const bool keyHolds = key != nullptr && key->clip == clip->second->id && !key->note;
        // A later entry for the same clip replaces an earlier one. A summary that is missing or
        // not a string becomes empty text, while energy, kind and unsure are left unset when
        // blank. Energy and kind are not compared with the words offered in the instructions.
        found.insert_or_assign(clip->second->id,
                               Clip::Summary{.title = std::string(trimmed),
                                             .summary = summary != nullptr && summary->is_string()
                                                            ? summary->get<std::string>()
                                                            : std::string(),
                                             .energy = word(Reply::member(entry, "energy")),
                                             .kind = word(Reply::member(entry, "kind")),
                                             .unsure = word(Reply::member(entry, "unsure")),
                                             .keyLine = keyHolds ? std::optional(key->id) : std::nullopt});
    }
    return found;
}

// Goes through the project's clips, so a summary whose clip is no longer in the project is
// ignored.
void apply(const Summaries& summaries, Project& project, const Run& run) {
    for (auto& clip : project.clips) {
        const auto summary = summaries.find(clip.id);
        // A clip the model left out keeps its earlier summary and gets no run recorded.
        if (summary == summaries.end()) continue;
        // Replaces the whole summary, so a key line or an unsure remark from an earlier run does
        // not linger beside the new title.
        clip.summary = summary->second;
        clip.ran(KitId::describeClips, run);
    }
}

}  // namespace tarvi::DescribeClips

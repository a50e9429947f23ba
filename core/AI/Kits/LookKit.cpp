/*
 * Asks the cheap model how to frame one video and applies its answer to the project. The request
 * lists the video's lines by tag, and the reply points back at lines by those tags. Applying goes
 * in a fixed order: shots through set_shots, captions through set_captions, then overlays written
 * straight into the stored video's look. Each step may add a sentence to the summary. The video
 * passed in is only read, while changes go to the project.
 */
#include "core/AI/Kits/LookKit.h"

#include <algorithm>

#include "core/AI/Brief.h"
#include "core/AI/Kits/KitTexts.h"
#include "core/AI/Reply.h"
#include "core/MCP/MCPCalls.h"
#include "core/Playbooks/Problem.h"
#include "platform/text/NumberText.h"

namespace tarvi::LookKit {

namespace {

// Gives one "- id (name): about" line per offer, without a newline at the end; an empty list gives
// an empty string.
std::string offerLines(const std::vector<Offer>& offers) {
    std::string out;
    for (const auto& offer : offers)
        out += (out.empty() ? "- " : "\n- ") + offer.id + " (" + offer.name + "): " + offer.about;
    return out;
}

// The reply is read by the keys shown here: apply looks up shots, big and overlays, and
// layOverlays reads playbook and at from each overlay entry. Keep the example and those lookups in
// step.
constexpr const char* replyExample =
    R"({"shots": [{"at": "C03.01", "layout": "split"}, {"at": "C03.04", "layout": "face", "zoom": 1.2}], )"
    R"("big": ["C03.05"], "overlays": [{"playbook": "id", "at": "C03.05"}]})";

// The owner's hidden captions and hand-made breaks of the video's look, by tag, so that applying the
// model's big lines keeps them.
void gatherOwnersCaptions(const Video& video, const Said& said, json::Value& hidden, json::Value& breaks) {
    // Without a look there is nothing of the owner's to keep, and both lists stay empty.
    if (!video.look) return;
    std::map<Uuid, std::string> tags;
    // Captions refer to a line by its id while the tool is given tags, so the tag table is turned
    // round here. If two tags shared an id, emplace would keep the first.
    for (const auto& [tag, piece] : said.byTag) tags.emplace(piece.id, tag);
    for (const auto& line : video.look->captions.lines) {
        const auto tag = tags.find(line.line);
        if (tag == tags.end()) continue;
        if (line.hidden == true) hidden.push_back(tag->second);
        if (line.pieces) {
            // Each break goes out as the line's tag with the texts of its pieces in order, for
            // example {"line": "C03.02", "pieces": ["wait", "what"]}.
            json::Value texts = json::Value::array();
            for (const auto& piece : *line.pieces) texts.push_back(piece.text);
            breaks.push_back({{"line", tag->second}, {"pieces", std::move(texts)}});
        }
    }
}

// Lays the reply's overlays that name an offered playbook and a line a cut of the video plays.
std::size_t layOverlays(const json::Value* entries, const Video& video, Project& project, const Said& said,
                        const std::map<std::string, OverlayOffer>& overlays) {
    // Overlays are optional in a reply: anything but a list of objects lays none and is no error.
    if (!Reply::isListOfObjects(entries)) return 0;
    std::size_t laid = 0;
    for (const auto& entry : *entries) {
        const json::Value* playbook = Reply::member(entry, "playbook");
        if (playbook == nullptr || !playbook->is_string()) continue;
        // Only ids found among the offered overlays are accepted, since the version and the length
        // stored below come from the offer and not from the model.
        const auto offer = overlays.find(playbook->get_ref<const std::string&>());
        if (offer == overlays.end()) continue;
        const Said::Piece* piece = said.piece(Reply::member(entry, "at"));
        if (piece == nullptr) continue;
        // The position is worked out from the video as passed in, whereas the overlay is added to
        // the project's own entry found by id below.
        const std::optional<double> at = MCPCalls::start(*piece, video);
        if (!at) continue;
        const auto stored = std::ranges::find_if(project.videos, [&](const Video& each) { return each.id == video.id; });
        if (stored == project.videos.end()) continue;
        // A video may have no look yet; it needs a default one before an overlay can be added
        // through the optional.
        if (!stored->look) stored->look = Look();
        // Appending leaves the overlays already on the video in place.
        stored->look->overlays.push_back(Overlay{.playbook = offer->first,
                                                 .version = offer->second.version,
                                                 .source = piece->source,
                                                 .at = *at,
                                                 .length = offer->second.length});
        // Skipped entries are not counted, so the owner's summary tells how many overlays were
        // really added.
        ++laid;
    }
    return laid;
}

}  // namespace

// The offered layouts continue the built-in list: the text before them ends in a newline and
// offerLines adds none in front, so the bullets run on without a gap. Every aspect other than
// horizontal is described as vertical.
std::string instructions(Video::Aspect aspect, const std::vector<Offer>& layouts, const std::vector<Offer>& overlays) {
    std::string text = std::string("You give one ") +
                       (aspect == Video::Aspect::horizontal ? "horizontal (16:9)" : "vertical (9:16)") +
                       " video its look, the way an editor of Shorts would. The footage has the content (often a game) "
                       "and a face (often a VTuber avatar in a corner, or the person filming). You choose, line by "
                       "line, how the frame shows them.\n\n";
    text += KitTexts::transcriptParagraph;
    text +=
        "\n\nLayouts:\n"
        "- split: content on top, face below. The default, for talking over what happens.\n"
        "- content: the content fills the frame. When something happens on screen, or the words point at it.\n"
        "- face: the face fills the frame. Reactions: laughing, screaming, a punchline, talking to chat.\n";
    text += offerLines(layouts);
    text +=
        "\n\nChange the framing every 2 to 4 seconds on average, never under 1 second, and come back to split between "
        "the bigger moments. Punch in (zoom 1.2 to 1.6) only on the strongest moments; on face keep to 1.1 to 1.25. A "
        "shot can move instead: push (slowly in, for a build-up), pull, pan-left, pan-right, shake (a hit, a scream)."
        "\n\nName the one to three punchlines whose caption should be shown big, or none.\n";
    // The heading goes together with its list, so a request without offered overlays has neither.
    if (!overlays.empty())
        text += "\nOverlays you may lay on a line, at most three, only where one lifts the moment:\n" +
                offerLines(overlays) + "\n";
    text += "\nReply with JSON only. Each shot starts where its line starts and holds until the next:\n";
    text += replyExample;
    text += "\nThe first shot is at the first line.";
    return text;
}

Ask ask(const Video& video, const Project& project, const Said& said, const std::vector<Offer>& layouts,
        const std::vector<Offer>& overlays) {
    // Keeps the clips whose source at least one cut uses, in the project's order. Three cuts from
    // one source still bring its clip in once, so its notes are not repeated.
    std::vector<Clip> footage;
    for (const auto& clip : project.clips)
        if (std::ranges::any_of(video.cuts, [&](const Cut& cut) { return cut.source == clip.source; }))
            footage.push_back(clip);
    std::string user;
    const std::string notes = Brief::notes(footage, project);
    if (!notes.empty()) user += "The owner's notes on the footage:\n" + notes + "\n\n";
    user += "The video “" + video.title + "”, " + NumberText::fixed(video.length(), 1) +
            " s. Its lines, with when each comes on the video:\n" + Brief::script(video, said);
    return Ask(Ask::Model::cheap, instructions(video.aspect, layouts, overlays), std::move(user), 6000, 1500);
}

std::string apply(const json::Value& reply, const Video& video, Project& project,
                  const std::map<std::string, std::int64_t>& layouts,
                  const std::map<std::string, OverlayOffer>& overlays) {
    const json::Value* shots = Reply::member(reply, "shots");
    const json::Value* big = Reply::member(reply, "big");
    // This test runs before any change to the project. Either key is enough to go on, but a reply
    // holding only overlays ends here with the Problem.
    if (shots == nullptr && big == nullptr) throw Problem("No look could be read from the answer; Activity has it.");
    std::vector<std::string> texts;
    // With "big" present and "shots" absent, this step is skipped and the video's framing stays as
    // it was.
    if (shots != nullptr)
        texts.push_back(MCPCalls::call("set_shots", {{"video", video.tag()}, {"shots", *shots}}, project,
                                       MCPCalls::Context{.layouts = layouts})
                            .text);

    // One tag table serves both steps below: finding the tags of the owner's captions and finding
    // the lines that overlays are laid on.
    const Said said(project);
    json::Value hidden = json::Value::array();
    json::Value breaks = json::Value::array();
    gatherOwnersCaptions(video, said, hidden, breaks);
    // A "big" that is absent or not a list is sent as an empty list, so the call is made in either
    // case. A reply with shots alone therefore still passes through set_captions, with no big
    // lines and with the owner's hidden lines and breaks.
    const json::Value captions{{"video", video.tag()},
                               {"big", big != nullptr && big->is_array() ? *big : json::Value::array()},
                               {"hidden", std::move(hidden)},
                               {"breaks", std::move(breaks)}};
    texts.push_back(MCPCalls::call("set_captions", captions, project, {}).text);

    const std::size_t laid = layOverlays(Reply::member(reply, "overlays"), video, project, said, overlays);
    // No sentence is added for zero; one gives "1 overlay laid on." and two give "2 overlays laid
    // on."
    if (laid > 0) texts.push_back(std::to_string(laid) + " overlay" + (laid == 1 ? "" : "s") + " laid on.");

    std::string summary;
    for (const auto& text : texts) summary += (summary.empty() ? "" : " ") + text;
    return summary;
}

}  // namespace tarvi::LookKit

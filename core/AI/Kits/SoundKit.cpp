/*
 * Asks the cheap model to place sound effects on one video and applies its choice to the project.
 * The request combines the script, the framing switches, the big punchlines and the library's
 * names. The reply is then used twice: files lists the names it chooses, and apply needs a map
 * from those names to stored files, so the caller calls files first. Both read the reply through
 * the same filter, so they see the same sounds.
 */
#include "core/AI/Kits/SoundKit.h"

#include <algorithm>

#include "core/AI/Brief.h"
#include "core/AI/Kits/KitTexts.h"
#include "core/AI/Reply.h"
#include "core/MCP/MCPCalls.h"
#include "core/Render/PlacedShot.h"
#include "platform/text/NumberText.h"

namespace tarvi::SoundKit {

namespace {

// The most library names a request lists.
constexpr std::size_t mostNames = 400;

// Puts the separator between items only: "a" and "b" with ", " give "a, b", and an empty list
// gives an empty string.
std::string joined(const std::vector<std::string>& items, std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) out += (i > 0 ? std::string(separator) : "") + items[i];
    return out;
}

// One line per shot the look sets, at its start on the video.
std::vector<std::string> switches(const Video& video, const Look& look) {
    std::vector<std::string> lines;
    for (const auto& placed : PlacedShot::place(look.shots, video.cuts)) {
        // Placement also yields shots marked implicit, which the look did not set, so they are no
        // switch to report.
        if (placed.implicit) continue;
        const Shot& shot = placed.shot;
        // A playbook is named in preference to the built-in layout. The zoom is compared with 1.01
        // so that a value at or barely above 1 is not called a punch-in: a shot at 4 s with zoom
        // 1.2 reads "4.0 s: ", its layout, then " punched in".
        lines.push_back(NumberText::fixed(placed.start, 1) + " s: " +
                        (shot.playbook ? *shot.playbook : std::string(rawValue(shot.layout))) +
                        (shot.zoom > 1.01 ? " punched in" : ""));
    }
    return lines;
}

std::vector<std::string> bigTags(const Look& look, const Said& said) {
    // Maps line ids back to tags, because captions hold ids while the model knows lines by tag.
    std::map<Uuid, std::string> tags;
    for (const auto& [tag, piece] : said.byTag) tags.emplace(piece.id, tag);
    std::vector<std::string> found;
    for (const auto& line : look.captions.lines) {
        const auto tag = tags.find(line.line);
        // A big line without a tag is left out, as the request would have no name for it.
        if (line.big == true && tag != tags.end()) found.push_back(tag->second);
    }
    return found;
}

// An object holding only the reply's "sounds", when it has one.
json::Value soundsOf(const json::Value& reply) {
    // Copying this one member keeps whatever else the model wrote out of the tool's arguments. A
    // reply without sounds gives an empty object.
    json::Value object = json::Value::object();
    if (const json::Value* sounds = Reply::member(reply, "sounds")) object["sounds"] = *sounds;
    return object;
}

}  // namespace

const std::string& instructions() {
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // stays valid.
    static const std::string text =
        std::string(
            "You choose sound effects for one video, the way an editor of Shorts would: on visual moments (a switch "
            "of framing, a punch-in, a punchline shown big, something that happens on screen), not on every one. A "
            "few well placed are better than many. Choose files by their folder and name.\n\n") +
        KitTexts::transcriptParagraph +
        "\n\nReply with JSON only, the sounds the video should have (it replaces what it has):\n"
        R"({"sounds": [{"file": "Folder/name.wav", "at": "C03.04", "after": 0.0, "volume": 0.6}]})"
        "\n\"at\" is the line the sound plays on; \"after\" is seconds after that line starts; volume is 0 to 1, "
        "about 0.6 for most.";
    return text;
}

// The project is not read: the video's script and look say all the request needs.
Ask ask(const Video& video, const Project& /*project*/, const Said& said, const std::vector<std::string>& library) {
    // A video without a look is treated as having a default one, so both helpers below need no
    // special case.
    const Look look = video.look.value_or(Look());
    const std::vector<std::string> framing = switches(video, look);
    const std::vector<std::string> big = bigTags(look, said);
    // Lists at most the first 400 names, so the order of the library decides what a larger one
    // leaves out. Taking the smaller of the two sizes keeps the end iterator in range: 10 names
    // give all 10, 1000 give 400.
    const std::vector<std::string> names(library.begin(),
                                         library.begin() + static_cast<std::ptrdiff_t>(std::min(library.size(), mostNames)));
    std::string user = "The video “" + video.title + "”. Its lines, with when each comes on the video:\n" +
                       Brief::script(video, said);
    // An empty list is written out as "none", so the model is not left with a bare heading.
    user += "\n\nIts switches of framing:\n" + (framing.empty() ? std::string("none") : joined(framing, "\n"));
    user += "\n\nIts punchlines shown big: " + (big.empty() ? std::string("none") : joined(big, ", "));
    user += "\n\nThe sound library:\n" + joined(names, "\n");
    return Ask(Ask::Model::cheap, instructions(), std::move(user), 4000, 1000);
}

std::vector<std::string> files(const json::Value& reply) { return MCPCalls::soundsNamed(soundsOf(reply)); }

std::string apply(const json::Value& reply, const Video& video, Project& project,
                  const std::map<std::string, std::string>& sounds) {
    json::Value arguments = soundsOf(reply);
    // The tag is set here from the video itself, so the reply has no say in which video is
    // changed.
    arguments["video"] = video.tag();
    return MCPCalls::call("set_sounds", arguments, project, MCPCalls::Context{.sounds = sounds}).text;
}

}  // namespace tarvi::SoundKit

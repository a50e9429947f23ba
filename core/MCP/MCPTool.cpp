/*
 * Holds the table of tools offered over MCP and turns its entries into what clients and people
 * see. catalogue builds the table from the small Param makers above it, all keeps the one copy,
 * and named looks a tool up in it. listed describes a tool for a client, with schema translating
 * its parameters into JSON Schema, while title and displayName make readable names. The table is
 * constant once built, so what all and named return can be held on to while the program runs.
 */
#include "core/MCP/MCPTool.h"

#include <algorithm>
#include <cctype>

#include "platform/json/Json.h"

namespace tarvi {

namespace {

using Param = MCPTool::Param;
using Kind = MCPTool::Kind;

// The makers fix the type word that schema passes on and tests. Values a text may take, such as
// the roles of a cut, stand only in its description: the schema does not restrict them, so whoever
// handles the call has to check.
Param text(std::string name, std::string about, bool required) {
    return Param{std::move(name), "string", std::move(about), required, std::nullopt};
}
// There is no required flag: a number can always be left out, so the code that runs the tool needs
// a default for it.
Param number(std::string name, std::string about) { return Param{std::move(name), "number", std::move(about), false, std::nullopt}; }
// A list of plain strings. Leaving the item fields as nullopt is what makes schema describe the
// items as strings; an empty vector would describe them as objects without properties.
Param texts(std::string name, std::string about, bool required) {
    return Param{std::move(name), "array", std::move(about), required, std::nullopt};
}
// A list of objects, each with the given fields. A field may itself be a list, as cuts is within
// the ideas of propose_ideas, and schema follows it to any depth.
Param objects(std::string name, std::string about, bool required, std::vector<Param> fields) {
    return Param{std::move(name), "array", std::move(about), required, std::move(fields)};
}

// Always required, so a tool that can do without a video, like read_loudness, spells out its own
// optional parameter.
Param videoTag() { return text("video", "The video's tag, like V2", true); }

// One list shared by make_video, set_cuts and every idea of propose_ideas.
Param cuts() {
    // A change to these fields or their wording reaches all the tools that use the list, so their
    // handling of cuts must change together.
    return objects("cuts", "The cuts in the order they play, each a run of lines inside one clip", true,
                   {
                       text("from", "tag of the first line or note, like C06.02", true),
                       text("to", "tag of the last one, in the same clip", true),
                       text("role", "setup, build, payoff, reaction or button", false),
                   });
}

// Each entry gives name, description, kind and parameters, in the order clients are shown the
// tools. Names must be unique, because named stops at the first match. Kind and parameter names
// also steer the checks in MCPCalls: refuseLongTexts skips library tools and does not count
// characters for read tools, a parameter called "title" has a limit of its own, and so has the
// length of a list called "ideas". Renaming a parameter or moving a tool to another kind can
// therefore change which limits apply.
std::vector<MCPTool> catalogue() {
    return {
        {"overview",
         "The project open in Tarvi: its sources with the owner's notes, a line for every clip (its description, or "
         "how it starts), the videos and the ideas waiting. Start here.",
         Kind::read,
         {}},
        {"read_clips",
         "The lines and notes of some clips, each with its tag (C14.03, C14.n1): what cuts are made from.",
         Kind::read,
         {texts("clips", "Clip tags, like C14", true)}},
        {"search_lines",
         "Where something was said: every line that holds the words, with its tag.",
         Kind::read,
         {text("query", "The words to find", true)}},
        {"read_video",
         "Everything about a video in one answer: its cuts by tag with what is said, its shots, big and hidden "
         "captions and where lines break, its sounds. Read it before changing the video.",
         Kind::read,
         {videoTag()}},
        {"read_loudness",
         "Where a video, or some clips, are loud (shouts, laughs, crashes), their loudest moments, and where nobody "
         "speaks, each place named by the line it falls in. Places for a punch-in, a sound or a cut, found without "
         "pictures.",
         Kind::read,
         {text("video", "A video's tag, like V2", false),
          texts("clips", "Clip tags, like C14, when no video is named", false)}},
        {"list_bookmarks",
         "The owner's bookmarks (B1, B2…): where each is, the clip and line it falls in, and the owner's note. Where "
         "the owner wants you to look.",
         Kind::read,
         {}},
        {"what_changed",
         "What the owner changed in a video since you last read or changed it: title, cuts, shots, captions, sounds. "
         "Ask before changing a video you read a while ago, and keep their work.",
         Kind::read,
         {videoTag()}},
        {"list_playbooks",
         "Every playbook in the owner's library and the app's own: layouts (for shots) and overlays, with what each "
         "is for and its parameters.",
         Kind::read,
         {}},
        {"read_playbook",
         "One playbook's JSON, to change it or make one like it.",
         Kind::read,
         {text("playbook", "Its id, from list_playbooks", true)}},
        {"playbook_guide",
         "How playbooks are written: the format, its words, an example. Read it before writing one.",
         Kind::read,
         {}},
        {"list_sounds",
         "The owner's sound library: every sound file by folder, for set_sounds. With a search, only those whose "
         "folder or name holds it.",
         Kind::read,
         {text("search", "Words to look for in folder and file names", false)}},
        {"describe_clips",
         "Give clips their description: a title, a summary, energy, kind, the line that sums each up. The owner can "
         "undo it.",
         Kind::changeClips,
         {objects("clips", "One entry per clip", true,
                  {
                      text("clip", "The clip's tag, like C14", true),
                      text("title", "At most 8 words, English, the specific thing that happens", true),
                      text("summary", "2 to 3 English sentences", true),
                      text("energy", "calm, tense, panic or hype", false),
                      text("kind", "fail, win, discovery, banter, rant, wholesome, story or scenery", false),
                      text("key_line", "Tag of its most quotable line", false),
                      text("unsure", "What could not be made out", false),
                  })}},
        {"fix_lines",
         "Correct words the recognizer misheard (game terms, English or Japanese inside Thai), kept as spoken. One "
         "undo step.",
         Kind::changeClips,
         {objects("lines", "The lines to correct", true,
                  {
                      text("line", "The line's tag, like C14.03", true),
                      text("text", "Its words, corrected", true),
                  })}},
        {"propose_ideas",
         "Offer videos worth making, as ideas the owner sees in Tarvi's Project ▸ Ideas and makes if they want. "
         "Nothing is made.",
         Kind::changeVideos,
         {objects("ideas", "Up to three ideas", true,
                  {
                      text("title", "Working title, English", true),
                      text("hook", "What the first 2 seconds show or say", true),
                      text("why", "One sentence on why it would work", true),
                      text("format", "single moment, montage, setup and payoff, running gag or story", false),
                      cuts(),
                  })}},
        {"make_video",
         "Make a new video from cuts by tag. The owner can undo it.",
         Kind::changeVideos,
         {text("title", "Its title", true), text("aspect", "9:16 (the default), 16:9, 1:1 or 4:5", false), cuts()}},
        {"set_cuts",
         "Replace a video's cuts. Read it first and send back every cut you keep; a cut covering the same lines keeps "
         "the owner's trims. The owner can undo it.",
         Kind::changeVideos,
         {videoTag(), cuts()}},
        {"rename_video",
         "Give a video a new title.",
         Kind::changeVideos,
         {videoTag(), text("title", "Its new title", true)}},
        {"set_shots",
         "Replace how a video is framed: shots, each starting where a line it plays starts and holding until the "
         "next. split for talking over the action, content for what happens on screen, face for reactions; or a "
         "layout playbook's id.",
         Kind::changeVideos,
         {videoTag(),
          objects("shots", "The shots in order; the first at the video's first line", true,
                  {
                      text("at", "Tag of the line the shot starts on; a line the video plays", true),
                      text("layout", "split, content, face, or a layout playbook's id", true),
                      number("zoom", "1 as framed, up to 2 to punch in; on face keep to 1.1 to 1.25"),
                      text("move", "push, pull, drift, pan-left, pan-right or shake", false),
                  })}},
        {"set_captions",
         "Choose a video's punchlines (shown big), captions hidden, and where long lines break into pieces shown one "
         "after another. Replaces what was chosen before; the words stay the transcript's.",
         Kind::changeVideos,
         {videoTag(), texts("big", "Tags of one to three punchlines", false),
          texts("hidden", "Tags of lines not to show", false),
          objects("breaks", "Lines broken by hand", false,
                  {
                      text("line", "The line's tag", true),
                      texts("pieces", "Its words in pieces, in order, together the whole line", true),
                  })}},
        {"set_sounds",
         "Replace a video's sound effects. Read the video first and send back every sound you keep. Sounds suit "
         "visual moments (a switch, a punch-in, a big caption, a loud moment), not every one.",
         Kind::changeVideos,
         {videoTag(),
          objects("sounds", "The sounds", true,
                  {
                      text("file", "A sound from list_sounds, or one the video has already", true),
                      text("at", "Tag of the line it plays on; a line the video plays", true),
                      number("after", "Seconds after that line starts; 0 when left out"),
                      number("volume", "0 to 1; 0.7 when left out"),
                  })}},
        {"undo_my_last",
         "Take back your own last change, when the owner has changed nothing since.",
         Kind::changeVideos,
         {}},
        {"write_playbook",
         "Save a playbook to the owner's library: a new one, or a new version of one (keep its id). The owner is "
         "asked first. Read playbook_guide before writing one.",
         Kind::library,
         {text("playbook", "The playbook's JSON", true)}},
    };
}

}  // namespace

const std::vector<MCPTool>& MCPTool::all() {
    // Built on the first call; the language makes that initialization happen once even when
    // several threads arrive together. Nothing changes the vector later, so pointers to its
    // elements stay valid.
    static const std::vector<MCPTool> tools = catalogue();
    return tools;
}

// Gives a pointer into the shared table, which the caller must not delete, or null for an unknown
// name. The match is exact, including case.
const MCPTool* MCPTool::named(std::string_view name) {
    const auto& tools = all();
    const auto found = std::find_if(tools.begin(), tools.end(), [&](const MCPTool& tool) { return tool.name == name; });
    return found == tools.end() ? nullptr : &*found;
}

// Describes one object: a property for each parameter and the names of those that must be present.
// It calls itself for lists of objects. For set_captions, the outer call meets breaks, a second
// call describes its line and pieces, and pieces, having no fields of its own, ends the descent
// with string items.
nlohmann::json MCPTool::schema(const std::vector<Param>& params) {
    // Started as an empty object, and required as an empty array, so that a tool without
    // parameters, like overview, gives {} and []; a default-made value would be null.
    nlohmann::json properties = nlohmann::json::object();
    nlohmann::json required = nlohmann::json::array();
    for (const auto& param : params) {
        nlohmann::json property{{"type", param.type}, {"description", param.about}};
        // Only lists have items: objects when the parameter has fields, otherwise strings. For
        // clips of read_clips this gives {"type": "string"}, for clips of describe_clips a whole
        // object schema.
        if (param.type == "array")
            property["items"] = param.items ? schema(*param.items) : nlohmann::json{{"type", "string"}};
        // Keyed by name, so two parameters of the same name in one list would leave only the later
        // description. The JSON object sorts its keys, so the table's order survives in required
        // but not here.
        properties[param.name] = std::move(property);
        if (param.required) required.push_back(param.name);
    }
    return nlohmann::json{{"type", "object"}, {"properties", std::move(properties)}, {"required", std::move(required)}};
}

// The kind is not part of what a client receives; it matters only inside the program.
nlohmann::json MCPTool::listed() const {
    return nlohmann::json{{"name", name}, {"description", about}, {"inputSchema", schema(params)}};
}

// Makes a readable name by splitting at underscores and raising the first letter of each word:
// "undo_my_last" becomes "Undo My Last". Letters after the first stay as they are.
std::string MCPTool::title() const {
    std::string out;
    std::size_t start = 0;
    // The last word ends at name.size(), which puts start one past it and ends the loop. An empty
    // name makes one pass and gives an empty title.
    while (start <= name.size()) {
        auto end = name.find('_', start);
        if (end == std::string::npos) end = name.size();
        // Underscores at either end or side by side enclose empty words; skipping them avoids
        // stray spaces and reading a letter that is not there.
        if (end > start) {
            if (!out.empty()) out += ' ';
            // toupper is undefined for negative values, which a plain char may hold, hence the
            // cast to unsigned char first.
            out += static_cast<char>(std::toupper(static_cast<unsigned char>(name[start])));
            // For a word of one letter the count is 0 and nothing is added.
            out.append(name, start + 1, end - start - 1);
        }
        start = end + 1;
    }
    return out;
}

std::string_view displayName(MCPTool::Kind kind) {
    // Without a default label, a compiler can warn when a kind is added to the enum but not here.
    switch (kind) {
        case Kind::read: return "Read";
        case Kind::changeClips: return "Change Clips";
        case Kind::changeVideos: return "Change Videos";
        case Kind::library: return "Library";
    }
    // Reached only by a value that is none of the kinds above; the name is then empty.
    return {};
}

}  // namespace tarvi

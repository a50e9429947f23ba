/*
 * Answers tool calls on a project by name. `read` and `call` both refuse overlong texts first,
 * then have `saidFor` build a tagged transcript of just the sources the tool needs, then try the
 * tools that only read. `call` alone goes on to the tools that change the project, which it edits
 * in place. What cannot be answered is thrown as a Problem whose sentence names the trouble. The
 * lookups at the end turn loosely typed arguments into objects, videos and library paths.
 */
#include "core/MCP/MCPCalls.h"

#include <algorithm>

#include "core/AI/Brief.h"
#include "core/Format/ProjectSummary.h"
#include "core/Playbooks/Problem.h"
#include "platform/json/Json.h"
#include "platform/text/Unicode.h"

namespace tarvi::MCPCalls {

namespace {

using json::Value;

// Null stands both for a missing key and for arguments that are not an object. The pointer leads
// into `arguments` and is good only as long as they live.
const Value* argument(const Value& arguments, std::string_view key) {
    if (!arguments.is_object()) return nullptr;
    const auto found = arguments.find(key);
    return found == arguments.end() ? nullptr : &*found;
}

// A missing value and one of another type both become empty text, so callers need a single check.
// The view borrows the string inside the value.
std::string_view textOf(const Value* value) {
    return value != nullptr && value->is_string() ? std::string_view(value->get_ref<const std::string&>())
                                                  : std::string_view();
}

std::string_view trimSpacesAndTabs(std::string_view text) { return Unicode::trimHorizontalSpace(text); }

std::string searchLines(const Value& arguments, const Said& said) {
    const std::string query(trimSpacesAndTabs(textOf(argument(arguments, "query"))));
    if (Unicode::blank(query)) throw Problem("Say what words to find.");
    // byTag is sorted by tag as plain text, the order the answer lists them in.
    std::vector<const Said::Piece*> matches;
    for (const auto& [tag, piece] : said.byTag)
        if (!piece.gone && Unicode::containsIgnoringCase(piece.text, query)) matches.push_back(&piece);
    if (matches.empty()) return "Nothing said holds “" + query + "”.";
    constexpr std::size_t shown = 60;
    std::string out;
    // Only the first 60 matches are written out: 75 matches give 60 lines and “…and 15 more”.
    for (std::size_t i = 0; i < std::min(matches.size(), shown); ++i) {
        if (i > 0) out += '\n';
        out += matches[i]->tag + " [" + ProjectSummary::clock(matches[i]->start) + "] " + matches[i]->text;
    }
    if (matches.size() > shown)
        out += "\n…and " + std::to_string(matches.size() - shown) + " more; ask with more words.";
    return out;
}

}  // namespace

// Neither `read` nor `call` has a branch for these names and both would end in `noSuchTool`, so
// they have to be handled before a call gets that far.
const std::set<std::string>& inApp() {
    static const std::set<std::string> names{"list_playbooks", "read_playbook", "playbook_guide",
                                             "list_sounds",    "undo_my_last",  "write_playbook"};
    return names;
}

namespace {

// The sources whose lines the tool reads, or nothing when it reads them all.
std::optional<std::set<Uuid>> sourcesRead(std::string_view tool, const Value& arguments, const Project& project) {
    // An empty set and no set mean opposite things: empty says the tool needs no lines at all,
    // nothing says it needs every source. A tool not named here gets every source, which costs
    // more work but leaves no line out.
    std::set<Uuid> sources;
    if (tool == "rename_video") return sources;
    if (tool == "list_bookmarks") {
        for (const auto& bookmark : project.bookmarks) sources.insert(bookmark.source);
        return sources;
    }
    if (tool == "read_video" || tool == "what_changed") {
        try {
            for (const auto& cut : video(argument(arguments, "video"), project).cuts) sources.insert(cut.source);
        } catch (const Problem&) {
            // The tool refuses the same name itself.
        }
        // After an unknown video name the set is still empty, so no transcript is built for a call
        // that `readTool` is about to refuse.
        return sources;
    }
    return std::nullopt;
}

}  // namespace

std::shared_ptr<const Said> saidFor(std::string_view tool, const Value& arguments, const Project& project,
                                    SaidMemo* memo) {
    const auto sources = sourcesRead(tool, arguments, project);
    // An empty set is answered here with an empty transcript, without asking the memo.
    if (sources && sources->empty()) return std::make_shared<const Said>();
    if (memo != nullptr) return sources ? memo->of(project, *sources) : memo->of(project);
    return sources ? std::make_shared<const Said>(project, *sources) : std::make_shared<const Said>(project);
}

namespace {

// The answer of a tool that only reads, or nothing for any other.
std::optional<Result> readTool(std::string_view tool, const Value& arguments, const Project& project, const Said& said,
                               const Context& context) {
    if (tool == "overview") return Result{overview(project, said), std::nullopt, std::nullopt};
    if (tool == "read_clips") return Result{Brief::lines(clips(argument(arguments, "clips"), project), project, said), {}, {}};
    if (tool == "search_lines") return Result{searchLines(arguments, said), std::nullopt, std::nullopt};
    if (tool == "read_video") {
        const Video& found = video(argument(arguments, "video"), project);
        return Result{whole(found, said), std::nullopt, found.id};
    }
    if (tool == "read_loudness") return loudness(arguments, project, said, context);
    if (tool == "list_bookmarks") return Result{bookmarks(project, said), std::nullopt, std::nullopt};
    if (tool == "what_changed") {
        const Video& found = video(argument(arguments, "video"), project);
        // A video without an entry in `seen` is passed on as null, which keeps it apart from one
        // that was seen.
        const auto seen = context.seen.find(found.id);
        return Result{changes(found, seen == context.seen.end() ? nullptr : &seen->second, said), std::nullopt,
                      found.id};
    }
    return std::nullopt;
}

Problem noSuchTool(std::string_view tool) { return Problem("Tarvi has no tool called " + std::string(tool) + "."); }

}  // namespace

Result read(std::string_view tool, const Value& arguments, const Project& project, const Context& context,
            SaidMemo* memo) {
    refuseLongTexts(tool, arguments);
    // The transcript is a temporary that lives until `readTool` returns. `call` has to hold its
    // own in a variable, since the later branches use it too.
    if (auto result = readTool(tool, arguments, project, *saidFor(tool, arguments, project, memo), context))
        return *result;
    throw noSuchTool(tool);
}

Result call(std::string_view tool, const Value& arguments, Project& project, const Context& context, SaidMemo* memo) {
    refuseLongTexts(tool, arguments);
    // One tagged transcript for the whole call: a body never sees its own changes in it.
    const auto kept = saidFor(tool, arguments, project, memo);
    const Said& said = *kept;
    // The reading tools come first and take the project as const, so an unknown name reaches the
    // throw at the end with the project unchanged.
    if (auto result = readTool(tool, arguments, project, said, context)) return *result;
    if (tool == "set_shots") return setShots(arguments, project, said, context.layouts);
    if (tool == "set_captions") return setCaptions(arguments, project, said);
    if (tool == "set_sounds") return setSounds(arguments, project, said, context.sounds, context.unkept);
    if (tool == "describe_clips") return describeClips(arguments, project, said);
    if (tool == "fix_lines") return fixLines(argument(arguments, "lines"), project, said);
    if (tool == "propose_ideas") return proposeIdeas(arguments, project, said);
    if (tool == "make_video") return makeVideo(arguments, project, said);
    if (tool == "set_cuts") return setCuts(arguments, project, said);
    if (tool == "rename_video") return renameVideo(arguments, project);
    throw noSuchTool(tool);
}

// All or nothing: a list with a single entry that is not an object, such as [{}, 3], counts as
// empty. The empty array is static so that the returned reference outlives the call.
const Value& objectsIn(const Value* argument) {
    static const Value none = Value::array();
    return argument != nullptr && argument->is_array() && std::ranges::all_of(*argument, &Value::is_object) ? *argument
                                                                                                              : none;
}

// Compares tags in upper case on both sides, so the case typed does not matter. The result refers
// into `project.videos`, so it must not be used after a change that moves or removes its entry.
const Video& video(const Value* argument, const Project& project) {
    const std::string wanted = Unicode::upper(trimSpacesAndTabs(textOf(argument)));
    for (const auto& each : project.videos)
        if (Unicode::upper(each.tag()) == wanted) return each;
    std::string tags;
    for (const auto& each : project.videos) tags += (tags.empty() ? "" : ", ") + each.tag();
    throw Problem("There is no video " + wanted + ". The videos are " + tags + ".");
}

std::optional<Path> libraryFile(std::string_view name, const Path& folder) {
    // The file system reads a name only up to a NUL: "\0" would name the folder itself.
    if (Unicode::any(name, Unicode::isControl)) return std::nullopt;
    std::string base = folder.lexically_normal().string();
    // The closing slash makes the prefix test stop at a folder border: with “/lib” alone,
    // “/library/a.wav” would pass as being inside.
    if (!base.ends_with('/')) base += '/';
    // A leading "/" is a name below the folder like any other, not an absolute path.
    const Path candidate = (folder / Path(std::string(name)).relative_path()).lexically_normal();
    const std::string path = candidate.string();
    // Normalizing has already resolved the dots, so “../a.wav” no longer starts with the base,
    // while “x/../a.wav” becomes a plain file of the folder. Equal sizes mean the name led back to
    // the folder itself, as “.” or an empty name does. The test works on the text alone and does
    // not tell whether the file exists.
    if (!path.starts_with(base) || path.size() == base.size()) return std::nullopt;
    return candidate;
}

}  // namespace tarvi::MCPCalls

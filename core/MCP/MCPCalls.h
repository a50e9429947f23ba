#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/AI/KitId.h"
#include "core/AI/Said.h"
#include "core/AI/SaidMemo.h"
#include "core/Format/Project.h"
#include "platform/system/Files.h"
#include "platform/system/Uuid.h"

// The bodies of the assistant's tools, run on a project value. Every tool addresses the project by
// tag; a failure is a Problem whose message the assistant reads, raised before anything changes.
// Pure functions apart from the project a call changes; they run on the caller's thread.
namespace tarvi::MCPCalls {

struct Result {
    // What the assistant reads.
    std::string text;
    // The undo step's name, present exactly when the project changed.
    std::optional<std::string> step;
    // The video read or changed.
    std::optional<Uuid> looked;
    bool operator==(const Result&) const = default;
};

struct Context {
    // Layout playbook id → the version a shot records.
    std::map<std::string, std::int64_t> layouts;
    // Sound name as the assistant writes it → the path stored on a sound cue.
    std::map<std::string, std::string> sounds;
    // Sound name → why that library sound could not be copied into the package.
    std::map<std::string, std::string> unkept;
    // Source id → its loudness levels, ten per second; a source without an entry is not measured yet.
    std::map<Uuid, std::vector<std::uint8_t>> loudness;
    // Video id → the video as it stood after the assistant last read or changed it.
    std::map<Uuid, Video> seen;
    // Sources whose files cannot be found: they will never be measured.
    std::set<Uuid> missing;
    // Sources whose files could not be read to measure them: their levels are empty.
    std::set<Uuid> unreadable;
};

// The longest text a change tool takes for a title, and for any other text the project keeps,
// in characters.
inline constexpr std::size_t mostTitleCharacters = 1'000;
inline constexpr std::size_t mostTextCharacters = 10'000;

// The most entries one list of a call may bring: far beyond any real use, so that no call can fill
// the project (and every undo step after it) with junk. Ideas come a few at a time.
inline constexpr std::size_t mostIdeas = 100;
inline constexpr std::size_t mostListEntries = 10'000;
// The most entries all lists of one call may bring together, those inside other lists' entries
// included (ideas and their cuts): lists inside lists would otherwise multiply their bounds.
inline constexpr std::size_t mostEntriesInAll = 10'000;
// The bound on the list of that name.
std::size_t mostEntries(std::string_view list);

// Refuses (Problem) a call that gives, at any depth of its arguments, a list with more entries than
// its bound ("<argument> has too many entries (at most N)."), lists of more than mostEntriesInAll
// entries together, or a text longer than its limit ("<argument> is too long (at most N
// characters)."): at most N characters of at most 30 combining marks in at most 4 × N bytes ("… (at
// most 4 × N bytes)."). Reads are held only to the entries, bytes and marks; the library's tools,
// which keep their texts outside the project, to nothing.
void refuseLongTexts(std::string_view tool, const nlohmann::json& arguments);

// The sizes of a project up to which the editor stays quick: its steps, saves and answers cost
// what they do because they copy and code whole lists. Beyond them, the undo history's byte budget
// would hold only a few steps.
inline constexpr std::size_t mostIdeasKept = 500;
// Cuts of the videos and of the ideas together.
inline constexpr std::size_t mostCutsKept = 20'000;
// Bytes of the texts of ideas, clip descriptions and video titles together.
inline constexpr std::size_t mostTextBytesKept = 4'000'000;
// Bytes of the texts of the transcripts' lines and notes together: what an assistant's fixes may
// lengthen them to. Speech comes to some 50 kB an hour, so a transcribed project stays far below it;
// transcripts are bounded apart from the texts above so that a long one leaves the assistant room
// for ideas.
inline constexpr std::size_t mostTranscriptBytesKept = 16'000'000;

// Refuses (Problem) an assistant's change that takes the project from `before` to `after` past one
// of the sizes above, naming it; a project that is past one already may still change in any way
// that does not make it larger there.
void refuseGrowthPastBounds(const Project& before, const Project& after);

// Runs one tool on the project (changed in place); over-long texts are refused first. Throws Problem.
// `memo`: as for saidFor.
Result call(std::string_view tool, const nlohmann::json& arguments, Project& project, const Context& context,
            SaidMemo* memo = nullptr);
// call() for a tool that only reads (MCPTool::Kind::read), on the project as it is, uncopied; any
// other tool fails like an unknown name. Throws Problem.
Result read(std::string_view tool, const nlohmann::json& arguments, const Project& project, const Context& context,
            SaidMemo* memo = nullptr);

// The tagged transcript a tool reads: a tool about one video needs only its sources' lines,
// list_bookmarks only the bookmarked sources' and rename_video none; the others all of them. Taken
// from the memo when one is given: walking every line of a project of megabytes of text costs far
// more than the rest of a call, so a caller that keeps calling tools on one project keeps a memo.
std::shared_ptr<const Said> saidFor(std::string_view tool, const nlohmann::json& arguments, const Project& project,
                                    SaidMemo* memo = nullptr);

// The tools the MCP host answers itself; given to call they fail like any unknown name.
const std::set<std::string>& inApp();

// The video an argument names by tag (any letter case, spaces and tabs around it). Throws Problem.
const Video& video(const nlohmann::json* argument, const Project& project);

// The file the name gives inside the folder, or nothing when it climbs out of it, is the folder
// itself or holds a control character. The file need not exist.
std::optional<Path> libraryFile(std::string_view name, const Path& folder);

// Read tools.
std::string overview(const Project& project, const Said& said);
// The clips named by a list of tags, in the order named. Throws Problem.
std::vector<Clip> clips(const nlohmann::json* argument, const Project& project);
// Where a moment of a source falls: "C14.03", or "C14.03 + 0.1 s" past the piece's start.
std::optional<std::string> line(const Uuid& source, double at, const Said& said);
std::string whole(const Video& video, const Said& said);
Result loudness(const nlohmann::json& arguments, const Project& project, const Said& said, const Context& context);
std::string bookmarks(const Project& project, const Said& said);
std::string changes(const Video& now, const Video* seen, const Said& said);

// The argument when it is a list of objects; an empty list otherwise (a list holding anything
// else counts as absent as a whole).
const nlohmann::json& objectsIn(const nlohmann::json* argument);

// Change tools: clips, ideas and cuts. Each changes the project or throws Problem before
// changing anything; entries that cannot be used are passed over.
Result describeClips(const nlohmann::json& arguments, Project& project, const Said& said);
// The "lines" argument: a list of {line, text}.
Result fixLines(const nlohmann::json* lines, Project& project, const Said& said);
Result proposeIdeas(const nlohmann::json& arguments, Project& project, const Said& said);
Result makeVideo(const nlohmann::json& arguments, Project& project, const Said& said);
Result setCuts(const nlohmann::json& arguments, Project& project, const Said& said);
Result renameVideo(const nlohmann::json& arguments, Project& project);

// Look tools: shots, captions and sounds of one video, addressed by line tags. Entries passed
// over are listed as left out; set_shots and set_sounds throw Problem when none holds.
Result setShots(const nlohmann::json& arguments, Project& project, const Said& said,
                const std::map<std::string, std::int64_t>& layouts);
Result setCaptions(const nlohmann::json& arguments, Project& project, const Said& said);
// A sound name that holds a control character is refused (Problem), and so is one that is an
// absolute path or climbs out with ".." unless the video already plays that very file. A sound
// the package could not keep is left out with the reason `unkept` gives.
Result setSounds(const nlohmann::json& arguments, Project& project, const Said& said,
                 const std::map<std::string, std::string>& sounds, const std::map<std::string, std::string>& unkept);

// Shared operations of the look tools.

// A JSON number as a double; anything else, strings included, gives nothing.
std::optional<double> number(const nlohmann::json* argument);
// Edits the look of the project's video with the id of `video` (the default look when it has
// none) and records the assistant's run under the kit. Throws Problem when the video is gone.
void change(const Video& video, Project& project, KitId kit, const std::function<void(Look&)>& edit);
// Where the piece starts playing in the video, a time of its source; nothing when no cut plays it.
std::optional<double> start(const Said::Piece& piece, const Video& video);
// The trimmed "file" texts of a "sounds" list of objects.
std::vector<std::string> soundsNamed(const nlohmann::json& arguments);

}  // namespace tarvi::MCPCalls

/*
 * Renders a project as lines of plain text and joins them at the end. The text function first
 * sorts the clips by source, then walks the groups and lets addSource append each source's line
 * followed by its clips' lines, adding to the shared totals on the way. Bookmarks, videos and the
 * totals line come after. The line and note counts of a clip are not worked out from times here:
 * they come from the tags that Project::tags derives, counted by their prefix.
 */
#include "core/Format/ProjectSummary.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "platform/text/NumberText.h"
#include "platform/text/TerminalText.h"

namespace tarvi::ProjectSummary {

namespace {

// An en dash between the two clock texts of a clip's span.
constexpr std::string_view spanDash = "\u2013";
constexpr std::string_view favouriteMark = "\u2605";
constexpr std::string_view rejectedMark = "\u2715";

// A text the project stores, on one line of the summary: a line break of its own would pass for
// the summary's next line, and no direction control may turn the rest of the line around.
std::string stored(std::string_view text) { return TerminalText::escapedInLine(text); }

// "%02d": a leading zero for 0 to 9 only; negative numbers are left as they are.
std::string twoDigits(std::int64_t number) {
    auto digits = std::to_string(number);
    return number >= 0 && number <= 9 ? "0" + digits : digits;
}

// Clips sorted by start, numbers before anything that is not one, ties in project order.
bool startsEarlier(const Clip* a, const Clip* b) {
    // A plain comparison would make a NaN start equivalent to every number, which breaks the
    // strict weak ordering that sorting requires. Here all NaN starts are equivalent to each other
    // and come after the numbers.
    if (std::isnan(b->start)) return !std::isnan(a->start);
    if (std::isnan(a->start)) return false;
    return a->start < b->start;
}

// The tags of the items, sorted, so that the tags of one clip are one range.
template <class Item>
std::vector<std::string> sortedTags(const std::vector<Item>& items, const std::map<Uuid, std::string>& tags) {
    // Items without a tag are covered by no clip of the source and are left out.
    std::vector<std::string> found;
    for (const auto& item : items)
        if (const auto tag = tags.find(item.id); tag != tags.end()) found.push_back(tag->second);
    std::sort(found.begin(), found.end());
    return found;
}

// Needs sorted input, where all tags with one prefix stand side by side. For "C1." in C1.01,
// C1.02, C14.01 the lower bound is C1.01 and the partition point is C14.01, which gives 2.
std::int64_t countStartingWith(const std::vector<std::string>& sorted, const std::string& prefix) {
    const auto first = std::lower_bound(sorted.begin(), sorted.end(), prefix);
    const auto last =
        std::partition_point(first, sorted.end(), [&](const std::string& tag) { return tag.starts_with(prefix); });
    return last - first;
}

std::string clipLine(const Clip& clip, const std::vector<std::string>& lineTags,
                     const std::vector<std::string>& noteTags) {
    const std::string tag = clip.tag();
    // The dot ends the clip's number; without it, C1 would also count the tags of C14.
    const std::string prefix = tag + ".";
    std::string line = "    " + tag + "  " + clock(clip.start);
    line += spanDash;
    // A line covered by several clips carries one tag and is counted for that clip alone, so the
    // clips' counts need not add up to the source's count.
    line += clock(clip.end) + "  " + count(countStartingWith(lineTags, prefix), "line");
    if (const auto notes = countStartingWith(noteTags, prefix); notes != 0) line += ", " + count(notes, "note");
    if (clip.rating) {
        line += "  ";
        // Any rating that is present but not above 0 gets the rejected mark; an absent rating gets
        // no mark.
        line += *clip.rating > 0 ? favouriteMark : rejectedMark;
    }
    if (clip.summary) line += "  " + stored(clip.summary->title);
    return line;
}

// Running sums over the sources that addSource has listed.
struct Totals {
    std::int64_t lines = 0;
    std::int64_t notes = 0;
};

// The source's line and its clips' lines.
void addSource(std::vector<std::string>& out, const Project& project, const Source& source,
               const std::vector<const Clip*>& clips, const std::set<Uuid>& missing, Totals& totals) {
    // Stands in for a source without a transcript, so that the reference below has something to
    // bind to and the counts come out as 0.
    static const Transcript noTranscript;
    const auto found = project.transcripts.find(source.id);
    const Transcript& said = found == project.transcripts.end() ? noTranscript : *found->second;
    totals.lines += static_cast<std::int64_t>(said.lines.size());
    totals.notes += static_cast<std::int64_t>(said.notes.size());

    std::string line = "  " + stored(source.name()) + "  " + (source.kind == Source::Kind::file ? "file" : "stream") +
                       ", " + clock(source.length) + ", " + count(static_cast<std::int64_t>(said.lines.size()), "line");
    if (missing.contains(source.id)) line += "  (missing)";
    out.push_back(std::move(line));

    // Project::tags builds its map anew on each call, so it is asked once per source and the
    // sorted results serve all its clips.
    const auto tags = project.tags(source.id);
    const auto lineTags = sortedTags(said.lines, tags);
    const auto noteTags = sortedTags(said.notes, tags);
    for (const Clip* clip : clips) out.push_back(clipLine(*clip, lineTags, noteTags));
}

// A bookmark whose source is not in the project still gets its line, with "?" for the name.
std::string bookmarkLine(const Project& project, const Bookmark& bookmark) {
    const Source* source = project.source(bookmark.source);
    std::string line = bookmark.tag() + "  " + (source ? stored(source->name()) : "?") + " " + clock(bookmark.at);
    if (bookmark.note) line += "  " + stored(*bookmark.note);
    return line;
}

// The length is given in seconds with one decimal, not as a clock text.
std::string videoLine(const Video& video) {
    return video.tag() + "  " + stored(video.title) + "  " + std::string(rawValue(video.aspect)) + ", " +
           count(static_cast<std::int64_t>(video.cuts.size()), "cut") + ", " + NumberText::fixed(video.length(), 1) + " s";
}

}  // namespace

std::string text(const Project& project, const std::set<Uuid>& missing) {
    // Each source's clips, sorted by start with ties in project order.
    std::map<Uuid, std::vector<const Clip*>> clipsBySource;
    // The pointers refer into project.clips, which stays unchanged for the whole call.
    for (const auto& clip : project.clips) clipsBySource[clip.source].push_back(&clip);
    // The sort must be stable, because startsEarlier treats equal starts as ties and project order
    // has to decide them.
    for (auto& [source, clips] : clipsBySource) std::stable_sort(clips.begin(), clips.end(), startsEarlier);
    static const std::vector<const Clip*> noClips;

    std::vector<std::string> lines;
    Totals totals;
    for (const auto& group : project.groups) {
        lines.push_back(stored(group.name));
        for (const auto& source : project.sources) {
            // Scanning all sources for each group keeps the sources of a group in project order.
            if (source.group != group.id) continue;
            const auto clips = clipsBySource.find(source.id);
            addSource(lines, project, source, clips == clipsBySource.end() ? noClips : clips->second, missing, totals);
        }
    }
    for (const auto& bookmark : project.bookmarks) lines.push_back(bookmarkLine(project, bookmark));
    for (const auto& video : project.videos) lines.push_back(videoLine(video));
    // Lines and notes are the sums gathered by addSource; the other counts are the sizes of the
    // project's lists and of the missing set.
    lines.push_back(count(static_cast<std::int64_t>(project.sources.size()), "source") + " (" +
                    std::to_string(missing.size()) + " missing), " +
                    count(static_cast<std::int64_t>(project.clips.size()), "clip") + ", " +
                    count(totals.lines, "line") + ", " + count(totals.notes, "note") + ", " +
                    count(static_cast<std::int64_t>(project.bookmarks.size()), "bookmark") + ", " +
                    count(static_cast<std::int64_t>(project.videos.size()), "video"));

    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) out += '\n';
        out += lines[i];
    }
    return out;
}

std::string clock(double seconds) {
    // Whole seconds must fit a 64-bit integer: 2^63 itself does not.
    constexpr double limit = 9223372036854775808.0;
    // NaN and infinity pass through floor unchanged and are caught by the check below, which must
    // come before the cast: converting a double outside the integer's range is undefined. The
    // lower bound itself is allowed, since -2^63 fits.
    const double whole = std::floor(seconds);
    if (!std::isfinite(whole) || whole >= limit || whole < -limit) return "-:--";
    const auto n = static_cast<std::int64_t>(whole);
    const std::int64_t minutes = n / 60;
    // 125.9 becomes 125, so 2 minutes and 5 seconds, "2:05". From 3600 on the hours go in front
    // and the minutes are padded too: 3725 gives 1, 62 % 60 = 2 and 5, "1:02:05".
    if (n < 3600) return std::to_string(minutes % 60) + ":" + twoDigits(n % 60);
    return std::to_string(n / 3600) + ":" + twoDigits(minutes % 60) + ":" + twoDigits(n % 60);
}

std::string count(std::int64_t number, std::string_view word) {
    std::string text = std::to_string(number) + " ";
    text += word;
    if (number != 1) text += "s";
    return text;
}

}  // namespace tarvi::ProjectSummary

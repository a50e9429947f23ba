/*
 * Turns dragged footage into one line of text and back, and then into cuts. Reading splits the
 * text at colons, picks the form by its first word and the number of pieces, and yields nothing
 * when a needed part fails to parse. Writing uses the same words and number forms, so that a range
 * comes back with the same bounds. Only the step to cuts looks at a project, so ids may have gone
 * stale by then.
 */
#include "app/Editor/DraggedFootage.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <locale.h>

#include "app/Editor/Editor.h"

namespace tarvi {

namespace {

constexpr std::string_view clipWord = "clip";
constexpr std::string_view clipsWord = "clips";
constexpr std::string_view rangeWord = "range";

// The non-empty pieces between the separators.
std::vector<std::string_view> pieces(std::string_view text, char separator) {
    // Empty pieces are dropped, so "clips:A,,B" splits like "clips:A,B" and doubled or trailing
    // separators do no harm.
    std::vector<std::string_view> found;
    while (!text.empty()) {
        const std::size_t at = text.find(separator);
        const std::string_view piece = text.substr(0, at);
        if (!piece.empty()) found.push_back(piece);
        // Without a separator left, the piece above was the whole rest.
        if (at == std::string_view::npos) break;
        text.remove_prefix(at + 1);
    }
    return found;
}

// The C library's own locale-free reading of a number, as strtod reads it in the C locale (a
// sign, decimals, an exponent, hexadecimal), whatever locale the process runs in.
locale_t cLocale() {
    // Made once and kept for the life of the process, so it is never freed.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

// Tested by hand because strtod skips leading white space by itself, which would let " 5" pass as
// a number.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The whole piece as one finite number; nothing when it starts with white space, has anything
// left over, or reads as infinity or not a number.
std::optional<double> number(std::string_view piece) {
    if (piece.empty() || isBlank(piece.front())) return std::nullopt;
    // strtod needs a terminating null, which a view into a longer text does not have.
    const std::string text(piece);
    char* end = nullptr;
    const double value = strtod_l(text.c_str(), &end, cLocale());
    // "1.5x" stops before the x and is refused; "1e999" overflows to infinity and is refused too.
    if (end != text.c_str() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

Cut cutOver(const Uuid& source, double start, double end) {
    Cut cut;
    cut.source = source;
    cut.start = start;
    cut.end = end;
    return cut;
}

// The pointer leads into the project's own list and holds only while that list is unchanged.
const tarvi::Clip* clipIn(const Project& project, const Uuid& id) {
    const auto found = std::ranges::find(project.clips, id, &tarvi::Clip::id);
    return found == project.clips.end() ? nullptr : &*found;
}

}  // namespace

DraggedFootage DraggedFootage::of(const Uuid& clip, const std::vector<Uuid>& picked) {
    // Dragging a clip outside the picked ones takes that clip alone and leaves the others behind.
    if (picked.size() >= 2 && std::ranges::find(picked, clip) != picked.end()) return DraggedFootage(Clips{picked});
    return DraggedFootage(Clip{clip});
}

DraggedFootage DraggedFootage::of(const Uuid& clip, const Editor& editor) { return of(clip, editor.pickedClips()); }

std::optional<DraggedFootage> DraggedFootage::read(std::string_view text) {
    const std::vector<std::string_view> parts = pieces(text, ':');
    if (parts.size() == 4 && parts[0] == rangeWord) {
        const auto source = Uuid::parse(parts[1]);
        const auto lower = number(parts[2]);
        const auto upper = number(parts[3]);
        // An empty or reversed range is refused, so a range read from text always has lower below
        // upper.
        if (source && lower && upper && *lower < *upper) return DraggedFootage(Range{*source, {*lower, *upper}});
        return std::nullopt;
    }
    if (parts.size() == 2 && parts[0] == clipsWord) {
        std::vector<Uuid> ids;
        // Ids that do not parse are skipped and the rest kept; only when none is left does the
        // whole text fail.
        for (std::string_view piece : pieces(parts[1], ','))
            if (const auto id = Uuid::parse(piece)) ids.push_back(*id);
        if (ids.empty()) return std::nullopt;
        return DraggedFootage(Clips{std::move(ids)});
    }
    if (parts.size() == 2 && parts[0] == clipWord) {
        if (const auto id = Uuid::parse(parts[1])) return DraggedFootage(Clip{*id});
    }
    return std::nullopt;
}

// For example 5 gives "5.0", 12.25 gives "12.25" and 0.00005 gives "5e-05". No precision is passed
// to to_chars, which makes it choose the shortest digits that read back to the same value.
std::string DraggedFootage::bound(double seconds) {
    // 1e308 written out in full is 309 digits; the fraction of the shortest form adds at most 17.
    char buffer[400];
    // Zero is kept out of the exponent form, so it is written "0.0".
    const bool tiny = seconds != 0 && std::fabs(seconds) < 0.0001;
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, seconds,
                                       tiny ? std::chars_format::scientific : std::chars_format::fixed);
    std::string text(buffer, written.ptr);
    // Whole numbers come out of the fixed form without a point; the exponent form and infinity
    // must not get one appended.
    if (!tiny && std::isfinite(seconds) && text.find('.') == std::string::npos) text += ".0";
    return text;
}

std::string DraggedFootage::text() const {
    struct Writer {
        std::string operator()(const Clip& clip) const { return std::string(clipWord) + ":" + clip.id.text(); }
        std::string operator()(const Clips& clips) const {
            std::string text = std::string(clipsWord) + ":";
            // The comma goes before each id but the first, so the list has none at its end.
            for (std::size_t i = 0; i < clips.ids.size(); ++i) text += (i ? "," : "") + clips.ids[i].text();
            return text;
        }
        std::string operator()(const Range& range) const {
            return std::string(rangeWord) + ":" + range.source.text() + ":" + bound(range.span.lower) + ":" +
                   bound(range.span.upper);
        }
    };
    return std::visit(Writer{}, payload_);
}

// Cuts follow the order of the ids, and what cannot be found is left out, so the result may be
// shorter than the payload or empty.
std::vector<Cut> DraggedFootage::cuts(const Project& project, const std::optional<Uuid>& heldClip,
                                      const std::optional<TimeRange>& marked) const {
    std::vector<Cut> made;
    if (const auto* range = std::get_if<Range>(&payload_)) {
        if (project.source(range->source)) made.push_back(cutOver(range->source, range->span.lower, range->span.upper));
    } else if (const auto* clips = std::get_if<Clips>(&payload_)) {
        // Inside this class the plain name Clip means the payload type, so the project's clip is
        // written tarvi::Clip. The marked range plays no part for several clips; each gives its
        // full span.
        for (const Uuid& id : clips->ids)
            if (const tarvi::Clip* clip = clipIn(project, id)) made.push_back(cutOver(clip->source, clip->start, clip->end));
    } else if (const auto* one = std::get_if<Clip>(&payload_)) {
        if (const tarvi::Clip* clip = clipIn(project, one->id)) {
            // The held clip's marked range is what the person chose of it, even beyond its span.
            if (heldClip == clip->id && marked)
                made.push_back(cutOver(clip->source, marked->lower, marked->upper));
            else
                made.push_back(cutOver(clip->source, clip->start, clip->end));
        }
    }
    return made;
}

std::vector<Cut> DraggedFootage::cuts(const Editor& editor) const {
    return cuts(editor.project(), editor.heldClip(), editor.range());
}

}  // namespace tarvi

#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/Format/Cut.h"
#include "core/Format/Project.h"
#include "platform/json/JsonReader.h"
#include "platform/system/Uuid.h"

namespace tarvi {

// A project's transcript seen through tags: C14.03 names the third line of clip C14, C14.n1 its
// first note. Language models and the assistant name what is said by these tags, never by times.
// Built from one project value for each request or command, never stored; a plain value that
// may be built and read on any thread.
struct Said {
    // One tagged line or note.
    struct Piece {
        // The id of the transcript line or note.
        Uuid id;
        std::string tag;
        Uuid clip;
        Uuid source;
        // Seconds of the source.
        double start = 0;
        double end = 0;
        // What is said; for a note, what is seen. At most `mostCharacters` of the stored text.
        std::string text;
        bool note = false;
        // Only a line can be gone; a gone line keeps its tag but no lookup finds it.
        bool gone = false;

        bool operator==(const Piece&) const = default;
    };

    // The first and last pieces inside a cut.
    struct Ends {
        Piece first;
        Piece last;
    };

    // The most characters of a line or note a Said holds, as many as the longest text an
    // assistant may write: a longer stored text (another writer may store one) is cut there,
    // with "…", so that what is read from it is bounded.
    static constexpr std::size_t mostCharacters = 10'000;

    // Every tagged line and note under its tag.
    std::map<std::string, Piece> byTag;
    // The pieces of each clip by clip id, in ascending start (lines before notes at equal starts).
    std::map<Uuid, std::vector<Piece>> byClip;

    Said() = default;
    explicit Said(const Project& project);
    // The lines and notes of those sources only.
    Said(const Project& project, const std::set<Uuid>& sources);

    // The canonical tag of a line or note written in any accepted form (" C014.003 " → C14.03,
    // "C7A.N2" → C07a.n2), or nothing. A clip tag alone is no line tag.
    static std::optional<std::string> tag(std::string_view text);

    // The text without spaces and tabs at its ends, in lower case: how a tag written in a reply is
    // compared with the tags of the project.
    static std::string folded(std::string_view text);

    // The piece a reply's value names: a text holding a tag of a piece that is not gone.
    const Piece* piece(const json::Value* value) const;

    // The cuts of a list of tag ranges ({"from": tag, "to": tag, "role"?: text}), each inside one
    // clip and at least 0.3 s long; with `clips`, only ranges inside those clips count. Ranges that
    // do not hold are dropped without a word.
    std::vector<Cut> cuts(const json::Value& ranges, const std::set<Uuid>* clips = nullptr) const;

    // The pieces that are not gone and that overlap the cut by more than 0.05 s at both sides, in
    // ascending start (ties in no fixed order). A cut over footage no clip covers has none.
    std::vector<const Piece*> inside(const Cut& cut) const;
    // The first and last of `inside(cut)`, or nothing.
    std::optional<Ends> ends(const Cut& cut) const;

    // The new cuts, each replaced by the first old cut that spans the same first and last lines
    // (keeping the new id, and the new role when there is one): trims the owner made survive.
    std::vector<Cut> keepingTrims(const std::vector<Cut>& fresh, const std::vector<Cut>& old) const;
    // The new cuts with the old list's playbook-made cuts put back: those at the head of the old
    // list stay at the head, every other one in front of the footage that followed it.
    std::vector<Cut> keepingGenerators(const std::vector<Cut>& fresh, const std::vector<Cut>& old) const;

private:
    Said(const Project& project, const std::set<Uuid>& sources, bool all);
};

}  // namespace tarvi

// The timeline's multi-selection: click rules, box selection, removing every pick as one step and
// the picks told in words.
#include <algorithm>
#include <unordered_set>

#include "app/Editor/Editor.h"
#include "app/Editor/Timecode.h"
#include "app/Editor/UiPort.h"
#include "core/AI/Said.h"
#include "core/Playbooks/Playbooks.h"
#include "core/Render/PlacedShot.h"
#include "core/Render/VideoTime.h"

namespace tarvi {

namespace {

// A sound cue without a length counts as this long on the timeline.
constexpr double soundWithoutLength = 1.2;

// Gives a shared empty look when the video has none, so callers can walk its lists without a
// check. The result is a reference into the video, so it must not be kept past a change to that
// video.
const Look& lookOf(const Video& video) {
    static const Look none;
    return video.look ? *video.look : none;
}

// Returns a pointer into the container itself, null when no item has the id. It holds only until
// the container changes.
template <class Items>
auto findById(Items& items, const Uuid& id) {
    const auto found = std::ranges::find(items, id, &std::ranges::range_value_t<Items>::id);
    return found == std::ranges::end(items) ? nullptr : &*found;
}

// Where a thing anchored at a source time is told to be on the video: "at m:ss.cc", or nothing
// when no cut plays that moment.
std::string position(const Uuid& source, double at, const Video& video) {
    const std::optional<double> t = VideoTime::onVideo(source, at, video.cuts);
    return t ? "at " + Timecode::fine(*t) : "";
}

// Hides a caption pick: the piece when the override has such a piece, else the whole line.
void hideCaption(CaptionLine& caption, std::optional<int> piece) {
    // With three pieces, 0 to 2 hide one piece each, while 3 or -1 fails the range test and hides
    // the whole line.
    if (piece && caption.pieces && *piece >= 0 && static_cast<std::size_t>(*piece) < caption.pieces->size())
        (*caption.pieces)[static_cast<std::size_t>(*piece)].hidden = true;
    else
        caption.hidden = true;
}

}  // namespace

// The single pick comes last, after the others. setPicks splits a list the same way, so passing
// this result back to it changes nothing.
std::vector<Pick> Editor::timelinePicks() const {
    std::vector<Pick> all = morePicked_;
    if (picked_) all.push_back(*picked_);
    return all;
}

// The last entry becomes the single pick and the rest go to morePicked_: A, B, C gives A and B
// there and C in picked_. An empty list clears both.
void Editor::setPicks(std::vector<Pick> picks) {
    const Batch batch(*this);
    std::optional<Pick> last;
    if (!picks.empty()) {
        last = picks.back();
        picks.pop_back();
    }
    setMorePicked(std::move(picks));
    setPicked(std::move(last));
}

bool Editor::isPicked(const Pick& pick) const {
    return picked_ == pick || std::ranges::find(morePicked_, pick) != morePicked_.end();
}

// A plain click replaces the selection. With Command or Shift held the current picks are kept, and
// the clicked one is added, dropped or moved to the end.
void Editor::clickOnTimeline(const Pick& pick) {
    const UiPort::Modifiers held = services_.ui.modifiers();
    if (!held.command && !held.shift) {
        setPicks({pick});
        return;
    }
    std::vector<Pick> all = timelinePicks();
    const auto found = std::ranges::find(all, pick);
    // Noted before the erase, which invalidates the iterator.
    const bool wasPicked = found != all.end();
    if (wasPicked) all.erase(found);
    // Command drops a picked item; Shift alone keeps it, as the last pick.
    if (!wasPicked || !held.command) all.push_back(pick);
    // With A, B, C picked, Shift on A gives B, C, A, so A becomes picked_. Command on C gives A,
    // B, and B takes over as picked_.
    setPicks(std::move(all));
}

// Collects what a box from one time to another touches on the given rows. Items come out grouped
// by row in the order of the blocks below, not by time, which matters to a caller passing them to
// setPicks, where the last one becomes picked_.
std::vector<Pick> Editor::picks(double from, double to, const std::set<TimelineRow>& rows) {
    const Video* open = video();
    // Phrased as a negation so that a time that is not a number also gives an empty result, as a
    // box without width does.
    if (!open || !(from < to)) return {};
    const Look& look = lookOf(*open);
    // Any overlap is enough, but touching ends do not count: an item from 2 to 5 is missed by a
    // box from 5 to 6, because 5 < 5 is false.
    const auto takes = [from, to](double start, double end) { return from < end && start < to; };
    std::vector<Pick> taken;

    // Implicit shots are left out, so only the explicitly placed ones can be picked by the box.
    if (rows.contains(TimelineRow::shots))
        for (const PlacedShot& placed : PlacedShot::place(look.shots, open->cuts))
            if (!placed.implicit && takes(placed.start, placed.end)) taken.push_back(Pick::shot(placed.shot.id));

    if (rows.contains(TimelineRow::picture)) {
        const std::vector<double> starts = open->starts();
        for (std::size_t i = 0; i < open->cuts.size(); ++i)
            if (takes(starts[i], starts[i] + open->cuts[i].length())) taken.push_back(Pick::cut(open->cuts[i].id));
    }

    if (rows.contains(TimelineRow::captions)) {
        // Several cues can lead to the same pick, as cues without a piece of their own all stand
        // for their whole line. The set lets each pick in once and keeps the order of the cues.
        std::unordered_set<Pick> seen;
        for (const TimelineCache::Cue& cue : timeline_.cues(*open, project_)) {
            if (!takes(cue.start, cue.end)) continue;
            // The piece number is kept only for cues marked byHand; any other cue picks its whole
            // line.
            const std::optional<int> piece =
                cue.byHand && cue.piece ? std::optional(static_cast<int>(*cue.piece)) : std::nullopt;
            if (const Pick pick = Pick::caption(cue.line, piece); seen.insert(pick).second) taken.push_back(pick);
        }
    }

    // Layers and overlays are stored in one list, so one pass serves both rows.
    if (rows.contains(TimelineRow::layers) || rows.contains(TimelineRow::overlays)) {
        for (const Overlay& overlay : look.overlays) {
            const std::optional<Book> book = Playbooks::book(overlay.playbook, overlay.version, package_);
            // The playbook decides the row. An overlay whose book cannot be found counts as an
            // ordinary overlay.
            const TimelineRow row = book && book->playbook.layered() ? TimelineRow::layers : TimelineRow::overlays;
            if (!rows.contains(row)) continue;
            // The overlay is anchored to a moment of its source. When no cut plays that moment it
            // has no place on the timeline, and the box cannot take it.
            const std::optional<double> start = VideoTime::onVideo(overlay.source, overlay.at, open->cuts);
            if (start && takes(*start, *start + overlay.length)) taken.push_back(Pick::overlay(overlay.id));
        }
    }

    const auto takeCues = [&](const std::vector<SoundCue>& cues, bool music) {
        for (const SoundCue& cue : cues) {
            const std::optional<double> start = VideoTime::onVideo(cue.source, cue.at, open->cuts);
            if (!start) continue;
            // A cue's own length wins. Without one, music runs to the end of the video, while a
            // sound starting at 4.0 ends at 5.2.
            const double end = cue.length ? *start + *cue.length : music ? open->length() : *start + soundWithoutLength;
            if (takes(*start, end)) taken.push_back(music ? Pick::music(cue.id) : Pick::sound(cue.id));
        }
    };
    if (rows.contains(TimelineRow::sounds)) takeCues(look.sounds, false);
    if (rows.contains(TimelineRow::music)) takeCues(look.music, true);
    return taken;
}

// Handles two or more picks and hands fewer to removePicked, which sends two or more back here.
// The two limits must stay matched, or the methods would call each other without end.
void Editor::removeAllPicked() {
    const std::vector<Pick> all = timelinePicks();
    if (all.size() < 2) {
        removePicked();
        return;
    }
    const Batch batch(*this);
    if (openVideo_) {
        // All removals happen inside one edit, so they form a single step, named for example
        // "Remove 3 Items".
        edit("Remove " + std::to_string(all.size()) + " Items", [&](Project& project) {
            const auto open = std::ranges::find(project.videos, *openVideo_, &Video::id);
            if (open == project.videos.end()) return;
            // The look is changed as a copy and written back after the loop, whereas cuts are
            // removed from the video directly.
            Look look = open->look.value_or(Look{});
            const auto without = [](auto& items, const Uuid& id) {
                std::erase_if(items, [&id](const auto& item) { return item.id == id; });
            };
            for (const Pick& pick : all) {
                switch (pick.kind) {
                case Pick::Kind::cut: open->remove(pick.id); break;
                case Pick::Kind::shot: without(look.shots, pick.id); break;
                case Pick::Kind::overlay: without(look.overlays, pick.id); break;
                // The id is looked for in both lists, so it does not matter which of the two kinds
                // the pick carries.
                case Pick::Kind::sound:
                case Pick::Kind::music:
                    without(look.sounds, pick.id);
                    without(look.music, pick.id);
                    break;
                case Pick::Kind::caption: {
                    const CaptionLine* own = look.captions.line(pick.id);
                    // Starts from the line's existing override, so its other settings survive, or
                    // from a fresh one. It is read from the working copy: when two pieces of one
                    // line are picked, the second finds the first already hidden. The copy is made
                    // before the old entry is erased.
                    CaptionLine caption = own ? *own : CaptionLine{.line = pick.id};
                    hideCaption(caption, pick.piece);
                    std::erase_if(look.captions.lines, [&pick](const CaptionLine& each) { return each.line == pick.id; });
                    look.captions.lines.push_back(std::move(caption));
                    break;
                }
                }
            }
            open->look = std::move(look);
        });
    }
    // The picks are cleared even when no video is open, so none is left pointing at a removed
    // item.
    setMorePicked({});
    setPicked(std::nullopt);
}

// The entry point for any number of picks: none does nothing, one goes to the command for its
// kind, more go to removeAllPicked.
void Editor::removePicked() {
    if (timelinePicks().size() >= 2) {
        removeAllPicked();
        return;
    }
    if (!picked_) return;
    // A copy, so the id and piece stay valid should a command below change picked_.
    const Pick pick = *picked_;
    switch (pick.kind) {
    case Pick::Kind::cut: removeCut(); break;
    case Pick::Kind::shot: removeShot(pick.id); break;
    case Pick::Kind::overlay: removeOverlay(pick.id); break;
    case Pick::Kind::sound:
    case Pick::Kind::music: removeSound(pick.id); break;
    case Pick::Kind::caption:
        changeCaption(pick.id, "Hide Caption", [&pick](CaptionLine& caption) { hideCaption(caption, pick.piece); });
        break;
    }
}

// Builds one sentence naming the open video and then each pick, in the order of timelinePicks.
// Without an open video the text is empty.
QString Editor::picksInWords() const {
    const Video* open = video();
    if (!open) return {};
    const Said said(project_);
    const Look& look = lookOf(*open);
    // Gives nothing for a pick whose item can no longer be found, and the loop below then leaves
    // it out of the list.
    const auto told = [&](const Pick& pick) -> std::optional<std::string> {
        switch (pick.kind) {
        case Pick::Kind::cut: {
            const std::optional<std::size_t> index = open->indexOf(pick.id);
            if (!index) return std::nullopt;
            const Cut& cut = open->cuts[*index];
            // Cuts are counted from one in words, so index 0 is told as "cut 1".
            std::string text = "cut " + std::to_string(*index + 1);
            // A generated cut is told by its playbook. Other cuts are told by the tags of their
            // first and last ends, or by number alone when there are none.
            if (cut.generator)
                text += " (" + cut.generator->playbook + ")";
            else if (const auto ends = said.ends(cut))
                text += " (" + ends->first.tag + " to " + ends->last.tag + ")";
            return text;
        }
        case Pick::Kind::shot: {
            const Shot* shot = findById(look.shots, pick.id);
            if (!shot) return std::nullopt;
            return "shot " + shot->playbook.value_or(std::string(rawValue(shot->layout))) + " " +
                   position(shot->source, shot->at, *open);
        }
        case Pick::Kind::overlay: {
            const Overlay* overlay = findById(look.overlays, pick.id);
            if (!overlay) return std::nullopt;
            return "playbook " + overlay->playbook + " " + position(overlay->source, overlay->at, *open);
        }
        case Pick::Kind::sound:
        case Pick::Kind::music: {
            const SoundCue* cue = findById(look.sounds, pick.id);
            // The lookup, not the pick's kind, decides the word: a cue missing from the sounds but
            // found in the music is a song.
            const bool song = !cue;
            if (!cue) cue = findById(look.music, pick.id);
            if (!cue) return std::nullopt;
            return std::string(song ? "song" : "sound") + " " + Path(cue->file).stem().string() + " " +
                   position(cue->source, cue->at, *open);
        }
        case Pick::Kind::caption:
            // A caption pick holds only a line id, not its source, so the tags of each transcript
            // are searched until one has it.
            for (const auto& [source, transcript] : project_.transcripts) {
                const std::map<Uuid, std::string> tags = project_.tags(source);
                if (const auto tag = tags.find(pick.id); tag != tags.end()) return "caption " + tag->second;
            }
            return std::nullopt;
        }
        return std::nullopt;
    };
    std::string texts;
    for (const Pick& pick : timelinePicks())
        if (const std::optional<std::string> text = told(pick)) texts += (texts.empty() ? "" : ", ") + *text;
    return QString::fromStdString("In " + open->tag() + " “" + open->title + "”, these: " + texts);
}

void Editor::askAboutPicks() {
    const Batch batch(*this);
    // The text ends in a full stop and a space, so that the person's own words can follow
    // directly.
    setAsking(picksInWords() + QStringLiteral(". "));
    setInspectorTab(InspectorTab::ask);
}

void Editor::copyPicks() {
    services_.ui.copyToClipboard(picksInWords() + QStringLiteral(". "));
    setToast(QStringLiteral("Copied: say what to do with them, in an AI app with Tarvi connected"));
}

}  // namespace tarvi

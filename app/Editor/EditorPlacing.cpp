// What the browser and the source viewer offer, and the commands that place it in the open video.
#include <algorithm>
#include <cmath>

#include <QPointer>

#include "app/Editor/Editor.h"
#include "app/Editor/Preferences.h"

namespace tarvi {

namespace {

// Used when placing has to make a video itself, and for a new video that is not made from a single
// held clip.
constexpr const char* untitled = "Untitled Video";

Cut cutOver(const Uuid& source, double start, double end) { return Cut{.source = source, .start = start, .end = end}; }

// A place function for put that names no position.
Uuid atEnd(Video& video, Cut cut) { return video.insert(std::move(cut)); }

// Runs the change on the generator of the cut in the video; nothing when any of them is missing.
void changeGeneratorIn(Project& project, const Uuid& video, const Uuid& cut,
                       const std::function<void(Generator&)>& change) {
    const auto holder = std::ranges::find(project.videos, video, &Video::id);
    if (holder == project.videos.end()) return;
    const auto found = std::ranges::find(holder->cuts, cut, &Cut::id);
    if (found != holder->cuts.end() && found->generator) change(*found->generator);
}

}  // namespace

// The one cut on offer: the held clip comes first, and the held source, taken whole, counts only
// without one. A marked range then replaces both ends, so a clip from 10 to 20 with a range from
// 12 to 14 offers 12 to 14.
std::optional<Cut> Editor::offered() const {
    std::optional<Cut> candidate;
    if (const Clip* clip = held()) {
        candidate = cutOver(clip->source, clip->start, clip->end);
    } else if (heldSource_) {
        if (const Source* file = project_.source(*heldSource_)) candidate = cutOver(file->id, 0, file->length);
    }
    if (!candidate) return std::nullopt;
    if (range_) {
        candidate->start = range_->lower;
        candidate->end = range_->upper;
    }
    // Written so that a span that is not a number offers nothing either.
    if (!(candidate->end - candidate->start >= Video::shortestCut)) return std::nullopt;
    return candidate;
}

// Several picked clips are offered together, in picking order, only while no range is marked. With
// a range, or fewer than two clips, the result is the single cut from offered, or nothing.
std::vector<Cut> Editor::offeredCuts() const {
    if (!range_ && pickedClips_.size() >= 2) {
        std::vector<Cut> cuts;
        // Ids that no longer lead to a clip are skipped, so the list can be shorter than the
        // selection.
        for (const Uuid& id : pickedClips_)
            if (const Clip* picked = clip(id)) cuts.push_back(cutOver(picked->source, picked->start, picked->end));
        return cuts;
    }
    if (auto one = offered()) return {std::move(*one)};
    return {};
}

std::vector<Cut> Editor::offeredOrRefused() {
    std::vector<Cut> cuts = offeredCuts();
    if (cuts.empty()) refuse(QStringLiteral("Pick a clip in the browser first"));
    return cuts;
}

// The place function settles where the first cut goes; putInto lines the others up behind it.
// Without a name, the step is called after the number of cuts.
void Editor::put(const std::vector<Cut>& cuts, const std::optional<std::string>& name,
                 const std::function<Uuid(Video&, Cut)>& place) {
    const std::string step = name.value_or(cuts.size() == 1 ? "Add Clip" : "Add Clips");
    // With a video open the placing is a single commit, which records the step by itself; a group
    // is needed only to join the making of a video to it (and would save the project twice).
    if (video())
        putInto(cuts, step, place);
    else
        group(step, [&] { putInto(cuts, step, place); });
}

void Editor::putInto(const std::vector<Cut>& cuts, const std::string& name,
                     const std::function<Uuid(Video&, Cut)>& place) {
    const Batch batch(*this);
    if (!video()) {
        newVideo(lastAspect(), untitled);
        // Nothing can be placed if there is still no open video.
        if (!video()) return;
    }
    // Any drag is closed before the copy is taken, so that the copy, which commit gets as the
    // earlier state, does not fall in the middle of one.
    closeDrag();
    const Project before = project_;
    std::optional<Uuid> last;
    if (Video* open = openVideoInProject()) {
        for (const Cut& cut : cuts) {
            // Each later cut goes right behind the one before: if the first lands at index 3, the
            // next go to 4 and 5. Calling place for each could reverse or scatter them. The index
            // is looked up anew by id, and place is used again if that id is not found.
            const auto after = last ? open->indexOf(*last) : std::nullopt;
            last = after ? open->insert(cut, static_cast<std::ptrdiff_t>(*after) + 1) : place(*open, cut);
        }
    }
    commit(name, before);
    // The last cut placed becomes the pick, and the range is cleared so that it does not trim the
    // next offer.
    setPicked(last ? std::optional(Pick::cut(*last)) : std::nullopt);
    setRange(std::nullopt);
}

void Editor::addToEnd() {
    const Batch batch(*this);
    const std::vector<Cut> cuts = offeredOrRefused();
    if (cuts.empty()) return;
    put(cuts, std::nullopt, atEnd);
    // Read after put, which may have made and opened the video.
    const Video* open = video();
    setToast(QStringLiteral("Added to the end of ") +
             (open ? QString::fromStdString(open->title) : QStringLiteral("the video")));
}

void Editor::insertAtPlayhead() {
    const Batch batch(*this);
    const std::vector<Cut> cuts = offeredOrRefused();
    if (cuts.empty()) return;
    // Read before put, which may make a new video and reload it at time 0.
    const double playhead = playback_->time();
    put(cuts, std::nullopt, [playhead](Video& video, Cut cut) { return video.insertAtTime(std::move(cut), playhead); });
}

void Editor::drop(std::vector<Cut> cuts, std::optional<std::ptrdiff_t> index) {
    // A dropped cut comes from outside the project's rules: only whole spans of a source are placed.
    std::erase_if(cuts, [](const Cut& cut) {
        return !(std::isfinite(cut.start) && std::isfinite(cut.end) && cut.start >= 0 && cut.start < cut.end);
    });
    if (cuts.empty()) return;
    const Batch batch(*this);
    // Without an index the choice of position is left to insert.
    put(cuts, std::nullopt, [index](Video& video, Cut cut) { return video.insert(std::move(cut), index); });
}

// The cuts are gathered first, so a refusal leaves no empty video behind. newVideo then opens the
// new one, and put finds it open and places into it.
void Editor::newVideoFromSelection() {
    const Batch batch(*this);
    const std::vector<Cut> cuts = offeredOrRefused();
    if (cuts.empty()) return;
    const Clip* clip = held();
    // The clip lends its title only when it is the sole thing offered; several cuts give an
    // untitled video.
    newVideo(lastAspect(), cuts.size() == 1 && clip ? title(*clip) : untitled);
    put(cuts, std::nullopt, atEnd);
}

// Makes the video, commits it as its own step and only then opens it, so the id being opened is
// already in the project. The old picks are cleared because they belong to the video open before.
void Editor::newVideo(Video::Aspect aspect, const std::string& title) {
    const Batch batch(*this);
    setLastAspect(aspect);
    closeDrag();
    const Project before = project_;
    // The id is copied at once, so nothing below depends on a reference into the project.
    const Uuid made = project_.newVideo(title, aspect).id;
    commit("New Video", before);
    setMorePicked({});
    setOpenVideo(made);
    setPicked(std::nullopt);
    reloadVideo(0, false);
    setSidebar(SidebarPick::of(SidebarPick::Kind::videos));
}

// Falls back to vertical when nothing is stored or the stored text matches no aspect.
Video::Aspect Editor::lastAspect() const {
    const std::optional<std::string> stored = services_.preferences.string("lastAspect");
    return stored ? fromRawValue<Video::Aspect>(*stored).value_or(Video::Aspect::vertical) : Video::Aspect::vertical;
}

void Editor::setLastAspect(Video::Aspect aspect) { services_.preferences.set("lastAspect", rawValue(aspect)); }

// Waits for the playbook to be kept, then places a generated cut at the index, or at the playhead
// when there is none. The book is taken by value because the method goes on after its caller has
// moved on.
QCoro::Task<> Editor::addGenerator(Book book, std::optional<std::ptrdiff_t> index) {
    const QPointer<Editor> self(this);
    // Remembered so that the cut is not placed in another video opened during the wait.
    const std::optional<Uuid> asked = openVideo_;
    // Where the person asked for it; the copy may take a while.
    const double playhead = playback_->time();
    auto keeping = keepPlaybook(book);
    const bool kept = co_await keeping;
    // The pointer is tested first: if the editor was destroyed during the wait, reading openVideo_
    // would touch freed memory.
    if (self && kept && openVideo_ == asked) {
        const Batch batch(*this);
        Cut cut = Cut::generated(book.id(), book.version(), std::nullopt, book.playbook.naturalLength());
        put({std::move(cut)}, "Add " + book.playbook.name, [index, playhead](Video& video, Cut placed) {
            return index ? video.insert(std::move(placed), *index) : video.insertAtTime(std::move(placed), playhead);
        });
    }
}

// Changes the generator as one named step; dragGenerator makes the same change as part of a
// running drag.
void Editor::changeGenerator(const Uuid& cut, const std::string& name, const std::function<void(Generator&)>& change) {
    if (!openVideo_) return;
    edit(name, [&](Project& project) { changeGeneratorIn(project, *openVideo_, cut, change); });
}

void Editor::dragGenerator(const Uuid& cut, const std::function<void(Generator&)>& change) {
    if (!openVideo_) return;
    const Batch batch(*this);
    drag("Drag", [&](Project& project) { changeGeneratorIn(project, *openVideo_, cut, change); });
    // Refreshed on each movement, so that the plan follows the drag.
    refreshPlan();
}

}  // namespace tarvi

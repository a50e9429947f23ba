/*
 * Runs one project window: it changes the live project, records undo steps, and keeps the save,
 * the stored history, the picks and the video player in line with it. An edit takes a copy of the
 * project, changes the live one and passes the copy to commit(), which records the difference and
 * runs changed(). Drags and groups hold such a starting copy open, so that many changes become one
 * step. Signals are gathered as bits while a Batch lives and go out when the outermost one ends.
 * The stored history arrives from a worker, and writes of the history wait for it.
 */
#include "app/Editor/Editor.h"

#include <algorithm>

#include <QCoro/QCoroFuture>
#include <QPointer>

#include "app/Editor/PackageSaver.h"
#include "app/Editor/Preferences.h"
#include "app/Editor/Timecode.h"
#include "app/Editor/Workers.h"
#include "core/History/PackageHistory.h"
#include "core/History/Parts.h"
#include "core/Render/Plan.h"

namespace tarvi {

namespace {

// The user default that turns a view switch on: a missing or non-Boolean value counts as on.
bool switchOn(const Preferences& preferences, std::string_view key) { return preferences.boolean(key).value_or(true); }

// The quiet time before a history write; each further change starts it again, up to the limit
// below.
constexpr double historyDelay = 1.0;
// However steadily changes come, the history waits no longer than this for its write.
constexpr double historyLongestWait = 5.0;
// Seconds without a further endDragSoon() call before the open drag becomes a step.
constexpr double settleDelay = 0.7;

}  // namespace

// Batches nest: a method that holds one may call setters and other methods that hold their own,
// and the depth counts them all.
Editor::Batch::Batch(Editor& editor) : editor_(editor) { ++editor_.batchDepth_; }

// Only the outermost batch sends. As a destructor it also runs on early returns and exceptions, so
// whatever was told by then still goes out.
Editor::Batch::~Batch() {
    if (--editor_.batchDepth_ == 0) editor_.sendTold();
}

// The initializers lean on the order of the fields in the class: services_ must come first, since
// the switches are read from its preferences and the players are made on its services, and
// project_ must come before the players, which are named after the project.
Editor::Editor(Project project, std::set<Uuid> missing, std::optional<Path> package, Save save,
               EditorServices services, QObject* parent)
    : QObject(parent),
      services_(std::move(services)),
      project_(std::move(project)),
      missing_(std::move(missing)),
      package_(std::move(package)),
      save_(std::move(save)),
      skimming_(switchOn(services_.preferences, "skimming")),
      snapping_(switchOn(services_.preferences, "snapping")),
      headers_(switchOn(services_.preferences, "trackHeaders")),
      playback_(makePlayback("Video Viewer")),
      work_(new Work(services_.ui, this)),
      source_(makePlayback("Source Viewer")) {
    // Keeps the signals back until the last line of the body has cleared them; the batch then ends
    // with nothing to send.
    const Batch batch(*this);
    if (package_) {
        // The path is copied into the job, so the worker never reads the editor's own fields.
        storedHistory_ = Workers::run([package = *package_] { return ProjectPackage::readHistory(package); });
        takeStoredHistoryWhenRead(storedHistory_);
    } else {
        // Without a package no read is started, so the history counts as read at once; otherwise
        // close() would wait on a future that has no result.
        historyRead_ = true;
    }
    // The first step then codes only what it changed.
    Workers::pool().start([project = project_] { Parts::prepare(project); });
    // Must be set before reloadVideo(), which loads the open video.
    if (!project_.videos.empty()) openVideo_ = project_.videos.front().id;
    reloadVideo(0, false);
    if (!project_.sources.empty()) sidebar_ = SidebarPick::of(SidebarPick::Kind::sources);
    told_ = 0;  // a new editor has nothing to tell yet
}

// A history read still running finishes on its worker; its result is dropped.
Editor::~Editor() = default;

void Editor::close() {
    // A history the package holds already is neither waited for nor written again: a long one
    // takes seconds either way.
    const bool unwritten = historyUnwrittenSince_ || historyWanted_ || (services_.saver && services_.saver->unsaved());
    // Waiting is needed only when something has to be written: a write made before the stored
    // steps are in would only be put off by writeHistory().
    if (unwritten && !historyRead_) {
        // This blocks the main thread. The coroutine waiting for the same future may still deliver
        // its result later; takeStoredHistory() ignores that second one because historyRead_ is
        // then set.
        storedHistory_.waitForFinished();
        takeStoredHistory(storedHistory_.result());
    }
    // The history is handed to the saver before the flush, so that the flush covers it too.
    if (unwritten) writeHistory();
    if (services_.saver) services_.saver->flush();
    playback_->pause();
    source_->pause();
}

QFuture<void> Editor::saved() { return services_.saver ? services_.saver->written() : QtFuture::makeReadyFuture(); }

// Signals.

void Editor::tell(Group group) {
    // One bit for each group, so telling a group twice within a batch sends its signal once.
    // Group::history has the value 2, for example, and sets bit 4.
    told_ |= 1u << static_cast<unsigned>(group);
    if (batchDepth_ == 0) sendTold();
}

// The table is indexed by Group, so its entries must stand in the order of the enum. A group added
// without an entry here would leave a null member pointer at the end, and one put in the wrong
// place would send another group's signal.
void Editor::sendTold() {
    using Signal = void (Editor::*)();
    static constexpr std::array<Signal, static_cast<std::size_t>(Group::count)> byGroup{
        &Editor::projectChanged, &Editor::missingChanged,  &Editor::historyChanged,    &Editor::sidebarChanged,
        &Editor::heldChanged,    &Editor::pickedClipsChanged, &Editor::rangeChanged,    &Editor::picksChanged,
        &Editor::inspectorChanged, &Editor::openVideoChanged, &Editor::toolChanged,    &Editor::switchesChanged,
        &Editor::zoomChanged,    &Editor::monitoringChanged, &Editor::focusChanged,    &Editor::askingChanged,
        &Editor::toastChanged,   &Editor::edgeChanged,     &Editor::problemChanged,
    };
    // A receiver may change the editor again; what it tells goes out in a later round.
    while (told_ != 0) {
        // The bits are taken and cleared before anything is sent; clearing them afterwards would
        // lose what a receiver tells meanwhile.
        const unsigned told = std::exchange(told_, 0u);
        for (std::size_t i = 0; i < byGroup.size(); ++i)
            if (told & (1u << i)) emit(this->*byGroup[i])();
    }
}

// The common body of the setters: the field takes the value in any case, but the group is told
// only when the two differ.
template <class T>
void Editor::store(T& field, T value, Group group) {
    // Compared before the move, which replaces the old value.
    const bool differs = !(field == value);
    field = std::move(value);
    if (differs) tell(group);
}

// Setters.

void Editor::setMissing(std::set<Uuid> missing) { store(missing_, std::move(missing), Group::missing); }
void Editor::setSidebar(SidebarPick sidebar) { store(sidebar_, std::move(sidebar), Group::sidebar); }
void Editor::setHeldClip(std::optional<Uuid> clip) { store(heldClip_, std::move(clip), Group::held); }
void Editor::setHeldSource(std::optional<Uuid> source) { store(heldSource_, std::move(source), Group::held); }
void Editor::setPickedClips(std::vector<Uuid> clips) { store(pickedClips_, std::move(clips), Group::pickedClips); }
void Editor::setRange(std::optional<TimeRange> range) { store(range_, std::move(range), Group::range); }

// Clearing the pick leaves the inspector where it is. Setting the same pick again tells no change
// of picks but still turns the inspector to the timeline.
void Editor::setPicked(std::optional<Pick> pick) {
    const Batch batch(*this);
    const bool turnsInspector = pick.has_value();
    store(picked_, std::move(pick), Group::picks);
    if (turnsInspector) setInspecting(Inspecting::timeline);
}

void Editor::setMorePicked(std::vector<Pick> picks) { store(morePicked_, std::move(picks), Group::picks); }
void Editor::setInspecting(Inspecting inspecting) { store(inspecting_, inspecting, Group::inspector); }
void Editor::setOpenVideo(std::optional<Uuid> video) { store(openVideo_, std::move(video), Group::openVideo); }
void Editor::setTool(Tool tool) { store(tool_, tool, Group::tool); }
void Editor::setFraming(bool framing) { store(framing_, framing, Group::switches); }

// The preference is written even when the value stays the same, and any call with false ends a
// running skim.
void Editor::setSkimming(bool skimming) {
    store(skimming_, skimming, Group::switches);
    services_.preferences.set("skimming", skimming);
    if (!skimming) playback_->endSkim();
}

void Editor::setSnapping(bool snapping) {
    store(snapping_, snapping, Group::switches);
    services_.preferences.set("snapping", snapping);
}

void Editor::setHeaders(bool headers) {
    store(headers_, headers, Group::switches);
    services_.preferences.set("trackHeaders", headers);
}

void Editor::setZoom(double zoom) { store(zoom_, zoom, Group::zoom); }

void Editor::setMonitoring(Monitoring monitoring) {
    const Batch batch(*this);
    // Worked out before store() overwrites the old state; setting an equal state must not reload
    // the sound.
    const bool differs = !(monitoring == monitoring_);
    store(monitoring_, std::move(monitoring), Group::monitoring);
    if (differs) reloadVideo(playback_->time(), true);
}

void Editor::setFocus(Viewer focus) { store(focus_, focus, Group::focus); }
void Editor::setInspectorTab(InspectorTab tab) { store(inspectorTab_, tab, Group::inspector); }
void Editor::setAsking(QString asking) { store(asking_, std::move(asking), Group::asking); }
void Editor::setToast(std::optional<QString> toast) { store(toast_, std::move(toast), Group::toast); }
void Editor::setEdge(std::optional<Edge> edge) { store(edge_, std::move(edge), Group::edge); }
void Editor::setProblem(std::optional<QString> problem) { store(problem_, std::move(problem), Group::problem); }

// Derived values.

const Video* Editor::video() const {
    // The pointer leads into the live project's list, so it must not be kept across a change of
    // the project. An id whose video is gone also gives null, which changed() uses to notice a
    // deleted video.
    if (!openVideo_) return nullptr;
    for (const Video& each : project_.videos)
        if (each.id == *openVideo_) return &each;
    return nullptr;
}

// As with video(), the result points into the live project and lasts only until its clips change.
const Clip* Editor::clip(const std::optional<Uuid>& id) const {
    if (!id) return nullptr;
    for (const Clip& each : project_.clips)
        if (each.id == *id) return &each;
    return nullptr;
}

const Clip* Editor::held() const { return clip(heldClip_); }

// A source at "media/talk.mov" gives the fallback "talk.mov", a space and the clock time of the
// clip's start; a source the project lacks gives "Missing" in place of the file name.
std::string Editor::title(const Clip& clip) const {
    const Source* file = project_.source(clip.source);
    const std::string name = file ? Path(file->path).filename().string() : "Missing";
    return clip.title(name + " " + Timecode::clock(clip.start));
}

std::optional<Uuid> Editor::pickedCut() const {
    if (picked_ && picked_->kind == Pick::Kind::cut) return picked_->id;
    return std::nullopt;
}

std::optional<std::string> Editor::unfinished() const {
    // dragName_ keeps its last value after a drag ends, so dragStart_ decides whether one is open.
    if (dragStart_) return dragName_;
    return std::nullopt;
}

bool Editor::exists(const Pick& pick) const {
    const Video* open = video();
    if (!open) return false;
    // Stands in for the look of a video that has none, so the searches below find nothing.
    static const Look none;
    const Look& look = open->look ? *open->look : none;
    const auto holds = [&pick](const auto& items) {
        return std::any_of(items.begin(), items.end(), [&pick](const auto& item) { return item.id == pick.id; });
    };
    switch (pick.kind) {
    case Pick::Kind::cut: return open->indexOf(pick.id).has_value();
    case Pick::Kind::shot: return holds(look.shots);
    case Pick::Kind::overlay: return holds(look.overlays);
    case Pick::Kind::sound: return holds(look.sounds);
    case Pick::Kind::music: return holds(look.music);
    // A caption pick is not looked up: it counts as present as long as a video is open, so
    // changed() keeps it even when its line is gone.
    case Pick::Kind::caption: return true;
    }
    return false;
}

// Edits.

void Editor::commit(const std::string& name, const Project& before) { commit(name, before, std::nullopt); }

void Editor::commit(const std::string& name, const Project& before, std::optional<Parts::Changes> coded) {
    // A drag that ends where it began stops here: no step, no save.
    if (project_ == before) return;
    const Batch batch(*this);
    // Inside a group only the recording is skipped; the save, the picks and the player still
    // follow each change, and group() records the whole at its end.
    if (!groupStart_) {
        if (coded)
            history_.record(name, std::move(*coded));
        else
            history_.record(name, before, project_);
        tell(Group::history);
    }
    changed(before);
}

void Editor::edit(const std::string& name, const std::function<void(Project&)>& change) {
    const Batch batch(*this);
    // The open drag is recorded first, so the copy taken next already holds it and the new step
    // contains this change alone.
    closeDrag();
    const Project before = project_;
    change(project_);
    commit(name, before);
}

// The name and the change are taken by value because the coroutine outlives the call that started
// it. `change` runs at least twice when it succeeds, on a copy and then on the live project, and
// must do the same both times, or the coded step would not match what the project holds.
QCoro::Task<> Editor::editCodedAway(std::string name, std::function<void(Project&)> change) {
    QPointer<Editor> self(this);
    bool settled = false;
    while (!settled) {
        const Project from = project_;
        Project to = from;
        change(to);
        // The copies share their large values (transcripts, marker texts) with the live project;
        // the coded step comes back behind a pointer, as the future would copy a value.
        auto coding = Workers::run(
            [from, to = std::move(to)] { return std::make_shared<Parts::Changes>(Parts::changed(from, to)); });
        const std::shared_ptr<Parts::Changes> changes = co_await coding;
        // The editor may have been destroyed during the wait; the loop then ends without touching
        // any member.
        settled = !self;
        if (self) {
            // Closed before the comparison, so that a drag touching the same parts counts as a
            // change made meanwhile.
            closeDrag();
            // Only the parts in the coded step are compared. An edit elsewhere during the coding
            // lets the step stand; one to the same parts sends the loop round again from the newer
            // project.
            if (Parts::same(from, project_, changes->before)) {
                const Batch batch(*this);
                const Project before = project_;
                change(project_);
                commit(name, before, std::move(*changes));
                settled = true;
            }
        }
    }
}

void Editor::apply(const std::function<void(Project&)>& change) {
    const Project before = project_;
    change(project_);
    if (project_ == before) return;
    const Batch batch(*this);
    // The open starting copies get the change too. Otherwise the step recorded when the drag or
    // group ends would include it, and undoing that step would take it back.
    if (dragStart_) change(*dragStart_);
    if (groupStart_) change(*groupStart_);
    changed(before);
}

void Editor::group(const std::string& name, const std::function<void()>& changes) {
    const Batch batch(*this);
    closeDrag();
    // A nested group only runs its changes; they fall into the outer group's step, and its own
    // name is not used.
    if (groupStart_) {
        changes();
        return;
    }
    groupStart_ = project_;
    try {
        changes();
    } catch (...) {
        // What was changed before the failure still becomes the group's step.
        Project start = std::move(*groupStart_);
        groupStart_.reset();
        commit(name, start);
        throw;
    }
    Project start = std::move(*groupStart_);
    // Must be emptied before commit(), which records no step while a group is open.
    groupStart_.reset();
    commit(name, start);
}

// `before` serves only to find what the player must do; without it the player is updated as for a
// video with no old version. The picks are pruned before another video is opened, so when the open
// video was deleted they all go, rather than being looked up in the next one.
void Editor::changed(const std::optional<Project>& before) {
    const Batch batch(*this);
    tell(Group::project);
    if (save_) {
        ++savesAsked_;
        save_(project_);
    }
    keepHistory();
    if (picked_ && !exists(*picked_)) setPicked(std::nullopt);
    std::vector<Pick> kept;
    for (const Pick& pick : morePicked_)
        if (exists(pick)) kept.push_back(pick);
    setMorePicked(std::move(kept));

    // Noted before the next line may open another video, since the old version is looked up under
    // the id that was open during the change.
    const std::optional<Uuid> noted = openVideo_;
    if (!video()) setOpenVideo(project_.videos.empty() ? std::nullopt : std::optional(project_.videos.front().id));
    const Video* old = nullptr;
    if (before && noted)
        for (const Video& each : before->videos)
            if (each.id == *noted) {
                old = &each;
                break;
            }
    updatePlayer(old, before ? &*before : nullptr);
}

// `old` is found inside `before`, so an old video implies an old project; the reading of *before
// below rests on that.
void Editor::updatePlayer(const Video* old, const Project* before) {
    const Video* open = video();
    if (!open) {
        reloadVideo(playback_->time(), false);
        return;
    }
    const PlayerChange change = open->playerChange(old);
    // A change elsewhere in the project (a clip renamed), or of what the player does not read (the
    // video's title), leaves the picture as it is. Only a change with an old video is `none`.
    if (change == PlayerChange::none && Plan::readsAlike(*before, project_)) return;
    switch (change) {
    // `none` comes here when the video itself is unchanged but something else the plan reads from
    // the project is not; a new plan is enough for that.
    case PlayerChange::none:
    case PlayerChange::redraw:
        // A plan swapped now would be replaced by the full load still being built.
        if (fullLoadPending_)
            reloadVideo(playback_->time(), false);
        else
            playback_->refresh(Plan(*open, project_, captionFonts(), package_));
        break;
    case PlayerChange::remix: reloadVideo(playback_->time(), true); break;
    case PlayerChange::rebuild: reloadVideo(playback_->time(), false); break;
    }
}

// Drags.

void Editor::beginDrag(const std::optional<std::string>& name) {
    // Later calls of the same gesture must not move the starting point, or the step would cover
    // only the last movement.
    if (dragStart_) return;
    dragStart_ = project_;
    dragName_ = name.value_or("Drag");
}

void Editor::drag(const std::string& name, const std::function<void(Project&)>& change) {
    // The name counts only for the call that opens the drag. Nothing is saved or recorded here;
    // that follows when the drag is committed.
    beginDrag(name);
    change(project_);
    tell(Group::project);
}

void Editor::closeDrag() {
    // A delayed commit still pending would cut a later gesture in two.
    settling_.cancel();
    commitDrag(dragName_);
}

void Editor::endDrag(const std::string& name) {
    settling_.cancel();
    commitDrag(name);
}

void Editor::endDragSoon(const std::string& name) {
    // With calls at 0, 0.3 and 0.6 s the drag is recorded at 1.3 s. If it was recorded some other
    // way by then, commitDrag() finds none open and does nothing.
    settling_ = services_.clock.after(settleDelay, [this, name] { commitDrag(name); });
}

void Editor::commitDrag(const std::string& name) {
    if (!dragStart_) return;
    const Batch batch(*this);
    Project start = std::move(*dragStart_);
    // Emptied before commit(), so that the after-change routine and the receivers of its signals
    // find no drag open.
    dragStart_.reset();
    commit(name, start);
}

// Undo.

void Editor::undo() { stepAndTell(true); }

void Editor::redo() { stepAndTell(false); }

void Editor::stepAndTell(bool back) {
    const Batch batch(*this);
    // An open drag becomes the newest step first, so undoing in the middle of a gesture takes back
    // that gesture.
    closeDrag();
    const Project before = project_;
    if (const auto name = step(back)) {
        setToast((back ? QStringLiteral("Undid ") : QStringLiteral("Redid ")) + QString::fromStdString(*name));
        changed(before);
    }
}

// Moves the project without saving it or updating the player; stepAndTell() does that through
// changed(). Mutes and file places are no part of undoing, so they are noted first and put back
// afterwards. If a source was relinked from "/a/x.mov" to "/b/x.mov" since the step, the step may
// bring back the old path, and the loop sets "/b/x.mov" again. A source that only the step brings
// back keeps the path stored with it.
std::optional<std::string> Editor::step(bool back) {
    const Mutes mutes = project_.mutes();
    std::map<Uuid, std::pair<std::string, std::optional<Bytes>>> files;
    for (const Source& each : project_.sources) files.emplace(each.id, std::pair(each.path, each.bookmark));

    // Without a step to take the project is left as it was.
    const auto name = back ? history_.undo(project_) : history_.redo(project_);
    if (!name) return std::nullopt;
    project_.keep(mutes);
    for (Source& each : project_.sources)
        if (const auto kept = files.find(each.id); kept != files.end()) {
            each.path = kept->second.first;
            each.bookmark = kept->second.second;
        }
    tell(Group::history);
    tell(Group::project);
    return name;
}

void Editor::keepHistory() {
    const double now = services_.clock.now();
    if (!historyUnwrittenSince_) historyUnwrittenSince_ = now;
    // With the first unwritten change at 100 s and another at 104.5 s, the wait is the smaller of
    // 1.0 and 100 + 5 - 104.5 = 0.5, so the write comes at 105 s at the latest.
    const double wait = std::min(historyDelay, *historyUnwrittenSince_ + historyLongestWait - now);
    historyWrite_ = services_.clock.after(wait, [this] { writeHistory(); });
}

void Editor::writeHistory() {
    historyWrite_.cancel();
    // Cleared even when the write is put off below; historyWanted_ then carries the need for it,
    // and close() looks at both.
    historyUnwrittenSince_.reset();
    if (!package_ || !services_.saver) return;
    if (!historyRead_) {
        // Writing now would replace the stored steps before they are read.
        historyWanted_ = true;
        return;
    }
    services_.saver->saveHistory(history_);
}

QCoro::Task<> Editor::takeStoredHistoryWhenRead(QFuture<History> reading) {
    // The editor may be gone when the read finishes; the pointer is then null and the history is
    // dropped.
    QPointer<Editor> self(this);
    History stored = co_await reading;
    if (self) self->takeStoredHistory(std::move(stored));
}

void Editor::takeStoredHistory(History stored) {
    // The result can arrive twice, from close() and from the waiting coroutine; only the first
    // counts.
    if (historyRead_) return;
    // Set before the write at the end, which would otherwise be put off again.
    historyRead_ = true;
    // Steps made while the history was read follow the stored ones.
    if (!history_.past().empty() || !history_.future().empty())
        history_.putBefore(stored.past());
    else
        history_ = std::move(stored);
    tell(Group::history);
    // Makes up for a write asked for during the read; the flag is cleared first, so it happens
    // once.
    if (std::exchange(historyWanted_, false)) writeHistory();
}

std::string Editor::captionFonts() const { return services_.preferences.string("captionFonts").value_or(""); }

}  // namespace tarvi

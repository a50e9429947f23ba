// The editor's two players and its per-source caches: rebuilding the open video, holding clips
// and sources in the source viewer, filmstrips and loudness curves.
#include <QCoro/QCoroFuture>
#include <QPointer>
#include <cmath>

#include "app/Editor/Editor.h"
#include "app/Editor/Workers.h"
#include "platform/system/OwnFolders.h"

namespace tarvi {

void Editor::reloadVideo(double time, bool remixing, std::function<void()> then) {
    const Batch batch(*this);
    setProblem(std::nullopt);
    const std::uint64_t generation = ++reloads_;
    const Video* open = video();
    if (!open || open->cuts.empty()) {
        fullLoadPending_ = false;
        playerVideo_.reset();
        playback_->unload();
        return;
    }
    // A remix while a full load is being built would be dropped with the older build: load in full.
    if (fullLoadPending_) remixing = false;
    if (!remixing) fullLoadPending_ = true;
    rebuild(generation, time, remixing, std::move(then));
}

QCoro::Task<> Editor::rebuild(std::uint64_t generation, double time, bool remixing, std::function<void()> then) {
    QPointer<Editor> self(this);
    const Video* open = video();
    const Uuid built = open->id;
    const bool reloading = playerVideo_ == built;
    const double askedAt = playback_->time();
    CompositionRequest request{
        .video = open->heard(false, false, monitoring_.soloed, true),
        .project = project_,
        .missing = missing_,
        .fonts = captionFonts(),
        .package = package_,
    };
    std::optional<VideoComposition> composition;
    std::string failure;
    try {
        composition = co_await services_.build(std::move(request));
    } catch (const std::exception& error) {
        failure = error.what();
    }
    // The editor closed, or a newer reload was asked for: this build is stale.
    if (!self || generation != reloads_) co_return;
    fullLoadPending_ = false;
    if (!composition) {
        setProblem(QStringLiteral("This video could not be played. ") + QString::fromStdString(failure));
        co_return;
    }
    if (openVideo_ != built) co_return;
    if (!remixing || !playback_->remix(*composition)) {
        // The player went on with the video as it was while this one was built: it takes up
        // where the playhead has got to since, rather than stepping back to where it was asked.
        if (reloading) time += playback_->time() - askedAt;
        playerVideo_ = built;
        // The video open rebuilt plays on through the change, where the player is playing.
        if (reloading)
            playback_->reload(std::move(*composition), time);
        else
            playback_->load(std::move(*composition), time);
    }
    if (then) then();
}

void Editor::loadSource(const Source* file, TimeRange span, double time) {
    // A clip ending before it starts, or a source of negative length, cannot form the span.
    const bool usable = file && !missing_.contains(file->id) && std::isfinite(span.lower) &&
                        std::isfinite(span.upper) && span.lower <= span.upper;
    if (usable)
        source_->load(*file, span, time);
    else
        source_->unload();
}

std::unique_ptr<Playback> Editor::makePlayback(const char* plays) {
    return std::make_unique<Playback>(services_.makePlayer(playerName(plays)), services_.clock, services_.volume);
}

std::string Editor::playerName(const char* viewer) const {
    if (!package_) return viewer;
    return package_->stem().string() + " - " + viewer;
}

void Editor::hold(const std::optional<Uuid>& clip, std::optional<double> time) {
    const Batch batch(*this);
    setHeldClip(clip);
    setPickedClips(clip ? std::vector<Uuid>{*clip} : std::vector<Uuid>{});
    setHeldSource(std::nullopt);
    setRange(std::nullopt);
    setFocus(Viewer::source);
    const Clip* holding = held();
    const Source* file = holding ? project_.source(holding->source) : nullptr;
    if (holding)
        loadSource(file, TimeRange{holding->start, holding->end}, time.value_or(holding->start));
    else
        source_->unload();
}

void Editor::holdSource(const Uuid& source, std::optional<double> time) {
    const Batch batch(*this);
    setHeldClip(std::nullopt);
    setPickedClips({});
    setHeldSource(source);
    setRange(std::nullopt);
    setFocus(Viewer::source);
    const Source* file = project_.source(source);
    loadSource(file, TimeRange{0, file ? file->length : 0}, time.value_or(0));
}

void Editor::frame(const Uuid& source, double time) {
    const Batch batch(*this);
    const auto found = std::find_if(project_.clips.begin(), project_.clips.end(), [&](const Clip& each) {
        return each.source == source && each.start <= time && time < each.end;
    });
    if (found != project_.clips.end())
        hold(found->id, time);
    else
        holdSource(source, time);
    setFraming(true);
}

void Editor::open(const Uuid& source) {
    const Batch batch(*this);
    setInspecting(Inspecting::browser);
    std::vector<const Clip*> clips;
    for (const Clip& each : project_.clips)
        if (each.source == source) clips.push_back(&each);
    const Source* file = project_.source(source);
    if ((file && file->kind == Source::Kind::stream) || clips.size() >= 2) {
        setSidebar(SidebarPick::ofSource(source));
        return;
    }
    if (clips.empty())
        holdSource(source);
    else
        hold(clips.front()->id);
}

std::optional<Path> Editor::cacheFolder() const {
    // A cache that leads out of the package is not used: it only saves work, and none is written there.
    if (!package_ || !OwnFolders::isOwn(*package_, "cache")) return std::nullopt;
    return *package_ / "cache";
}

std::shared_ptr<Filmstrip> Editor::filmstrip(const Uuid& source) {
    if (const auto found = filmstrips_.find(source); found != filmstrips_.end()) return found->second;
    const Source* file = project_.source(source);
    if (!file || missing_.contains(source)) return nullptr;
    auto made = std::make_shared<Filmstrip>(*file, cacheFolder());
    filmstrips_.emplace(source, made);
    return made;
}

const Loudness* Editor::loudness(const Uuid& source) {
    if (const auto found = loudness_.find(source); found != loudness_.end()) return &found->second;
    const Source* file = project_.source(source);
    if (measuring_.contains(source) || missing_.contains(source) || !file) return nullptr;
    measuring_.insert(source);
    measure(source, Workers::run([file = *file, cache = cacheFolder()]() -> std::optional<Loudness> {
        try {
            return Loudness::of(file, cache);
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }));
    return nullptr;
}

QCoro::Task<> Editor::measure(Uuid source, QFuture<std::optional<Loudness>> measuring) {
    QPointer<Editor> self(this);
    std::optional<Loudness> curve = co_await measuring;
    if (!self) co_return;
    // An empty curve, so that a source that cannot be measured is not measured again.
    if (!curve) unmeasured_.insert(source);
    loudness_.insert_or_assign(source, curve.value_or(Loudness{}));
    emit loudnessChanged(source);
}

}  // namespace tarvi

#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include <QCoro/QCoroTask>
#include <QFuture>
#include <QObject>
#include <QString>

#include "app/Editor/CompositionBuilder.h"
#include "app/Editor/EditorSheet.h"
#include "app/Editor/InspectorTab.h"
#include "app/Editor/LookPlaces.h"
#include "app/Editor/Pick.h"
#include "app/Editor/Player/Playback.h"
#include "app/Editor/SidebarPick.h"
#include "app/Editor/Stretch.h"
#include "app/Editor/TimelineCache.h"
#include "app/Editor/TimelineRow.h"
#include "app/Editor/Tool.h"
#include "app/Editor/Viewer.h"
#include "app/Editor/Work.h"
#include "core/AI/SaidMemo.h"
#include "core/Editing/Monitoring.h"
#include "core/Format/Project.h"
#include "core/Format/TimeRange.h"
#include "core/History/History.h"
#include "core/Intake/Filmstrip.h"
#include "core/Intake/Loudness.h"
#include "core/Playbooks/Book.h"
#include "platform/system/Clock.h"
#include "platform/system/Files.h"

namespace tarvi {

class PackageSaver;
class Preferences;
class PreviewVolume;
struct Ask;
struct Reading;
struct Said;
class Transcriber;
class UiPort;

// What an editor is given to reach the world: each replaceable in tests.
struct EditorServices {
    Clock& clock;
    UiPort& ui;
    Preferences& preferences;
    PreviewVolume& volume;
    // Makes the platform player under each preview player; its sound is named as given, for what
    // it plays (the window's project and viewer), as a desktop's volume mixer shows it.
    std::function<std::shared_ptr<MediaPlayer>(const std::string& plays)> makePlayer;
    CompositionBuilder build = buildOnWorker;
    // Writes the undo history into the package; none: the history is never written.
    PackageSaver* saver = nullptr;
};

// The controller of one project window: the live project, its undo history, the window's
// selection and view state, the two preview players, the queue of long jobs and the per-source
// caches. Every change of the project passes through commit(), apply() or a drag, and ends in one
// after-change routine that saves, schedules the history write, prunes picks and updates the
// player.
//
// Each observable group of fields has one signal, sent only when a value differs from the old
// one, and once per operation: when a method ends, not at each field it sets. Main thread only;
// the composition builds, history reading and loudness measuring run on workers and come back
// here.
class Editor : public QObject {
    Q_OBJECT

public:
    using Save = std::function<void(const Project&)>;
    // The source frame the video viewer shows while a cut's edge is trimmed or its footage slipped.
    struct Edge {
        Uuid source;
        double time = 0;
        bool operator==(const Edge&) const = default;
    };

    // The history is read from the package on a worker; until it is in, steps made are kept and
    // later laid over it, and nothing is written. The video player starts loading the first video.
    Editor(Project project, std::set<Uuid> missing, std::optional<Path> package, Save save, EditorServices services,
           QObject* parent = nullptr);
    ~Editor() override;

    // The document closing: the undo history written at once (after it has been read), the
    // writes finished, both players paused.
    void close();
    // Finishes once the package's writer has written every project saved so far (or failed to);
    // finished already without a package writer or with nothing waiting.
    QFuture<void> saved();
    // How many times a changed project has been handed to the save so far: a call that moves it
    // changed the project, and its answer waits for saved().
    std::uint64_t savesAsked() const { return savesAsked_; }

    // State.
    const Project& project() const { return project_; }
    // For a change made in place before commit(), or by an open drag's gesture.
    Project& project() { return project_; }
    const std::set<Uuid>& missing() const { return missing_; }
    void setMissing(std::set<Uuid> missing);
    const History& history() const { return history_; }
    const std::optional<Path>& package() const { return package_; }
    // The window the editor reaches the person through.
    UiPort& ui() const { return services_.ui; }
    // The window's clock, for views that time what they show.
    Clock& clock() const { return services_.clock; }
    // The preview level and mute every window shares.
    PreviewVolume& volume() const { return services_.volume; }
    Playback& playback() { return *playback_; }
    Playback& source() { return *source_; }
    Work& work() { return *work_; }

    const SidebarPick& sidebar() const { return sidebar_; }
    void setSidebar(SidebarPick sidebar);
    const std::optional<Uuid>& heldClip() const { return heldClip_; }
    void setHeldClip(std::optional<Uuid> clip);
    const std::optional<Uuid>& heldSource() const { return heldSource_; }
    void setHeldSource(std::optional<Uuid> source);
    const std::vector<Uuid>& pickedClips() const { return pickedClips_; }
    void setPickedClips(std::vector<Uuid> clips);
    const std::optional<TimeRange>& range() const { return range_; }
    void setRange(std::optional<TimeRange> range);
    const std::optional<Pick>& picked() const { return picked_; }
    // A pick also turns the inspector to the timeline.
    void setPicked(std::optional<Pick> pick);
    const std::vector<Pick>& morePicked() const { return morePicked_; }
    void setMorePicked(std::vector<Pick> picks);
    Inspecting inspecting() const { return inspecting_; }
    void setInspecting(Inspecting inspecting);
    const std::optional<Uuid>& openVideo() const { return openVideo_; }
    void setOpenVideo(std::optional<Uuid> video);
    Tool tool() const { return tool_; }
    void setTool(Tool tool);
    bool framing() const { return framing_; }
    void setFraming(bool framing);
    bool skimming() const { return skimming_; }
    // Remembered in the user defaults; turning it off ends a skim where it began.
    void setSkimming(bool skimming);
    bool snapping() const { return snapping_; }
    void setSnapping(bool snapping);
    bool headers() const { return headers_; }
    void setHeaders(bool headers);
    double zoom() const { return zoom_; }
    void setZoom(double zoom);
    const Monitoring& monitoring() const { return monitoring_; }
    // A different solo state rebuilds the video player's sound.
    void setMonitoring(Monitoring monitoring);
    Viewer focus() const { return focus_; }
    void setFocus(Viewer focus);
    InspectorTab inspectorTab() const { return inspectorTab_; }
    void setInspectorTab(InspectorTab tab);
    const QString& asking() const { return asking_; }
    void setAsking(QString asking);
    const std::optional<QString>& toast() const { return toast_; }
    void setToast(std::optional<QString> toast);
    const std::optional<Edge>& edge() const { return edge_; }
    void setEdge(std::optional<Edge> edge);
    const std::optional<QString>& problem() const { return problem_; }
    void setProblem(std::optional<QString> problem);

    // The caption-font setting ("captionFonts"), empty when unset, as the renderers take it.
    std::string captionFonts() const;

    // Set by the window controller.
    std::function<void(EditorSheet)> present;
    std::function<void(double)> resizeTimeline;

    // Browser lists and selection (EditorBrowser.cpp). `order` is the browser's clip ids, top to
    // bottom.

    // The clips the browser lists for the sidebar's choice.
    std::vector<Clip> browsed() const;
    // A clip card clicked, with the modifier keys held now.
    void click(const Uuid& clip, const std::vector<Uuid>& order);
    // The clip list's selection changed.
    void pick(const std::set<Uuid>& ids, const std::vector<Uuid>& order);
    // The clips a rating or similar command acts on: the picked ones, else the held one.
    std::vector<Uuid> clipsActedOn() const;

    // Timeline snapping (EditorSnapping.cpp). `scale` is timeline points per second.

    // A video time pulled onto the nearest edit point, caption edge or the playhead, leaving out
    // the dragged item's own (`except`) and the cues of the dragged caption's line.
    double snapped(double time, double scale, const std::optional<Uuid>& except = std::nullopt,
                   const std::optional<Uuid>& caption = std::nullopt);
    // A source time pulled onto the nearest edge of the source's transcript lines.
    double snappedEdge(double time, const Uuid& source, double scale) const;

    // Offered cuts and placing (EditorPlacing.cpp).

    // The one cut the held clip or source offers over the mark range (or its own span).
    std::optional<Cut> offered() const;
    // The picked clips' cuts when several are picked and nothing is marked, else the offered cut.
    std::vector<Cut> offeredCuts() const;
    void addToEnd();
    void insertAtPlayhead();
    // Dropped cuts placed at a cut index of the open video (the end when absent).
    void drop(std::vector<Cut> cuts, std::optional<std::ptrdiff_t> index);
    // A new video holding the offered cuts: two steps.
    void newVideoFromSelection();
    // Adds an empty video and opens it.
    void newVideo(Video::Aspect aspect, const std::string& title);
    // The aspect of the last video made or changed, remembered in the user defaults.
    Video::Aspect lastAspect() const;
    void setLastAspect(Video::Aspect aspect);
    // A cut drawn by the playbook, at a cut index or else at the playhead, once the playbook is
    // kept (keepPlaybook); left out when another video was opened meanwhile.
    QCoro::Task<> addGenerator(Book book, std::optional<std::ptrdiff_t> index = std::nullopt);
    void changeGenerator(const Uuid& cut, const std::string& name, const std::function<void(Generator&)>& change);
    // Live, inside a drag: the player's plan is swapped.
    void dragGenerator(const Uuid& cut, const std::function<void(Generator&)>& change);

    // Cut editing (EditorCuts.cpp), on the open video.
    void splitAtPlayhead();
    void blade(double time);
    void toggleMuteCuts(const std::vector<Uuid>& cuts);
    void removeCut();
    void takeOutQuiet(const Uuid& cut);
    // Live, inside a drag: one edge of the cut to a source time.
    void trim(const Uuid& cut, bool startEdge, double to);
    // Live, inside a drag: the cut's footage to start at a source time.
    void slip(const Uuid& cut, double toStart);
    // Records the trim or slip as one step and replays the stretch around the edit.
    void endTrim(const Uuid& cut, bool startEdge, const std::string& name);
    void move(const Uuid& cut, std::ptrdiff_t to);

    // Videos (EditorVideos.cpp).
    void rename(const Uuid& video, const std::string& title);
    void setAspect(Video::Aspect aspect);
    void duplicate(const Uuid& video);
    void deleteVideo(const Uuid& video);

    // Clips and transcript lines (EditorClips.cpp).
    void rate(const std::vector<Uuid>& clips, std::optional<std::int64_t> rating);
    void renameClip(const Uuid& clip, const std::string& name);
    // Asks for the clip's own name; the answer renames it.
    QCoro::Task<> askToRename(Uuid clip);
    void correct(const Uuid& line, const Uuid& source, const std::string& text);
    // Marks the span the lines cover and shows its start in the source viewer.
    void pick(const std::vector<Line>& lines);

    // The source viewer's marks, the playhead and the selection (EditorTransport.cpp).
    void markStart();
    void markEnd();
    void markClip();
    void jumpToEdit(bool next);
    // Clears the mark range and the timeline picks and takes the select tool.
    void clear();
    void copyID(const QString& text);
    // Puts the kit's request for an outside assistant about the picked things (and what the
    // person asks, when given) on the clipboard.
    void copyPrompt(KitId kit, const std::string& picked, const std::optional<std::string>& asking = std::nullopt);
    // The player the transport keys drive.
    Playback& transport();

    // Timeline picks (EditorPicks.cpp).

    // The other picks, then the last one.
    std::vector<Pick> timelinePicks() const;
    void setPicks(std::vector<Pick> picks);
    bool isPicked(const Pick& pick) const;
    // A timeline item clicked, with the modifier keys held now.
    void clickOnTimeline(const Pick& pick);
    // The items of the rows in the open video that a box from `from` to `to` (video time) takes.
    std::vector<Pick> picks(double from, double to, const std::set<TimelineRow>& rows);
    // Removes (captions: hides) every picked item as one step.
    void removeAllPicked();
    // Removes the timeline pick under its own kind's step; several go to removeAllPicked().
    void removePicked();
    // The picks told in plain words, for the Ask tab or an AI app.
    QString picksInWords() const;

    void askAboutPicks();
    void copyPicks();

    // Derived values.
    const Video* video() const;
    const Clip* held() const;
    const Clip* clip(const std::optional<Uuid>& id) const;
    // The clip's title, falling back to its file name (or "Missing") and the clock time of its start.
    std::string title(const Clip& clip) const;
    std::optional<Uuid> pickedCut() const;
    // The step name of the open drag.
    std::optional<std::string> unfinished() const;
    // Whether the timeline pick names something of the open video.
    bool exists(const Pick& pick) const;

    // Edits.

    // Records the change from `before` to the project as one step named `name`, then runs the
    // after-change routine; nothing when the project equals `before`. Inside an edit group only
    // the routine runs.
    void commit(const std::string& name, const Project& before);
    // closeDrag(), then `change` on the project in place, committed under `name`.
    void edit(const std::string& name, const std::function<void(Project&)>& change);
    // edit() for a change whose step is long to code (a large new record): the change is made on a
    // copy of the project and its step coded on a worker; then, in one turn of the main loop, the
    // open drag is closed and the change is made and committed on the live project with that step.
    // When the parts the step changes were changed meanwhile, it is all done again on the newer
    // project. `change` must read no part of the project other than those it changes.
    QCoro::Task<> editCodedAway(std::string name, std::function<void(Project&)> change);
    // A change not to be undone: also made on the open drag's and group's starting points.
    void apply(const std::function<void(Project&)>& change);
    // Several commits recorded as one step named `name` (nested groups join the outer one).
    void group(const std::string& name, const std::function<void()>& changes);
    // The after-change routine.
    void changed(const std::optional<Project>& before);

    // Opens a drag (only the first call of a gesture counts; "Drag" without a name).
    void beginDrag(const std::optional<std::string>& name = std::nullopt);
    // One step of a live gesture: opens the drag, changes the project and tells the views.
    void drag(const std::string& name, const std::function<void(Project&)>& change);
    // Records the open drag as one step; also cancels a pending endDragSoon().
    void closeDrag();
    // Records the open drag as one step under `name`, as a gesture that opened it ends.
    void endDrag(const std::string& name);
    // Records the open drag 0.7 s after the last call.
    void endDragSoon(const std::string& name);

    void undo();
    void redo();
    // Applies one history step back or forward, keeping lane mutes and relinked source files;
    // its name, or nothing when there is none.
    std::optional<std::string> step(bool back);
    // Schedules the undo-history write 1.0 s from now, but no later than 5 s after the first
    // change not written yet.
    void keepHistory();
    // Writes the undo history now (on the package's writer).
    void writeHistory();

    // Players and caches.

    // Rebuilds the open video for the video player and loads it at `time` (only its sound when
    // remixing and the player can take it); `then` runs after the load. Only the latest call loads.
    void reloadVideo(double time, bool remixing, std::function<void()> then = {});
    // A further preview player on the window's services, for a view's own use; `plays` names it
    // (see playerName()).
    std::unique_ptr<Playback> makePlayback(const char* plays);
    // What a player of this window that plays for `viewer` is named: the project's name, and the
    // viewer's.
    std::string playerName(const char* viewer) const;
    // Holds a clip (or nothing) in the source viewer at `time`, its start when absent.
    void hold(const std::optional<Uuid>& clip, std::optional<double> time = std::nullopt);
    // Holds a whole source in the source viewer.
    void holdSource(const Uuid& source, std::optional<double> time = std::nullopt);
    // Shows a source frame for setting its framing boxes.
    void frame(const Uuid& source, double time);
    // A source chosen in the browser.
    void open(const Uuid& source);
    // The still cache of a source; none for a missing or unknown source.
    std::shared_ptr<Filmstrip> filmstrip(const Uuid& source);
    // The loudness curve of a source when measured; the first request starts measuring it. A
    // source whose file could not be measured has an empty curve and is among unmeasured().
    const Loudness* loudness(const Uuid& source);
    const std::set<Uuid>& unmeasured() const { return unmeasured_; }
    // The project's tagged transcript, built again only once what is said or the clips that tag it
    // have changed: what the assistant's tool calls read. It goes with the editor; main thread only.
    SaidMemo& said() { return said_; }

    // Look commands, on the open video; a command that cannot act changes nothing. A change that
    // would leave a number that is not finite in the look, a framing or a style is dropped whole.

    // One step: `body` changes the open video's look (Look() when it has none), given the video
    // as it was. An open drag is recorded first, as its own step.
    void changeLook(const std::string& name, const std::function<void(Look&, const Video&)>& body);
    // A live change inside a drag ("Drag" unless one is open): the player's plan is swapped,
    // nothing is saved or recorded until the drag is closed.
    void dragLook(const std::function<void(Look&)>& body);
    void setCaptionsOn(bool on);
    // The source and source time under the video player's playhead.
    std::optional<LookPlaces::SourcePlace> playheadOnSource() const;
    // The package's copy of a media file in "media/<folder>" (its absolute path without a
    // package), copied on a worker while the window draws on; nothing, after telling the user
    // why, when it cannot be kept now, and nothing either when the editor went meanwhile.
    QCoro::Task<std::optional<std::string>> keepMedia(Path file, std::string folder);
    // Copies a playbook and its assets into the package, when there is one, on a worker (they may
    // hold a long movie); false, after telling the user why, when it cannot, or when the editor
    // went meanwhile.
    QCoro::Task<bool> keepPlaybook(Book book);

    // Shots (EditorShots.cpp).
    void changeShot(const Uuid& id, const std::string& name, const std::function<void(Shot&)>& body);
    // Live: moves the shot to the source place of a video time.
    void moveShot(const Uuid& id, double time);
    void removeShot(const Uuid& id);
    // Sets the layout of the shot at the playhead's moment, or adds one there; with a layout
    // playbook, the shot is drawn by it.
    void cutTo(Shot::Layout layout, const std::optional<Book>& playbook = std::nullopt);
    // A shot at the playhead zooming in by the punch-in zoom, or back out.
    void punch();

    // Overlays (EditorOverlays.cpp).
    void changeOverlay(const Uuid& id, const std::string& name, const std::function<void(Overlay&)>& body);
    // Live: a new start (video time) and length, each when given; lengths are at least 0.2 s.
    void dragOverlay(const Uuid& id, std::optional<double> start, std::optional<double> length);
    void removeOverlay(const Uuid& id);
    // Lays a playbook over the video at a video time (the playhead when absent), once kept
    // (keepPlaybook); a layout playbook becomes a shot instead.
    QCoro::Task<> addOverlay(Book book, std::optional<double> time = std::nullopt);
    // Lays a picture or movie over the video at the playhead, through the stock picture playbook,
    // once kept (keepMedia); left out when another video was opened meanwhile.
    QCoro::Task<> addMedia(Path file);
    // Moves an overlay to the library's current version of its playbook, once that is kept.
    QCoro::Task<> updateOverlay(Uuid id);

    // Sounds, music and the mix (EditorSounds.cpp). Sound commands search the sounds, then the music.
    void changeSound(const Uuid& id, const std::string& name, const std::function<void(SoundCue&)>& body);
    void dragSound(const Uuid& id, std::optional<double> start, std::optional<double> length);
    void removeSound(const Uuid& id);
    // Adds a sound effect or a song (`music`) at a video time (the playhead when absent), once
    // kept (keepMedia); left out when another video was opened meanwhile. `folder` is the library
    // folder the file was listed in.
    QCoro::Task<> addSound(Path file, std::string folder, bool music, std::optional<double> time = std::nullopt);
    // Mutes the cues, or unmutes them when every one is muted.
    void toggleMuteSounds(const std::vector<Uuid>& ids);
    // A change of the look's mutes, saved but not a step.
    void mute(const std::function<void(Look&)>& edit);
    void toggleMute(Monitoring::Lane lane);
    void setMix(const std::function<void(Mix&)>& edit);

    // Caption lines and framing (EditorCaptions.cpp).
    void changeCaption(const Uuid& line, const std::string& name, const std::function<void(CaptionLine&)>& change);
    void breakCaption(const Uuid& line, const std::vector<std::string>& texts);
    void resetCaptionTiming(const Uuid& line);
    // Live: the line's own times, in seconds of its source.
    void retimeCaption(const Uuid& line, double start, double end);
    // Live: where the line's pieces meet, as shares of its span.
    void retimePieces(const Uuid& line, const std::vector<std::string>& texts, const std::vector<double>& meets);
    // Live: a source's framing boxes.
    void dragFraming(const Uuid& source, const std::function<void(Framing&)>& change);

    // Caption styles (EditorCaptionStyles.cpp); `project` chooses the project default over the
    // open video's own style.
    void setCaptionStyle(bool project, const std::function<void(CaptionStyle&)>& change);
    // Live, committed 0.7 s after the last call.
    void settleCaptionStyle(bool project, const std::function<void(CaptionStyle&)>& change);
    // Makes the target a bare reference to a preset, or clears it.
    void pickCaptionPreset(const std::optional<CaptionStyle>& style, bool project);
    // Saves the style under a name into the style library and the project and makes the open
    // video use it.
    void savePreset(const CaptionStyle& style, const std::string& name);

    // Footage (EditorFootage.cpp). The lengths are read on a worker; each add is one step made
    // when they are in, so edits made meanwhile stay out of it. The task ends when the footage
    // is in (callers need not wait for it).
    QCoro::Task<> addFiles(std::vector<Path> paths, bool transcribe, bool describe);
    // `note` empty: none.
    QCoro::Task<> addStream(Path video, std::optional<Path> markers, std::string note, bool transcribe,
                            bool describe);
    // Re-tests every source's file on a worker, relinks what moved and updates missing().
    QCoro::Task<> findSources();
    // Relinks missing sources to the movie files of a folder (by file name) or to one file.
    QCoro::Task<> findMissing(Path place);

    // Transcription (EditorTranscription.cpp).
    std::vector<Stretch> stretches(const std::vector<Uuid>& sources) const;
    // What the source viewer holds: the held clip, else the whole held source.
    std::optional<Stretch> heldStretch() const;
    QCoro::Task<> transcribeHeld(bool paid);
    QCoro::Task<> transcribe(std::vector<Uuid> clips, bool paid);
    // Starts the transcription job unless another job runs; `then` runs once after its last stretch.
    QCoro::Task<> transcribeQueue(std::vector<Stretch> stretches, bool paid, std::function<void()> then = {});
    // Nothing: the application's default language.
    void setLanguage(const std::optional<std::string>& code);

    // Describing clips (EditorDescribing.cpp). Asking: the price is stated and confirmed first
    // and clips with nothing said are refused; without asking the job is queued at once.
    QCoro::Task<> describeClips(std::vector<Uuid> clips, bool asking);
    // The source's clips without a description, by start.
    std::vector<Uuid> undescribed(const Uuid& source) const;
    // Clips cut into the batches of one request each: at most 20 clips and 2000 s of them, a
    // longer clip alone.
    static std::vector<std::vector<Clip>> batches(const std::vector<Clip>& clips);

    // Ideas (EditorIdeas.cpp). The clips a kit may read: those of the source the sidebar shows,
    // else all.
    std::vector<Clip> ideaScope() const;
    // The clips handed to a kit: two or more picked in the browser, in picked order; else none.
    std::vector<Clip> ideaGiven() const;
    // A new video from the idea, which leaves the ideas; opened in the timeline.
    void makeVideo(const Idea& idea, Video::Aspect aspect);
    void throwAway(const Idea& idea);
    // Conversations with a model over the scope's transcripts: each states its price first, runs
    // as one queued job and applies its answer as one step. The tasks end once the job is queued.
    QCoro::Task<> findIdeas(QString instruction, Video::Aspect aspect);
    QCoro::Task<> cutToInstruction(QString instruction, Video::Aspect aspect);
    // Revises the open video's cuts.
    QCoro::Task<> reviseCuts(QString instruction);

    // One-request runs on the open video (EditorLookAndSound.cpp), each one step when applied.
    QCoro::Task<> lookByAI();
    QCoro::Task<> soundByAI();

    // Marks in the source viewer (EditorMarks.cpp).
    void dropClipMark();
    void dropBookmark();
    void removeBookmark(const Uuid& id);
    void addNote(const std::string& text);

signals:
    void projectChanged();
    void missingChanged();
    void historyChanged();
    void sidebarChanged();
    void heldChanged();
    void pickedClipsChanged();
    void rangeChanged();
    void picksChanged();
    void inspectorChanged();
    void openVideoChanged();
    void toolChanged();
    void switchesChanged();
    void zoomChanged();
    void monitoringChanged();
    void focusChanged();
    void askingChanged();
    void toastChanged();
    void edgeChanged();
    void problemChanged();
    void loudnessChanged(const Uuid& source);

private:
    // The signal groups, in the order their signals are sent.
    enum class Group : unsigned {
        project, missing, history, sidebar, held, pickedClips, range, picks, inspector, openVideo,
        tool, switches, zoom, monitoring, focus, asking, toast, edge, problem, count
    };
    // Holds the signals of an operation back until its outermost call ends.
    class Batch {
    public:
        explicit Batch(Editor& editor);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        Editor& editor_;
    };

    void tell(Group group);
    void sendTold();
    template <class T>
    void store(T& field, T value, Group group);

    void updatePlayer(const Video* old, const Project* before);
    // commit() with the step's changes already coded from `before` to the project; nothing coded
    // codes them here.
    void commit(const std::string& name, const Project& before, std::optional<Parts::Changes> coded);
    // Places cuts as one step (with a video made on the way); `place` puts the first one.
    void put(const std::vector<Cut>& cuts, const std::optional<std::string>& name,
             const std::function<Uuid(Video&, Cut)>& place);
    void putInto(const std::vector<Cut>& cuts, const std::string& name, const std::function<Uuid(Video&, Cut)>& place);
    // The open video in the live project, for a change in place; null when none is open.
    Video* openVideoInProject();
    // closeDrag(), then `change` on the open video in place, committed under `name`; nothing
    // when no video is open.
    void editVideo(const std::string& name, const std::function<void(Video&)>& change);
    // Sets or clears one end of the mark range from the source viewer's time.
    void mark(bool start);
    // The cuts to place; none, after telling the user to pick a clip first.
    std::vector<Cut> offeredOrRefused();
    // One move of a live trim or slip: `rule` changes the open video given the cut's source
    // length (unbounded for a source the project lacks). The cut after it; null when the open
    // video has no such cut.
    const Cut* dragCut(const Uuid& cut, const std::function<void(Video&, double)>& rule);
    // Records the open drag under the name.
    void commitDrag(const std::string& name);
    // Undo (back) or redo, with its toast.
    void stepAndTell(bool back);
    QCoro::Task<> rebuild(std::uint64_t generation, double time, bool remixing, std::function<void()> then);
    // Nothing: the file could not be measured.
    QCoro::Task<> measure(Uuid source, QFuture<std::optional<Loudness>> measuring);
    QCoro::Task<> takeStoredHistoryWhenRead(QFuture<History> reading);
    void takeStoredHistory(History stored);
    // The package's "cache" folder, when it is the package's own (OwnFolders); nothing otherwise.
    std::optional<Path> cacheFolder() const;
    // The toast with the alert sound: why a command did nothing.
    void refuse(const QString& message);
    // The refusal of a command that needs the open video's cuts.
    void refuseWithoutCuts();
    // The open video's look after `body`, or nothing without an open video or when the result
    // cannot be saved.
    std::optional<Look> changedLook(const std::function<void(Look&, const Video&)>& body) const;
    void setOpenLook(Look look);
    // Swaps the video player's plan for one drawn from the live project.
    void refreshPlan();
    // Where an item added at video time `at` goes on the open video's sources; nothing for a
    // time that is not finite, or, after saying so, on a video without cuts.
    std::optional<LookPlaces::SourcePlace> placeToAdd(const Video& open, double at);
    // Adds the overlay to the open video's look as one step and picks it.
    void placeOverlay(const std::string& name, Overlay overlay);
    // Changes the project default or the open video's own style in place; false, changing
    // nothing, when there is no such target or the result cannot be saved.
    bool changeStyleTarget(bool project, const std::function<void(CaptionStyle&)>& change);
    // The source loaded in the source viewer; nothing, after telling the person, when none is.
    std::optional<Uuid> sourceToMark();
    // The clips among the ids that have something said, by source order then start.
    std::vector<Clip> describable(const std::vector<Uuid>& ids, const Said& said) const;
    void queueDescribing(std::vector<Uuid> clips, std::string key, std::string model);
    QCoro::Task<> describe(std::vector<Uuid> ids, std::string key, std::string model, Work::Relabel relabel,
                           std::stop_token stop);
    // The transcription job's body, given its engine.
    QCoro::Task<> transcribeStretches(std::vector<Stretch> stretches, std::shared_ptr<const Transcriber> engine,
                                      std::function<void()> then, Work::Relabel relabel, std::stop_token stop);
    // Puts the new lines of a stretch in place, in the live project and in every stored undo
    // step that holds the source's transcript.
    void placeLines(const Uuid& source, TimeRange range, const std::vector<Line>& lines);
    // What follows a step that added footage: the files tested, the sidebar turned, the new
    // sources queued for transcription and, after it, describing.
    QCoro::Task<> followFootage(std::vector<Uuid> added, SidebarPick show, bool transcribe, bool describe);
    void saveAndUse(const CaptionStyle& style, const std::string& name);
    // The AI kit drivers (EditorConversation.cpp, EditorOnce.cpp): the key checked, the price
    // confirmed under `question`, one job queued under `title`. A conversation's finish gets the
    // final answer object, the conversation as it ended and the model id; a one-request run's
    // finish gets the reply's object (empty when it holds none) and the model id, and throws to
    // report a reply it cannot apply. Neither finish runs after Stop.
    using ConversationFinish = std::function<void(const nlohmann::json&, const Reading&, const std::string&)>;
    using OnceFinish = std::function<QCoro::Task<>(nlohmann::json, std::string, std::stop_token)>;
    QCoro::Task<> converse(Reading reading, std::string title, QString question, ConversationFinish finish);
    QCoro::Task<> conversation(Reading reading, std::string title, ConversationFinish finish, std::string key,
                               std::string model, Work::Relabel relabel, std::stop_token stop);
    QCoro::Task<> once(Ask ask, std::string title, QString question, OnceFinish finish);
    QCoro::Task<> request(Ask ask, std::string title, OnceFinish finish, std::string key, std::string model,
                          Work::Relabel relabel, std::stop_token stop);
    void loadSource(const Source* file, TimeRange span, double time);

    EditorServices services_;
    Project project_;
    std::set<Uuid> missing_;
    History history_;
    std::optional<Path> package_;
    Save save_;
    std::uint64_t savesAsked_ = 0;
    Clock::Timer historyWrite_;
    // When the first change the stored history lacks was made, on the clock.
    std::optional<double> historyUnwrittenSince_;

    SidebarPick sidebar_ = SidebarPick::of(SidebarPick::Kind::videos);
    std::optional<Uuid> heldClip_;
    std::optional<Uuid> heldSource_;
    std::vector<Uuid> pickedClips_;
    std::optional<TimeRange> range_;
    std::optional<Pick> picked_;
    std::vector<Pick> morePicked_;
    Inspecting inspecting_ = Inspecting::timeline;
    std::optional<Uuid> openVideo_;
    Tool tool_ = Tool::select;
    bool framing_ = false;
    bool skimming_ = true;
    bool snapping_ = true;
    double zoom_ = 1.0;
    Monitoring monitoring_;
    bool headers_ = true;
    Viewer focus_ = Viewer::video;
    InspectorTab inspectorTab_ = InspectorTab::inspector;
    QString asking_;
    std::optional<QString> toast_;
    std::optional<Edge> edge_;
    std::optional<QString> problem_;

    std::unique_ptr<Playback> playback_;
    Work* work_;  // a child of the editor
    std::unique_ptr<Playback> source_;
    std::map<Uuid, std::shared_ptr<Filmstrip>> filmstrips_;
    std::map<Uuid, Loudness> loudness_;
    std::set<Uuid> measuring_;
    std::set<Uuid> unmeasured_;
    TimelineCache timeline_;
    SaidMemo said_;

    std::optional<Project> dragStart_;
    std::string dragName_ = "Drag";
    std::optional<Project> groupStart_;
    Clock::Timer settling_;

    // Every reload takes the next number; a build that finishes under an older one is dropped.
    std::uint64_t reloads_ = 0;
    // A full load is being built: a remix or redraw meanwhile must load in full too.
    bool fullLoadPending_ = false;
    // The video the video player was loaded with last; none once it was emptied.
    std::optional<Uuid> playerVideo_;

    // The stored history is read once, on a worker; no write happens before it is in.
    QFuture<History> storedHistory_;
    bool historyRead_ = false;
    bool historyWanted_ = false;

    unsigned told_ = 0;
    int batchDepth_ = 0;
};

}  // namespace tarvi

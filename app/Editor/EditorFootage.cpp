// Footage brought into the open project, and the project's record of where its footage lies.
// Folder walks, length reading, marker files (read, and their clips made) and file tests run on
// workers, as does coding the undo step of a stream with its whole marker text; the project is
// changed on the main thread, in the state it has when their results arrive.

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <utility>

#include <QCoro/QCoroFuture>
#include <QPointer>

#include "app/Editor/Editor.h"
#include "app/Editor/UiPort.h"
#include "app/Editor/Workers.h"
#include "core/Intake/Intake.h"
#include "core/Intake/Markers.h"
#include "core/Intake/ProjectIntake.h"
#include "core/Media/SourceFinder.h"
#include "platform/system/FileBookmark.h"

namespace tarvi {

namespace {

// A plain file not longer than this gets one clip over its whole length.
constexpr double wholeUpTo = 600;
// Clips around each stream marker.
constexpr ClipReach markerReach{.before = 150, .after = 60};

std::vector<Path> filesOf(const std::vector<Intake::Measured>& measured) {
    std::vector<Path> files;
    files.reserve(measured.size());
    for (const auto& each : measured) files.push_back(each.url);
    return files;
}

// A new place for a missing source, found on a worker.
struct Relink {
    std::string path;
    std::optional<Bytes> bookmark;
};

// The new places of the missing sources (id and file name, in project order): by file name among
// the movie files of a folder, or the one chosen file for the first of them.
std::map<Uuid, Relink> relinks(const Path& place, const std::vector<std::pair<Uuid, std::string>>& missing) {
    std::error_code error;
    const bool folder = std::filesystem::is_directory(place, error);
    const std::vector<Path> candidates = folder ? Intake::videos({place}) : std::vector<Path>{place};
    std::map<Uuid, Relink> found;
    for (const auto& [id, name] : missing) {
        const Path* match = nullptr;
        if (folder) {
            for (const Path& candidate : candidates)
                if (Files::lastComponent(candidate) == name) {
                    match = &candidate;
                    break;
                }
        } else if (found.empty()) {
            match = &candidates.front();
        }
        if (match) found.emplace(id, Relink{match->string(), FileBookmark::make(*match)});
    }
    return found;
}

// A stream recording as read on a worker: what adding it makes, or why it was refused (empty
// when it could not be read at all).
struct StreamReading {
    std::shared_ptr<const ProjectIntake::StreamAddition> addition;
    std::vector<std::string> refused;
};

// The sources as their files were found, and the ids of those not found.
struct Found {
    std::vector<Source> sources;
    std::set<Uuid> missing;
};

}  // namespace

QCoro::Task<> Editor::addFiles(std::vector<Path> paths, bool transcribe, bool describe) {
    QPointer<Editor> self(this);
    // The future is held by name: GCC destroys a temporary awaited in a coroutine twice.
    auto walking = Workers::run([paths] { return Intake::videos(paths); });
    const std::vector<Path> videos = co_await walking;
    if (!self) co_return;
    if (videos.empty()) {
        refuse(QStringLiteral("No video files there"));
        co_return;
    }
    auto measuring = Workers::run([videos] {
        std::vector<std::string> refused;
        std::vector<Intake::Measured> measured = Intake::lengths(videos, &refused);
        return std::pair(std::move(measured), std::move(refused));
    });
    const auto [measured, refused] = co_await measuring;
    if (!self) co_return;
    if (!refused.empty()) {
        std::string said;
        for (const std::string& each : refused) said += (said.empty() ? "" : " ") + each;
        refuse(QString::fromStdString(said));
    }
    if (measured.empty()) {
        if (refused.empty()) refuse(QStringLiteral("Those files could not be read"));
        co_return;
    }
    const std::string group = Intake::groupName(filesOf(measured));
    std::vector<Uuid> added;
    edit("Add Footage", [&](Project& project) {
        added = ProjectIntake::add(project, measured, group, Source::Kind::file, wholeUpTo);
    });
    co_await followFootage(added, SidebarPick::of(SidebarPick::Kind::sources), transcribe, describe);
}

QCoro::Task<> Editor::addStream(Path video, std::optional<Path> markers, std::string note, bool transcribe,
                                bool describe) {
    QPointer<Editor> self(this);
    // The marker file is read, and its clips made, only for a recording that could be measured.
    // The addition comes back behind a pointer, as the future would copy a value.
    auto reading = Workers::run([video, markers, note] {
        StreamReading read;
        const auto measured = Intake::lengths({video}, &read.refused);
        if (!measured.empty()) {
            const auto markersName = markers ? std::optional(Files::lastComponent(*markers)) : std::nullopt;
            read.addition = std::make_shared<const ProjectIntake::StreamAddition>(ProjectIntake::streamAddition(
                video, measured.front().length, markersName, markers ? Markers::read(*markers) : std::nullopt,
                note.empty() ? std::nullopt : std::optional(note), markerReach));
        }
        return read;
    });
    const StreamReading read = co_await reading;
    const std::shared_ptr<const ProjectIntake::StreamAddition>& addition = read.addition;
    if (self && !addition)
        refuse(QString::fromStdString(read.refused.empty() ? Files::lastComponent(video) + " could not be read"
                                                           : read.refused.front()));
    if (self && addition) {
        const Uuid added = addition->source.id;
        // Held by name: GCC destroys a temporary of an awaited call twice.
        std::string name = "Add Stream";
        std::function<void(Project&)> add = [addition](Project& project) { ProjectIntake::add(project, *addition); };
        co_await editCodedAway(std::move(name), std::move(add));
        if (self) {
            std::vector<Uuid> addedOnes{added};
            co_await followFootage(std::move(addedOnes), SidebarPick::ofSource(added), transcribe, describe);
        }
    }
}

QCoro::Task<> Editor::followFootage(std::vector<Uuid> added, SidebarPick show, bool transcribe, bool describe) {
    QPointer<Editor> self(this);
    co_await findSources();
    if (!self) co_return;
    if (!added.empty()) setSidebar(std::move(show));
    if (!transcribe) co_return;
    co_await transcribeQueue(stretches(added), false);
    if (!self || !describe) co_return;
    // Queued behind the transcription, so it reads the new lines.
    std::vector<Uuid> clips;
    for (const Clip& each : project_.clips)
        if (std::ranges::find(added, each.source) != added.end()) clips.push_back(each.id);
    co_await describeClips(std::move(clips), false);
}

QCoro::Task<> Editor::findSources() {
    QPointer<Editor> self(this);
    std::vector<Source> seen = project_.sources;
    auto testing = Workers::run([seen] {
        Project tested;
        tested.sources = seen;
        std::set<Uuid> missing = SourceFinder::find(tested);
        return Found{std::move(tested.sources), std::move(missing)};
    });
    const Found found = co_await testing;
    if (!self) co_return;

    const Batch batch(*this);
    // Only what the test found is put back, and only on sources nobody relinked meanwhile.
    std::map<Uuid, std::pair<const Source*, const Source*>> results;
    for (std::size_t i = 0; i < seen.size(); ++i) results.emplace(seen[i].id, std::pair(&seen[i], &found.sources[i]));
    apply([&results](Project& project) {
        for (Source& live : project.sources) {
            const auto result = results.find(live.id);
            if (result == results.end()) continue;
            const auto& [before, after] = result->second;
            if (live.path != before->path || live.bookmark != before->bookmark) continue;
            live.path = after->path;
            live.bookmark = after->bookmark;
        }
    });

    std::set<Uuid> missing;
    for (const Uuid& id : missing_)
        if (!results.contains(id) && project_.source(id)) missing.insert(id);  // added after the test began
    for (const Uuid& id : found.missing)
        if (project_.source(id)) missing.insert(id);
    bool cameBack = false;
    for (const Uuid& id : missing_)
        if (!missing.contains(id) && results.contains(id)) cameBack = true;
    for (const Uuid& id : missing) filmstrips_.erase(id);
    setMissing(std::move(missing));
    if (cameBack) reloadVideo(playback_->time(), false);
}

QCoro::Task<> Editor::findMissing(Path place) {
    QPointer<Editor> self(this);
    std::vector<std::pair<Uuid, std::string>> wanted;
    for (const Source& each : project_.sources)
        if (missing_.contains(each.id)) wanted.emplace_back(each.id, each.name());
    auto looking = Workers::run([place, wanted] { return relinks(place, wanted); });
    const auto found = co_await looking;
    if (!self) co_return;

    std::size_t count = 0;
    edit("Find Missing Files", [&](Project& project) {
        for (Source& each : project.sources) {
            const auto relink = found.find(each.id);
            if (relink == found.end()) continue;
            each.path = relink->second.path;
            each.bookmark = relink->second.bookmark;
            ++count;
        }
    });
    co_await findSources();
    if (!self) co_return;
    if (count == 0)
        setToast(QStringLiteral("None of the missing files were there"));
    else
        setToast(QStringLiteral("Found %1 missing file%2").arg(count).arg(count == 1 ? "" : "s"));
}

}  // namespace tarvi

#include "core/Export/Exporter.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/Export/Subtitles.h"
#include "core/Playbooks/Library.h"
#include "core/Render/CaptionCue.h"
#include "core/Render/Plan.h"
#include "core/Render/SoundMix.h"
#include "core/Render/VideoComposition.h"
#include "platform/media/CompositionRenderer.h"
#include "platform/media/MovieError.h"
#include "platform/media/MovieExporter.h"
#include "platform/system/Cancelled.h"

namespace tarvi::Exporter {

namespace {

// The longest wait for one sound file still in the cloud.
constexpr double kFetchLimit = 90;

Path subtitlesBeside(const Path& movie) {
    Path file = movie;
    file.replace_extension("srt");
    return file;
}

void writeSubtitles(const Video& heard, const Project& project, const Path& movie) {
    std::vector<CaptionCue> cues;
    for (auto& cue : CaptionCue::cues(heard, project))
        if (!cue.hidden) cues.push_back(std::move(cue));
    Files::writeAtomically(subtitlesBeside(movie), Subtitles::srt(cues));
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Refuses, before anything is written, a target that is one of the files the video is made of
// (the same file by device and inode, however it is reached), which the finished export would
// replace; and a folder the movie cannot be written into, named by the movie rather than by the
// hidden file the export writes first.
void checkTargets(const std::vector<Path>& targets, const std::vector<Path>& sources) {
    const Path folder = targets.front().parent_path();
    if (::access(folder.c_str(), W_OK | X_OK) != 0) throw FileError(targets.front().string(), "written", errno);
    for (const Path& target : targets) {
        struct stat written {};
        if (::stat(target.c_str(), &written) != 0) continue;
        for (const Path& source : sources) {
            struct stat used {};
            if (::stat(source.c_str(), &used) == 0 && sameFile(written, used))
                throw MovieError(target, "it is one of the files the video is made of");
        }
    }
}

}  // namespace

void exportVideo(const Video& video, const Project& project, const std::set<Uuid>& missing, const std::string& fonts,
                 const std::optional<Path>& package, double frameRate, const Path& file, bool subtitles,
                 bool includingMutedRows, bool includingMutedBlocks, const Progress& progress, std::stop_token stop) {
    const Video heard = video.heard(includingMutedRows, includingMutedBlocks, {}, false);
    {
        const Plan plan(heard, project, fonts, package);
        const auto sounds = SoundMix::files(heard, plan);
        std::vector<Path> sources = sounds;
        for (const Source& source : project.sources) sources.push_back(source.url());
        std::vector<Path> targets{file};
        if (subtitles) targets.push_back(subtitlesBeside(file));
        checkTargets(targets, sources);
        for (const auto& away : Library::away(sounds)) Library::fetch(away, kFetchLimit, stop);
    }
    if (stop.stop_requested()) throw Cancelled();
    VideoComposition composition = VideoComposition::make(heard, project, missing, fonts, package, frameRate);
    CompositionRenderer renderer(std::move(composition.asset), std::move(composition.video), std::move(composition.audioMix));
    MovieExporter::write(renderer, file, MovieSettings{}, progress, stop);
    if (progress) progress(1);
    if (subtitles) writeSubtitles(heard, project, file);
}

}  // namespace tarvi::Exporter

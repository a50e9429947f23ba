#include "core/Export/Exporter.h"

#include "core/Export/Subtitles.h"
#include "core/Playbooks/Library.h"
#include "core/Render/CaptionCue.h"
#include "core/Render/Plan.h"
#include "core/Render/SoundMix.h"
#include "core/Render/VideoComposition.h"
#include "platform/media/CompositionRenderer.h"
#include "platform/media/MovieExporter.h"
#include "platform/system/Cancelled.h"

namespace tarvi::Exporter {

namespace {

// The longest wait for one sound file still in the cloud.
constexpr double kFetchLimit = 90;

void writeSubtitles(const Video& heard, const Project& project, const Path& movie) {
    std::vector<CaptionCue> cues;
    for (auto& cue : CaptionCue::cues(heard, project))
        if (!cue.hidden) cues.push_back(std::move(cue));
    Path file = movie;
    file.replace_extension("srt");
    Files::writeAtomically(file, Subtitles::srt(cues));
}

}  // namespace

void exportVideo(const Video& video, const Project& project, const std::set<Uuid>& missing, const std::string& fonts,
                 const std::optional<Path>& package, double frameRate, const Path& file, bool subtitles,
                 bool includingMutedRows, bool includingMutedBlocks, const Progress& progress, std::stop_token stop) {
    const Video heard = video.heard(includingMutedRows, includingMutedBlocks, {}, false);
    {
        const Plan plan(heard, project, fonts, package);
        for (const auto& away : Library::away(SoundMix::files(heard, plan))) Library::fetch(away, kFetchLimit, stop);
    }
    if (stop.stop_requested()) throw Cancelled();
    VideoComposition composition = VideoComposition::make(heard, project, missing, fonts, package, frameRate);
    CompositionRenderer renderer(std::move(composition.asset), std::move(composition.video), std::move(composition.audioMix));
    MovieExporter::write(renderer, file, MovieSettings{}, progress, stop);
    if (subtitles) writeSubtitles(heard, project, file);
}

}  // namespace tarvi::Exporter

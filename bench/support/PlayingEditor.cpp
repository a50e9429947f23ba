#include "bench/support/PlayingEditor.h"

#include "bench/support/BenchApplication.h"
#include "bench/support/UnkeptVolume.h"
#include "platform/sound/SoundOutput.h"

namespace tarvi::bench {

namespace {

// The video, built: a coroutine of its own, so that the composition is copied into its frame.
QCoro::Task<VideoComposition> builtAlready(VideoComposition built) { co_return built; }

}  // namespace

PlayingEditor::PlayingEditor(const Project& project, VideoComposition built)
    : volume(std::make_unique<UnkeptVolume>()) {
    needPlayingApplication();
    editor = std::make_unique<Editor>(
        project, std::set<Uuid>{}, std::nullopt, [](const Project&) {},
        EditorServices{
            .clock = clock,
            .ui = ui,
            .preferences = preferences,
            .volume = volume,
            .makePlayer =
                [this](const std::string& plays) {
                    auto player = std::make_shared<CompositionPlayer>(clock, SoundOutput::standard(clock, plays));
                    players.push_back(player);
                    return player;
                },
            // The project's first video is the one built; another is built as it is opened.
            .build =
                [built = std::move(built), builtId = project.videos.empty() ? Uuid{} : project.videos.front().id](
                    CompositionRequest request) {
                    if (request.video.id == builtId) return builtAlready(built);
                    return builtAlready(VideoComposition::make(request.video, request.project, request.missing, "",
                                                               std::nullopt, std::nullopt));
                },
        });
}

}  // namespace tarvi::bench

/*
 * Sets up an editor and its viewer on a made-up project of one source and one clip, with
 * composition players whose sound goes nowhere. The editor asks for its players through a callback
 * that also keeps each one, so a test can reach them. A video must be made of the clip before the
 * grabbed picture has one to show.
 */
#include "app/Support/RealPlayersViewer.h"

#include "app/Window/Viewer/PlayerLayerView.h"
#include "platform/sound/SilentSoundOutput.h"

namespace tarvi {
namespace {

Project oneClipProject(const Path& movie, double length) {
    Project project;
    // The group goes in first because the source names its id, and the clip in turn names the
    // source's.
    project.groups.push_back(SourceGroup{.name = "Footage"});
    Source source{.group = project.groups[0].id, .path = movie.string(), .length = length};
    project.sources.push_back(source);
    project.clips.push_back(Clip{.number = 1, .source = source.id, .start = 0, .end = length});
    project.lastClip = 1;
    return project;
}

}  // namespace

RealPlayersViewer::RealPlayersViewer(const Path& movie, double length)
    : project(oneClipProject(movie, length)),
      editor(project, {}, std::nullopt, [](const Project&) {},
             EditorServices{
                 .clock = clock,
                 .ui = ui,
                 .preferences = preferences,
                 .volume = volume,
                 .makePlayer =
                     [this](const std::string&) {
                         // The list is declared before the editor, so it already exists if a
                         // player is asked for during construction.
                         players.push_back(std::make_shared<CompositionPlayer>(
                             clock, std::make_unique<SilentSoundOutput>(clock, [](std::span<const float>) {})));
                         return players.back();
                     },
             }) {
    viewer.resize(400, 600);
    viewer.show();
}

void RealPlayersViewer::makeVideoOfTheClip() {
    // The new video is made from the selection, so the clip has to be held first.
    editor.hold(project.clips[0].id);
    editor.newVideoFromSelection();
}

QImage RealPlayersViewer::shown() const {
    // The geometry is in the parent's coordinates, which lets it cut the program's picture out of
    // the grabbed area.
    const QRect program = viewer.programView().geometry();
    return viewer.pictureArea().grab().toImage().copy(program).convertToFormat(QImage::Format_RGB32);
}

}  // namespace tarvi

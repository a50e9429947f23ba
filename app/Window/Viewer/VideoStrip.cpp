/*
 * Maps a pointer position to a time on the open video, and the player's time back to a playhead
 * mark. Changes of project, open video or span rebuild the cached cuts and starts, which the
 * stills' lookup reads to find the source under a moment. A left press begins a scrub on the
 * player, moves seek it and the release ends it.
 */
#include "app/Window/Viewer/VideoStrip.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "app/Editor/Editor.h"
#include "app/Window/Theme.h"
#include "app/Window/Viewer/MarkLayer.h"
#include "app/Window/Viewer/ScrubStrip.h"
#include "core/Render/VideoTime.h"

namespace tarvi {

VideoStrip::VideoStrip(Editor& editor, QWidget* parent)
    : QWidget(parent),
      editor_(editor),
      strip_(new ScrubStrip(
          editor,
          [this](double time) -> std::optional<ScrubStrip::Place> {
              const auto found = VideoTime::locate(time, cuts_, starts_);
              if (!found) return std::nullopt;
              return ScrubStrip::Place{cuts_[found->cut].source, found->at};
          },
          this)),
      marks_(new MarkLayer([this](QPainter& painter) { painter.fillRect(playheadRect(), Theme::playhead()); }, this)) {
    setFixedHeight(stripHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    Playback& player = editor_.playback();
    connect(&player, &Playback::timeChanged, this, &VideoStrip::movePlayhead);
    connect(&player, &Playback::spanChanged, this, &VideoStrip::showVideo);
    connect(&editor_, &Editor::projectChanged, this, &VideoStrip::showVideo);
    connect(&editor_, &Editor::openVideoChanged, this, &VideoStrip::showVideo);
    showVideo();
}

double VideoStrip::length() const { return ScrubStrip::lengthOf(editor_.playback().span()); }

void VideoStrip::showVideo() {
    const Video* open = editor_.video();
    // The starts are computed from these cuts and the lookup indexes both, so the two are replaced
    // together before the strip is told to relocate. With no video open both are empty.
    cuts_ = open ? open->cuts : std::vector<Cut>{};
    starts_ = VideoTime::starts(cuts_);
    strip_->setSpan(TimeRange{0, length()});
    strip_->relocate();
    marks_->update();
}

QRectF VideoStrip::playheadRect() const {
    // Centres a mark 2 wide on the time: 5 of 20 on a strip 400 wide falls at 100, so the mark
    // starts at 99.
    return QRectF(editor_.playback().time() / length() * width() - 1, 0, 2, stripHeight);
}

void VideoStrip::movePlayhead() { marks_->move(playhead_, playheadRect()); }

void VideoStrip::scrub(double x) {
    if (editor_.focus() != Viewer::video) editor_.setFocus(Viewer::video);
    editor_.playback().seek(length() * ScrubStrip::fractionAt(x, width()));
}

void VideoStrip::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    scrubbing_ = true;
    // Begun before the first seek, so that the seek already belongs to the scrub.
    editor_.playback().beginScrub();
    scrub(event->position().x());
}

void VideoStrip::mouseMoveEvent(QMouseEvent* event) {
    if (scrubbing_ && (event->buttons() & Qt::LeftButton)) scrub(event->position().x());
}

void VideoStrip::mouseReleaseEvent(QMouseEvent* event) {
    // Only a release that follows a left press seen here ends the scrub, which keeps beginScrub()
    // and endScrub() paired.
    if (event->button() != Qt::LeftButton || !scrubbing_) return;
    scrubbing_ = false;
    editor_.playback().endScrub();
}

void VideoStrip::resizeEvent(QResizeEvent*) {
    strip_->setGeometry(0, (stripHeight - ScrubStrip::stripHeight) / 2, width(), ScrubStrip::stripHeight);
    marks_->setGeometry(rect());
    // The mark's place depends on the width, so the stored one is renewed although the time is the
    // same.
    playhead_ = playheadRect();
}

}  // namespace tarvi

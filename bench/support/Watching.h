#pragma once

// The video or source viewer playing the split video as a person watches it, for the benchmarks
// that time what the viewers paint and what the sound device plays.

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <map>
#include <memory>
#include <vector>

#include "app/Editor/Player/CompositionPlayer.h"
#include "app/Editor/Player/Playback.h"
#include "bench/support/PlayingEditor.h"
#include "bench/support/SplitVideo.h"
#include "support/TemporaryFolder.h"

namespace tarvi::bench {

inline constexpr double kLength = 40;
inline constexpr double kFrame = 1.0 / 30;

// Footage made in a folder of its own and the split video over it.
struct Footage {
    Footage(int keyEvery, int megabits, FootageSound sound)
        : video(splitVideo(footage(folder.path(), keyEvery, kLength, megabits, sound), kLength)) {}
    TemporaryFolder folder;
    SplitVideo video;
};

// The split video, kLength long, over footage with a key picture every `keyEvery` frames, at
// `megabits` a second when given, made once.
Footage& footageOnce(int keyEvery = 30, int megabits = 0, FootageSound sound = FootageSound::tone);

double secondsSince(const QElapsedTimer& timer);

// An editor on the split video as it plays in the program, shown in a video viewer of a laptop
// window's size, or with the footage held in a source viewer of the size it has in that window,
// recording every new picture its picture view paints.
struct Watching {
    struct Painted {
        double at;     // seconds since the watch began
        double frame;  // the picture's time in the video
        double clock;  // the player's time (the sound clock at normal speed) then
    };

    explicit Watching(int keyEvery = 30, int megabits = 0, FootageSound sound = FootageSound::tone)
        : Watching(footageOnce(keyEvery, megabits, sound).video, false) {}

    Watching(const SplitVideo& video, bool inSource);

    Playback& playback() { return inSource ? playing.editor->source() : playing.editor->playback(); }
    Playback& transport() { return inSource ? playing.editor->source() : playing.editor->transport(); }
    CompositionPlayer& player() { return inSource ? *playing.players.at(1) : playing.videoPlayer(); }

    // The sound clock as the main thread sees it, for its longest stand while playing.
    void sample();
    // Seeks to `place`, waits for its still to be painted (a loaded machine may paint it late)
    // and lets the viewer rest 0.4 s, as a person looks before pressing a key.
    void restAt(double place);

    PlayingEditor playing;
    bool inSource;
    std::unique_ptr<QWidget> viewer;
    QElapsedTimer watch;
    std::map<qint64, double> frameTimes;
    std::vector<Painted> painted;
    QTimer sampler;
    double lastClock = -1;
    double clockMovedAt = 0;
    double longestStill = 0;
};

}  // namespace tarvi::bench

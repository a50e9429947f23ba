#pragma once

#include "core/Format/Project.h"
#include "core/Render/VideoComposition.h"
#include "platform/system/Files.h"

namespace tarvi::bench {

// The sound of the footage: a steady 440 Hz tone, or a 1 kHz beep of 50 ms at the start of
// every second and silence between, whose beeps tell where each second is heard.
enum class FootageSound { tone, beeps };

// 1920 × 1080 at 30 fps with a key picture every `keyEvery` frames, and its sound, made in
// `folder`; at `megabits` a second when given (grain over the picture gives the encoder that much
// to spend, as a phone's recording has), else at what the encoder chooses.
Path footage(const Path& folder, int keyEvery, double seconds, int megabits = 0,
             FootageSound sound = FootageSound::tone);

// A project of one vertical video over the whole footage, and that video built with a plan of a
// split shot, a caption every two seconds and a sticker overlay.
struct SplitVideo {
    Project project;
    VideoComposition composition;
};
SplitVideo splitVideo(const Path& file, double seconds);

}  // namespace tarvi::bench

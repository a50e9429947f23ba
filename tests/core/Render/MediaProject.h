#pragma once

#include <string>

#include "core/Format/Project.h"
#include "platform/system/Files.h"
#include "platform/text/NumberText.h"
#include "support/TestMedia.h"
#include "support/Tones.h"

// Projects over generated footage for the composition, sound and export tests.
namespace tarvi::mediaTest {

// A source of the project for a file.
inline Uuid addSource(Project& project, const Path& file) {
    if (project.groups.empty()) project.groups.push_back(SourceGroup{.name = "Footage"});
    Source source{.group = project.groups[0].id, .path = file.string(), .length = 2};
    project.sources.push_back(source);
    return source.id;
}

// A flat-coloured clip of the lavfi colour name, with a quiet tone, 1 s of 160 × 90 at 30 fps.
inline Path colourClip(const Path& folder, const std::string& colour) {
    const Path file = folder / (colour + ".mp4");
    TestMedia::ffmpeg("-f lavfi -i color=c=" + colour + ":size=160x90:rate=30:duration=1 -f lavfi -i sine=duration=1 "
                      "-c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac -shortest '" + file.string() + "'");
    return file;
}

// A 660 Hz tone of the given length, 48 kHz mono WAV.
inline Path tone(const Path& file, double seconds) {
    // The length is written without the process's locale, which may put a comma in it.
    TestMedia::ffmpeg("-f lavfi -i sine=frequency=660:sample_rate=48000:duration=" + NumberText::fixed(seconds, 6) +
                      " '" + file.string() + "'");
    return file;
}

// A square video whose two 1 s cuts play the red and the blue clip with their 440 Hz tone, the red
// one muted, and over the blue one a 660 Hz sound on the muted Sounds row: what is heard of each
// tells whether muted tracks and muted clips were included.
inline Video mutedParts(Project& project, const Path& folder) {
    const Uuid red = addSource(project, colourClip(folder, "red"));
    const Uuid blue = addSource(project, colourClip(folder, "blue"));
    Video video{.number = 1, .aspect = Video::Aspect::square};
    video.cuts = {Cut{.source = red, .start = 0, .end = 1, .muted = true}, Cut{.source = blue, .start = 0, .end = 1}};
    video.look = Look{.sounds = {SoundCue{.file = tone(folder / "beep.wav", 1).string(), .source = blue, .at = 0}},
                      .mix = Mix{.muted = std::vector{Monitoring::Lane::sounds}}};
    return video;
}

// What a movie of mutedParts lets be heard: the muted clip's tone in its first second, the sound of
// the muted row in its second.
struct HeardParts {
    bool mutedClip = false;
    bool mutedRow = false;
};
inline HeardParts heardParts(const Path& movie) {
    // Both tones are made at 1/8 of full scale; each is measured inside its second, away from its
    // edges.
    const auto heard = [&](double from, double frequency) {
        return toneLevel(stereoSoundOf(movie, TimeSpan{from + 0.2, from + 0.8}), 0, frequency) > 0.05;
    };
    return {.mutedClip = heard(0, 440), .mutedRow = heard(1, 660)};
}

}  // namespace tarvi::mediaTest

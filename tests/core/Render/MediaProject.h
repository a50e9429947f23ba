#pragma once

#include <string>

#include "core/Format/Project.h"
#include "platform/system/Files.h"
#include "support/TestMedia.h"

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
    TestMedia::ffmpeg("-f lavfi -i sine=frequency=660:sample_rate=48000:duration=" + std::to_string(seconds) + " '" +
                      file.string() + "'");
    return file;
}

}  // namespace tarvi::mediaTest

/*
 * Makes test footage with ffmpeg and builds a project and a composition over it, with a plan
 * filled in by hand. footage() writes the file and returns its path; splitVideo() takes that path
 * together with the length, which becomes the length of source, cut and shot alike, so both calls
 * should be given the same seconds.
 */
#include "bench/support/SplitVideo.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "core/Playbooks/Playbooks.h"

namespace tarvi::bench {

namespace {

// The shell reads the line, which is why the sound filter and the file name are quoted in it.
void run(const std::string& line) {
    if (std::system(line.c_str()) != 0) throw std::runtime_error("failed: " + line);
}

}  // namespace

Path footage(const Path& folder, int keyEvery, double seconds, int megabits, FootageSound sound) {
    // An empty rate stands for the encoder's own choice, and leaves out the grain and the rate's
    // part of the file name.
    const std::string rate = megabits > 0 ? std::to_string(megabits) + "M" : std::string();
    const bool beeps = sound == FootageSound::beeps;
    // The name tells the variants apart, as in "footage-30-8M-beeps.mp4", but not their length:
    // the same options with other seconds overwrite the file.
    const Path file = folder / ("footage-" + std::to_string(keyEvery) + (rate.empty() ? "" : "-" + rate) +
                                (beeps ? "-beeps" : "") + ".mp4");
    // The lt() factor is 1 in the first 50 ms of each second and 0 after: t = 3.02 sounds, t = 3.5
    // is silent. The inner quotes keep ffmpeg from taking the commas as separators between
    // filters.
    const std::string tone = beeps ? "aevalsrc='0.5*sin(2*PI*1000*t)*lt(mod(t,1),0.05)':s=48000:d=" + std::to_string(seconds)
                                   : "sine=frequency=440:sample_rate=48000:duration=" + std::to_string(seconds);
    const std::string grain =
        rate.empty() ? "" : " -vf noise=alls=12:allf=t -b:v " + rate + " -maxrate " + rate + " -bufsize " + rate;
    run("ffmpeg -v error -y -f lavfi -i testsrc2=size=1920x1080:rate=30:duration=" + std::to_string(seconds) +
        " -f lavfi -i \"" + tone + "\"" +
        " -c:v libx264 -preset veryfast -g " + std::to_string(keyEvery) + " -keyint_min " + std::to_string(keyEvery) +
        grain + " -pix_fmt yuv420p -c:a aac '" + file.string() + "'");
    return file;
}

SplitVideo splitVideo(const Path& file, double seconds) {
    SplitVideo made;
    Project& project = made.project;
    project.groups.push_back(SourceGroup{.name = "Footage"});
    // The cut, shot, framing and overlay below all find the footage by this source's id.
    Source source{.group = project.groups[0].id, .path = file.string(), .length = seconds};
    project.sources.push_back(source);
    Video video{.number = 1, .title = "Split", .aspect = Video::Aspect::vertical};
    video.cuts = {Cut{.source = source.id, .start = 0, .end = seconds}};
    project.videos.push_back(video);
    project.lastVideo = 1;
    made.composition = VideoComposition::make(video, project, {}, "", std::nullopt, 30.0);
    // A copy: the changes below reach the composition only through setPlan().
    Plan plan = *made.composition.box->plan();
    plan.style = CaptionStyle::pop();
    plan.shots = {PlacedShot{.start = 0, .end = seconds, .shot = Shot{.source = source.id}}};
    plan.framings[source.id] = Framing();
    plan.cues.clear();
    // 40 s give 20 captions; with an odd length the last one runs past the end, as 4 to 6 s in a
    // video of 5 s.
    for (double t = 0; t < seconds; t += 2)
        plan.cues.push_back(
            CaptionCue{.start = t, .end = t + 2, .text = "the quick brown fox jumps over the lazy dog"});
    // When the playbook is not found, the plan simply gets no sticker.
    if (auto sticker = Playbooks::find("stock.sticker"))
        plan.overlays.emplace_back(0, seconds, Overlay{.playbook = "stock.sticker", .source = source.id}, *sticker,
                                   sticker->values(std::nullopt));
    made.composition.box->setPlan(plan);
    return made;
}

}  // namespace tarvi::bench

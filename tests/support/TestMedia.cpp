/*
 * Makes small media files with ffmpeg on first request and keeps them in a folder beside the
 * running program. Each public function passes a name and a recipe to made(), which returns the
 * kept file if it exists and otherwise runs the commands and renames the result into place. A
 * static in each function remembers the path for the rest of the process; if making it throws, the
 * next call tries again.
 */
#include "support/TestMedia.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include <unistd.h>

namespace tarvi::TestMedia {

namespace {

std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

const std::filesystem::path& sharedFolder() {
    static const std::filesystem::path folder = [] {
        auto path = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "test-media";
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

// The file `name` made by the ffmpeg commands of `recipe`, where {out} stands for the file being
// written and {tmp} for a scratch file. Processes that make it at the same time each write a name
// of their own and rename it into place, so none ever reads half a file.
std::filesystem::path made(const std::string& name, const std::vector<std::string>& recipe) {
    std::string key;
    // The newline after each command makes the division into commands part of the key, not just
    // their text.
    for (const auto& command : recipe) key += command + '\n';
    const std::filesystem::path file(name);
    const auto kept = sharedFolder() / (file.stem().string() + "-" + std::to_string(std::hash<std::string>{}(key)) +
                                        file.extension().string());
    // A file under this name is complete, because it gets there only by the rename below.
    if (std::filesystem::exists(kept)) return kept;

    static std::atomic<int> made{0};
    // The process id tells processes apart and the counter tells threads within one process apart.
    const auto own = kept.stem().string() + "." + std::to_string(::getpid()) + "." + std::to_string(++made);
    // The extension stays last, since ffmpeg picks the container format from it.
    const auto out = sharedFolder() / (own + file.extension().string());
    const auto scratch = sharedFolder() / (own + ".scratch" + file.extension().string());
    for (auto command : recipe) {
        // Works on a copy of the command and replaces every occurrence of a mark. The scratch path
        // is the same for all commands of a recipe, so in phone() the first writes {tmp} and the
        // second reads it.
        for (const auto& [mark, path] : {std::pair{"{out}", out}, std::pair{"{tmp}", scratch}})
            for (auto at = command.find(mark); at != std::string::npos; at = command.find(mark))
                command.replace(at, std::string_view(mark).size(), quoted(path));
        ffmpeg(command);
    }
    std::error_code ignored;
    std::filesystem::remove(scratch, ignored);
    // Both names are in one folder, so the rename is a single step; a process that finishes later
    // replaces the file with its own.
    std::filesystem::rename(out, kept);
    return kept;
}

}  // namespace

void ffmpeg(const std::string& arguments) {
    const std::string command = "ffmpeg -nostdin -v error -y " + arguments;
    // The arguments pass through the shell, so callers quote paths themselves. A nonzero result
    // also covers a shell that cannot find ffmpeg.
    if (std::system(command.c_str()) != 0) throw std::runtime_error("ffmpeg failed: " + command);
}

std::filesystem::path frames() {
    // 25 fps for 2 s gives pictures 0 to 49, so luma ends at 16 + 49 × 4 = 212, below the
    // limited-range top of 235.
    static const auto path = made(
        "frames.mp4",
        {"-f lavfi -i \"color=gray:s=320x240:r=25:d=2,format=yuv420p,geq=lum='16+N*4':cb=128:cr=128\" "
         "-f lavfi -i sine=frequency=440:sample_rate=48000:duration=2 "
         "-c:v libx264 -qp 4 -g 10 -bf 2 -x264-params b-adapt=0:scenecut=0 -pix_fmt yuv420p -c:a aac -ac 1 -shortest "
         "{out}"});
    return path;
}

std::filesystem::path phone() {
    static const auto path = made(
        "phone.mp4", {"-f lavfi -i color=blue:s=160x90:r=30:d=1,drawbox=x=0:y=0:w=40:h=30:color=red:t=fill "
                      "-f lavfi -i sine=sample_rate=44100:duration=1 -c:v libx264 -pix_fmt yuv420p -c:a aac {tmp}",
                      "-i {tmp} -c copy -metadata:s:v:0 rotate=90 {out}"});
    return path;
}

std::filesystem::path twoSides() {
    static const auto path =
        made("two-sides.mov", {"-f lavfi -i color=gray:s=64x48:r=25:d=2 "
                               "-f lavfi -i 'aevalsrc=0.5*sin(2*PI*440*t)|0.25*sin(2*PI*660*t):c=stereo:s=48000:d=2' "
                               "-c:v libx264 -pix_fmt yuv420p -c:a pcm_f32le {out}"});
    return path;
}

std::filesystem::path flashes() {
    // A picture lasts 1/30 s, about 0.033, so the 0.02 s window catches just the one at each whole
    // second.
    static const auto path = made(
        "flashes.mov",
        {"-f lavfi -i \"color=black:s=64x48:r=30:d=4,"
         "drawbox=x=0:y=0:w=iw:h=ih:color=white:t=fill:enable='lt(mod(t,1),0.02)'\" "
         "-f lavfi -i \"aevalsrc='0.5*sin(2*PI*1000*t)*lt(mod(t,1),0.05)|0.5*sin(2*PI*1000*t)*lt(mod(t,1),0.05)'"
         ":c=stereo:s=48000:d=4\" "
         "-c:v libx264 -g 30 -pix_fmt yuv420p -c:a pcm_f32le {out}"});
    return path;
}

std::filesystem::path mute() {
    static const auto path =
        made("mute.mp4", {"-f lavfi -i testsrc=s=64x48:r=25:d=1 -c:v libx264 -pix_fmt yuv420p {out}"});
    return path;
}

std::filesystem::path sound() {
    static const auto path =
        made("sound.wav", {"-f lavfi -i sine=frequency=300:sample_rate=8000:duration=2.55 -c:a pcm_s16le {out}"});
    return path;
}

std::filesystem::path songWithCover() {
    static const auto path =
        made("song.mp3", {"-f lavfi -i sine=frequency=300:sample_rate=8000:duration=2.55 "
                          "-f lavfi -i color=red:s=32x32:d=1 -map 0 -map 1 -c:v mjpeg -disposition:v:0 attached_pic "
                          "-c:a mp3 -id3v2_version 3 {out}"});
    return path;
}

// Picture 10 has luma 56 and shows as red 47; 47 × 219 / 255 / 4 is 10.09, which rounds to 10.
// Neighbours lie about 4.7 apart in red, so an error of 2 still gives the right index.
int frameIndexOf(int red) {
    // Limited-range luma 16 + 4n shows as full-range red of about 4n × 255/219.
    return static_cast<int>(std::lround(red * 219.0 / 255.0 / 4.0));
}

}  // namespace tarvi::TestMedia

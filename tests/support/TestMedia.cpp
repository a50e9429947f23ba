#include "support/TestMedia.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "support/TemporaryFolder.h"

namespace tarvi::TestMedia {

namespace {

struct Made {
    TemporaryFolder folder;
    std::filesystem::path frames, phone, mute, sound, songWithCover;

    Made() {
        const auto in = [&](const char* name) { return folder.path() / name; };
        const auto quoted = [](const std::filesystem::path& path) { return "'" + path.string() + "'"; };
        frames = in("frames.mp4");
        ffmpeg("-f lavfi -i \"color=gray:s=320x240:r=25:d=2,format=yuv420p,geq=lum='16+N*4':cb=128:cr=128\" "
               "-f lavfi -i sine=frequency=440:sample_rate=48000:duration=2 "
               "-c:v libx264 -qp 4 -g 10 -bf 2 -x264-params b-adapt=0:scenecut=0 -pix_fmt yuv420p -c:a aac -ac 1 -shortest " + quoted(frames));
        const auto upright = in("upright.mp4");
        ffmpeg("-f lavfi -i color=blue:s=160x90:r=30:d=1,drawbox=x=0:y=0:w=40:h=30:color=red:t=fill "
               "-f lavfi -i sine=sample_rate=44100:duration=1 -c:v libx264 -pix_fmt yuv420p -c:a aac " + quoted(upright));
        phone = in("phone.mp4");
        ffmpeg("-i " + quoted(upright) + " -c copy -metadata:s:v:0 rotate=90 " + quoted(phone));
        mute = in("mute.mp4");
        ffmpeg("-f lavfi -i testsrc=s=64x48:r=25:d=1 -c:v libx264 -pix_fmt yuv420p " + quoted(mute));
        sound = in("sound.wav");
        ffmpeg("-f lavfi -i sine=frequency=300:sample_rate=8000:duration=2.55 -c:a pcm_s16le " + quoted(sound));
        songWithCover = in("song.mp3");
        ffmpeg("-f lavfi -i sine=frequency=300:sample_rate=8000:duration=2.55 -f lavfi -i color=red:s=32x32:d=1 "
               "-map 0 -map 1 -c:v mjpeg -disposition:v:0 attached_pic -c:a mp3 -id3v2_version 3 " +
               quoted(songWithCover));
    }
};

const Made& made() {
    static const Made files;
    return files;
}

}  // namespace

void ffmpeg(const std::string& arguments) {
    const std::string command = "ffmpeg -nostdin -v error -y " + arguments;
    if (std::system(command.c_str()) != 0) throw std::runtime_error("ffmpeg failed: " + command);
}

std::filesystem::path frames() { return made().frames; }
std::filesystem::path phone() { return made().phone; }
std::filesystem::path mute() { return made().mute; }
std::filesystem::path sound() { return made().sound; }
std::filesystem::path songWithCover() { return made().songWithCover; }

int frameIndexOf(int red) {
    // Limited-range luma 16 + 4n shows as full-range red of about 4n × 255/219.
    return static_cast<int>(std::lround(red * 219.0 / 255.0 / 4.0));
}

}  // namespace tarvi::TestMedia

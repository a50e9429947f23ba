/*
 * Makes test movies by running ffmpeg on its generated picture and tone sources, and keeps them in
 * the temporary folder. Each public function gives a file name, a picture source and encoder
 * settings to madeOnce, which encodes only when that file is absent.
 */
#include "bench/support/PhoneFootage.h"

#include <QDir>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace tarvi::bench {

namespace {

// The file of that name in the temporary folder, made by `encode` (ffmpeg's arguments after the
// inputs, the output's name left out) when it is not there yet.
Path madeOnce(const std::string& name, const std::string& picture, const std::string& encode) {
    const Path folder = QDir::tempPath().toStdString() + "/tarvi-phone-footage";
    const Path file = folder / name;
    // The name alone decides: after a change to the settings or the length, an existing file is
    // still used until it is deleted or the name changes.
    if (std::filesystem::exists(file)) return file;
    std::filesystem::create_directories(folder);
    const std::string length = std::to_string(kPhoneLength);
    // Encoded under another name and renamed when complete, so an interrupted run leaves nothing
    // that passes for a finished movie. The prefix keeps the .mp4 ending, from which ffmpeg
    // chooses the container.
    const std::string made = (folder / ("making-" + name)).string();
    const std::string line = "ffmpeg -v error -y -f lavfi -i " + picture + ":d=" + length +
                             " -f lavfi -i sine=frequency=440:sample_rate=48000:duration=" + length + " " + encode +
                             " -c:a aac '" + made + "'";
    if (std::system(line.c_str()) != 0) throw std::runtime_error("failed: " + line);
    std::filesystem::rename(made, file);
    return file;
}

std::string hevc(const std::string& bitRate, const std::string& pixels) {
    // Equal keyint limits with scene cuts off hold the key pictures at a fixed distance: 30 s at
    // 30 fps is 900 frames, with key pictures at 0, 250, 500 and 750.
    return "-c:v libx265 -preset ultrafast -b:v " + bitRate +
           " -x265-params keyint=250:min-keyint=250:scenecut=0:log-level=error -tag:v hvc1 -pix_fmt " + pixels;
}

}  // namespace

Path phoneFootage(bool upright) {
    return upright ? madeOnce("upright-60.mp4", "testsrc2=s=1080x1920:r=60", hevc("20M", "yuv420p10le"))
                   : madeOnce("hevc-4k.mp4", "testsrc2=s=3840x2160:r=30", hevc("40M", "yuv420p"));
}

Path uprightPhoneFootage4k() {
    return madeOnce("upright-4k-60.mp4", "testsrc2=s=3840x2160:r=60",
                    hevc("50M", "yuv420p10le") + " -metadata:s:v rotate=90");
}

}  // namespace tarvi::bench

#include "bench/support/PhoneFootage.h"

#include <QDir>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace tarvi::bench {

Path phoneFootage(bool upright) {
    const Path folder = QDir::tempPath().toStdString() + "/tarvi-phone-footage";
    const Path file = folder / (upright ? "upright-60.mp4" : "hevc-4k.mp4");
    if (std::filesystem::exists(file)) return file;
    std::filesystem::create_directories(folder);
    const std::string length = std::to_string(kPhoneLength);
    const std::string picture = upright ? "testsrc2=s=1080x1920:r=60" : "testsrc2=s=3840x2160:r=30";
    const std::string made = (folder / "making.mp4").string();
    const std::string line =
        "ffmpeg -v error -y -f lavfi -i " + picture + ":d=" + length +
        " -f lavfi -i sine=frequency=440:sample_rate=48000:duration=" + length +
        " -c:v libx265 -preset ultrafast -b:v " + (upright ? "20M" : "40M") +
        " -x265-params keyint=250:min-keyint=250:scenecut=0:log-level=error -tag:v hvc1 -pix_fmt " +
        (upright ? "yuv420p10le" : "yuv420p") + " -c:a aac '" + made + "'";
    if (std::system(line.c_str()) != 0) throw std::runtime_error("failed: " + line);
    std::filesystem::rename(made, file);
    return file;
}

}  // namespace tarvi::bench

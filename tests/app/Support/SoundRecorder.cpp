#include "app/Support/SoundRecorder.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <cstdlib>
#include <cstring>

namespace tarvi {

namespace {

constexpr int kRate = 48000;
constexpr int kChannels = 2;
constexpr int kWindow = kRate / 200;  // 5 ms

}  // namespace

SoundRecorder::SoundRecorder(int latencyMilliseconds) : firstFrameAt_(std::numeric_limits<double>::infinity()) {
    const char* monitor = std::getenv("TARVI_PRIVATE_SOUND_MONITOR");
    if (monitor == nullptr) return;
    QObject::connect(&process_, &QProcess::readyReadStandardOutput, [this] {
        partial_ += process_.readAllStandardOutput();
        const qsizetype whole = partial_.size() / static_cast<qsizetype>(sizeof(float)) * static_cast<qsizetype>(sizeof(float));
        const std::size_t before = samples_.size();
        samples_.resize(before + static_cast<std::size_t>(whole) / sizeof(float));
        std::memcpy(samples_.data() + before, partial_.constData(), static_cast<std::size_t>(whole));
        partial_.remove(0, whole);
        const double now = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
        const double frames = static_cast<double>(samples_.size() / kChannels);
        firstFrameAt_ = std::min(firstFrameAt_, now - frames / kRate);
    });
    process_.start("parecord", {"--device", QString::fromLocal8Bit(monitor), "--raw", "--format=float32le",
                                "--rate=48000", "--channels=2",
                                "--latency-msec=" + QString::number(latencyMilliseconds)});
    process_.waitForStarted();
}

SoundRecorder::~SoundRecorder() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.terminate();
    if (!process_.waitForFinished(5000)) process_.kill();
    process_.waitForFinished();
}

std::span<const float> SoundRecorder::samples() { return samples_; }

double SoundRecorder::playedAt(std::size_t frame) const {
    return firstFrameAt_ + static_cast<double>(frame) / kRate;
}

HeardStretch heardStretch(std::span<const float> samples, double floor) {
    const std::size_t windows = samples.size() / (kChannels * kWindow);
    std::vector<bool> heard(windows);
    for (std::size_t window = 0; window < windows; ++window) {
        double sum = 0;
        for (const float sample : samples.subspan(window * kChannels * kWindow, kChannels * kWindow))
            sum += static_cast<double>(sample) * sample;
        heard[window] = std::sqrt(sum / (kChannels * kWindow)) > floor;
    }
    HeardStretch stretch;
    const auto seconds = [](std::size_t windows) { return static_cast<double>(windows * kWindow) / kRate; };
    for (std::size_t window = 0; window < windows; ++window) {
        if (!heard[window]) continue;
        if (stretch.first < 0) stretch.first = seconds(window);
        stretch.last = seconds(window + 1);
        stretch.heard += seconds(1);
    }
    return stretch;
}

}  // namespace tarvi

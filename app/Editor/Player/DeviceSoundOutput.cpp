#include "app/Editor/Player/DeviceSoundOutput.h"

#include <algorithm>


namespace tarvi {

namespace {

constexpr qsizetype kFrameBytes = SoundOutput::kChannels * static_cast<qsizetype>(sizeof(float));

}  // namespace

QAudioFormat DeviceSoundOutput::format() {
    QAudioFormat format;
    format.setSampleRate(kRate);
    format.setChannelCount(kChannels);
    format.setSampleFormat(QAudioFormat::Float);
    return format;
}

DeviceSoundOutput::DeviceSoundOutput(const QAudioDevice& device, const Clock& clock)
    : clock_(clock), sink_(std::make_unique<QAudioSink>(device, format())) {
    // A quarter of a second asked for (the server may grant less) keeps the sound whole through a
    // busy moment on the main thread; the picture follows the sound played out, not the buffer.
    sink_->setBufferSize(kRate / 4 * kFrameBytes);
}

DeviceSoundOutput::~DeviceSoundOutput() { sink_->stop(); }

void DeviceSoundOutput::start() {
    sink_->stop();
    sink_->reset();
    feed_ = sink_->start();
    startedAt_ = clock_.now();
}

void DeviceSoundOutput::stop() {
    sink_->stop();
    feed_ = nullptr;
}

std::size_t DeviceSoundOutput::write(std::span<const float> samples) {
    if (feed_ == nullptr) return 0;
    const qsizetype room = sink_->bytesFree() / kFrameBytes * kFrameBytes;
    const auto bytes = std::min(room, static_cast<qsizetype>(samples.size_bytes()) / kFrameBytes * kFrameBytes);
    if (bytes <= 0) return 0;
    const qint64 taken = feed_->write(reinterpret_cast<const char*>(samples.data()), bytes);
    return taken <= 0 ? 0 : static_cast<std::size_t>(taken) / sizeof(float);
}

double DeviceSoundOutput::played() const {
    if (feed_ == nullptr) return 0;
    // The sink counts what its sound server has played out, the device's own delay taken off:
    // the sound still waiting in the stream is not in it.
    const double heard = static_cast<double>(sink_->processedUSecs()) / 1e6;
    return std::max(heard, clock_.now() - startedAt_ - kStallSlack);
}

double DeviceSoundOutput::queued() const {
    if (feed_ == nullptr) return 0;
    const qsizetype waiting = std::max<qsizetype>(0, sink_->bufferSize() - sink_->bytesFree());
    return static_cast<double>(waiting / kFrameBytes) / kRate;
}

void DeviceSoundOutput::setVolume(float volume) { sink_->setVolume(volume); }

}  // namespace tarvi

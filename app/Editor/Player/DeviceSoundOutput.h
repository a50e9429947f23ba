#pragma once

#include <QAudioDevice>
#include <QAudioSink>
#include <QIODevice>
#include <memory>

#include "app/Editor/Player/SoundOutput.h"

namespace tarvi {

// Sound out through a device with Qt's audio sink, fed by pushing.
class DeviceSoundOutput final : public SoundOutput {
public:
    explicit DeviceSoundOutput(const QAudioDevice& device);
    // 48 kHz stereo float.
    static QAudioFormat format();
    ~DeviceSoundOutput() override;

    void start() override;
    void stop() override;
    std::size_t write(std::span<const float> samples) override;
    double played() const override;
    double queued() const override;
    void setVolume(float volume) override;

private:
    std::unique_ptr<QAudioSink> sink_;
    QIODevice* feed_ = nullptr;  // owned by the sink
};

}  // namespace tarvi

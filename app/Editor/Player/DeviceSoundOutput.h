#pragma once

#include <QAudioDevice>
#include <QAudioSink>
#include <QIODevice>
#include <memory>

#include "app/Editor/Clock.h"
#include "app/Editor/Player/SoundOutput.h"

namespace tarvi {

// Sound out through a device with Qt's audio sink, fed by pushing. What the device has played is
// the time heard; should the device stall, the clock carries time on a little behind, so that
// the picture never freezes on a sound server that stopped taking sound.
class DeviceSoundOutput final : public SoundOutput {
public:
    DeviceSoundOutput(const QAudioDevice& device, const Clock& clock);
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
    // How far the time heard may fall behind the clock before the clock carries it.
    static constexpr double kStallSlack = 0.25;

    const Clock& clock_;
    double startedAt_ = 0;
    std::unique_ptr<QAudioSink> sink_;
    QIODevice* feed_ = nullptr;  // owned by the sink
};

}  // namespace tarvi

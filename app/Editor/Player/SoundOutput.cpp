#include "app/Editor/Player/SoundOutput.h"

#include <QAudioFormat>
#include <QMediaDevices>

#include "app/Editor/Player/DeviceSoundOutput.h"
#include "app/Editor/Player/SilentSoundOutput.h"

namespace tarvi {

std::unique_ptr<SoundOutput> SoundOutput::standard(const Clock& clock) {
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull() || !device.isFormatSupported(DeviceSoundOutput::format()))
        return std::make_unique<SilentSoundOutput>(clock);
    return std::make_unique<DeviceSoundOutput>(device, clock);
}

}  // namespace tarvi

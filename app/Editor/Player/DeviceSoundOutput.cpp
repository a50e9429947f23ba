#include "app/Editor/Player/DeviceSoundOutput.h"

#include <QAudioSink>
#include <QIODevice>
#include <QMetaObject>
#include <QTimer>
#include <algorithm>
#include <vector>

namespace tarvi {

namespace {

constexpr qsizetype kFrameBytes = SoundOutput::kChannels * static_cast<qsizetype>(sizeof(float));

}  // namespace

// Qt's audio sink and the timer that feeds it; lives on the sound thread.
class DeviceSoundOutput::Sink {
public:
    Sink(DeviceSoundOutput& output, const QAudioDevice& device) : output_(output), sink_(device, format()) {
        // A quarter of a second asked for (the server may grant less): fed every few milliseconds,
        // the device would need less, but on a busy machine the sound thread itself may wait that
        // long for a processor. The time heard does not depend on it: the first sample handed on
        // is heard first.
        sink_.setBufferSize(kRate / 4 * kFrameBytes);
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(kFeedMilliseconds);
        QObject::connect(&timer_, &QTimer::timeout, [this] { output_.feed(run_, *this); });
    }

    ~Sink() { sink_.stop(); }

    Sink(const Sink&) = delete;
    Sink& operator=(const Sink&) = delete;

    void start(std::uint64_t run) {
        run_ = run;
        sink_.stop();
        sink_.reset();
        device_ = sink_.start();
        timer_.start();
        output_.feed(run_, *this);
    }

    void stop() {
        timer_.stop();
        sink_.stop();
        device_ = nullptr;
    }

    void setVolume(float volume) { sink_.setVolume(volume); }

    // Whole frames the device has room for.
    std::size_t room() const {
        if (device_ == nullptr) return 0;
        return static_cast<std::size_t>(std::max<qsizetype>(0, sink_.bytesFree() / kFrameBytes));
    }

    // Hands whole frames on; answers how many samples the device took.
    std::size_t hand(std::span<const float> samples) {
        if (device_ == nullptr || samples.empty()) return 0;
        const auto bytes = static_cast<qint64>(samples.size() / kChannels) * kFrameBytes;
        const qint64 taken = device_->write(reinterpret_cast<const char*>(samples.data()), bytes);
        return taken <= 0 ? 0 : static_cast<std::size_t>(taken / kFrameBytes) * kChannels;
    }

    // The device's count of seconds played out (the sound still waiting in the stream not in it).
    double count() const { return static_cast<double>(sink_.processedUSecs()) / 1e6; }

    // Seconds handed on and not yet played.
    double inDevice() const {
        const qsizetype waiting = std::max<qsizetype>(0, sink_.bufferSize() - sink_.bytesFree());
        return static_cast<double>(waiting / kFrameBytes) / kRate;
    }

private:
    DeviceSoundOutput& output_;
    QAudioSink sink_;
    QIODevice* device_ = nullptr;  // owned by the sink
    QTimer timer_;
    std::uint64_t run_ = 0;
};

QAudioFormat DeviceSoundOutput::format() {
    QAudioFormat format;
    format.setSampleRate(kRate);
    format.setChannelCount(kChannels);
    format.setSampleFormat(QAudioFormat::Float);
    return format;
}

DeviceSoundOutput::DeviceSoundOutput(const QAudioDevice& device, const Clock& clock) : clock_(clock) {
    thread_.setObjectName("sound");
    onSoundThread_.moveToThread(&thread_);
    thread_.start(QThread::TimeCriticalPriority);
    QMetaObject::invokeMethod(
        &onSoundThread_, [this, device] { sink_ = std::make_unique<Sink>(*this, device); },
        Qt::BlockingQueuedConnection);
}

DeviceSoundOutput::~DeviceSoundOutput() {
    QMetaObject::invokeMethod(&onSoundThread_, [this] { sink_.reset(); }, Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
}

void DeviceSoundOutput::start() {
    std::uint64_t run = 0;
    {
        std::lock_guard guard(lock_);
        run = ++shared_.run;
        shared_ = Shared{.run = run, .running = true};
    }
    startedAt_ = clock_.now();
    heard_.reset();
    QMetaObject::invokeMethod(&onSoundThread_, [this, run] { sink_->start(run); }, Qt::QueuedConnection);
}

void DeviceSoundOutput::stop() {
    {
        std::lock_guard guard(lock_);
        shared_ = Shared{.run = shared_.run + 1};
    }
    heard_.reset();
    QMetaObject::invokeMethod(&onSoundThread_, [this] { sink_->stop(); }, Qt::QueuedConnection);
}

std::size_t DeviceSoundOutput::write(std::span<const float> samples) {
    std::lock_guard guard(lock_);
    if (!shared_.running) return 0;
    constexpr auto most = static_cast<std::size_t>(kAhead * kRate) * kChannels;
    const std::size_t room = most - std::min(most, shared_.waiting.size());
    const std::size_t taken = std::min(room, samples.size()) / kChannels * kChannels;
    shared_.waiting.insert(shared_.waiting.end(), samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(taken));
    return taken;
}

void DeviceSoundOutput::feed(std::uint64_t run, Sink& sink) {
    std::vector<float> handing;
    {
        std::lock_guard guard(lock_);
        if (run != shared_.run || !shared_.running) return;
        const std::size_t samples = std::min(sink.room() * kChannels, shared_.waiting.size());
        handing.assign(shared_.waiting.begin(), shared_.waiting.begin() + static_cast<std::ptrdiff_t>(samples));
        shared_.waiting.erase(shared_.waiting.begin(), shared_.waiting.begin() + static_cast<std::ptrdiff_t>(samples));
    }
    const std::size_t taken = sink.hand(handing);
    const double now = clock_.now();
    const double count = sink.count();
    const double inDevice = sink.inDevice();
    std::lock_guard guard(lock_);
    if (run != shared_.run) return;
    // What the device did not take goes back to the front, to be handed on next time.
    shared_.waiting.insert(shared_.waiting.begin(), handing.begin() + static_cast<std::ptrdiff_t>(taken), handing.end());
    if (taken > 0 && !shared_.handedOn) shared_.handedOn = now;
    if (count != shared_.count) {
        shared_.count = count;
        shared_.countAt = now;
    }
    shared_.inDevice = inDevice;
}

double DeviceSoundOutput::played() const {
    double count = 0;
    double countAt = 0;
    const double now = clock_.now();
    {
        std::lock_guard guard(lock_);
        if (!shared_.running) return 0;
        if (!heard_) {
            const double stalledFrom = startedAt_ + kStallSlack;
            if (!shared_.handedOn && now < stalledFrom) return 0;
            heard_.emplace(std::min(shared_.handedOn.value_or(stalledFrom), stalledFrom));
        }
        count = shared_.count;
        countAt = shared_.countAt;
    }
    heard_->counted(count, countAt);
    return heard_->heard(now);
}

double DeviceSoundOutput::queued() const {
    std::lock_guard guard(lock_);
    if (!shared_.running) return 0;
    return static_cast<double>(shared_.waiting.size() / kChannels) / kRate + shared_.inDevice;
}

void DeviceSoundOutput::setVolume(float volume) {
    QMetaObject::invokeMethod(&onSoundThread_, [this, volume] { sink_->setVolume(volume); }, Qt::QueuedConnection);
}

}  // namespace tarvi

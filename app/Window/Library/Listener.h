#pragma once

#include <memory>
#include <optional>

#include <QObject>

#include "app/Window/Library/ListenerBackend.h"
#include "platform/system/Clock.h"
#include "platform/system/Files.h"

namespace tarvi {

class PreviewVolume;

// The sound browser's one preview player: plays one library file from a point, reports which file
// plays and how far it has got 30 times a second, and stops. Starting a preview stops the one
// before. The preview volume is read when a preview starts; later changes reach the next one.
// Signals are sent only when a value changes. Main thread only.
class Listener : public QObject {
    Q_OBJECT
public:
    static constexpr double kTick = 1.0 / 30;

    Listener(std::unique_ptr<ListenerBackend> backend, Clock& clock, PreviewVolume& volume, QObject* parent = nullptr);
    // The application's: the sound device (or a silent output), the process's clock and volume.
    static std::unique_ptr<Listener> standard();
    ~Listener() override;

    // The file playing; none when nothing plays.
    const std::optional<Path>& file() const { return file_; }
    // The position last reported, in seconds from the file's start; kept after a preview ends.
    double at() const { return at_; }

    // Plays the file from `from` seconds, after stopping any preview; a file that cannot be opened
    // plays nothing and says nothing.
    void play(const Path& file, double from);
    void stop();

signals:
    void fileChanged();
    void atChanged();

private:
    void tick();
    void setFile(std::optional<Path> file);
    void setAt(double at);

    std::unique_ptr<ListenerBackend> backend_;
    Clock& clock_;
    PreviewVolume& volume_;
    std::optional<Path> file_;
    double at_ = 0;
    std::unique_ptr<ListenerBackend::Preview> player_;
    Clock::Timer timer_;
};

}  // namespace tarvi

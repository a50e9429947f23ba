/*
 * Drives a preview by a chain of single timers: play() starts a player and sets the first tick,
 * and a tick feeds the player, reports its time and sets the next, until the player is done and
 * stop() clears up.
 */
#include "app/Window/Library/Listener.h"

#include <cmath>

#include "app/Editor/PreviewVolume.h"
#include "app/Editor/QtClock.h"
#include "app/Window/Library/PcmListenerBackend.h"

namespace tarvi {

Listener::Listener(std::unique_ptr<ListenerBackend> backend, Clock& clock, PreviewVolume& volume, QObject* parent)
    : QObject(parent), backend_(std::move(backend)), clock_(clock), volume_(volume) {}

std::unique_ptr<Listener> Listener::standard() {
    QtClock& clock = QtClock::shared();
    return std::make_unique<Listener>(std::make_unique<PcmListenerBackend>(clock), clock, PreviewVolume::shared());
}

Listener::~Listener() {
    // The pending tick holds this object's address, so it must not outlive it.
    timer_.cancel();
    player_.reset();
}

void Listener::stop() {
    player_.reset();
    timer_.cancel();
    setFile(std::nullopt);
}

void Listener::play(const Path& file, double from) {
    stop();
    const double start = std::isfinite(from) ? std::max(0.0, from) : 0.0;
    player_ = backend_->play(file, start, volume_.gain());
    if (!player_) return;
    setFile(file);
    setAt(start);
    timer_ = clock_.after(kTick, [this] { tick(); });
}

void Listener::tick() {
    // A slot on fileChanged or atChanged may call stop() just before the timer is set; such a tick
    // ends the chain here.
    if (!player_) return;
    player_->feed();
    if (!player_->playing()) {
        stop();
        return;
    }
    setAt(player_->time());
    timer_ = clock_.after(kTick, [this] { tick(); });
}

void Listener::setFile(std::optional<Path> file) {
    if (file == file_) return;
    file_ = std::move(file);
    emit fileChanged();
}

void Listener::setAt(double at) {
    if (at == at_) return;
    at_ = at;
    emit atChanged();
}

}  // namespace tarvi

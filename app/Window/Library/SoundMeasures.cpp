/*
 * Each wanted file passes from waiting_ through running_ into done_, or into away_ when its
 * contents are not on this machine. next() moves files along whenever fewer than limit_ are
 * running, so it is called both when a file joins the queue and when a measuring comes back. The
 * worker gets only copies of the measurer, the path and a stop token, while the four collections
 * are changed outside the worker's job.
 */
#include "app/Window/Library/SoundMeasures.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "app/Editor/Handback.h"
#include "app/Editor/Workers.h"
#include "core/Playbooks/Library.h"
#include "platform/media/Asset.h"

namespace tarvi {

SoundMeasures::Measure SoundMeasures::standard(const Path& file, std::stop_token stop) {
    Measure measure;
    try {
        const double length = Asset::load(file).duration;
        // NaN, infinity, zero and negative durations all become 0, the value for an unknown
        // length.
        measure.length = std::isfinite(length) && length > 0 ? length : 0;
    } catch (const std::exception&) {
        // No length: the row shows none and listens from the start.
    }
    try {
        // A separate try keeps the two results independent: a file whose duration cannot be read
        // may still get its loudness, and the reverse.
        if (!stop.stop_requested()) measure.loudness = Loudness::ofFile(file, stop);
    } catch (const std::exception&) {
        // No waveform; the length and listening are not affected.
    }
    return measure;
}

SoundMeasures::SoundMeasures(Measurer measurer, int limit, QObject* parent)
    : QObject(parent), measurer_(std::move(measurer)), limit_(std::max(1, limit)) {}

SoundMeasures::~SoundMeasures() {
    for (auto& [file, stop] : running_) stop->request_stop();
}

// The pointer stays good while other results come in, as a std::map does not move its entries and
// none is erased from done_.
const SoundMeasures::Measure* SoundMeasures::find(const Path& file) const {
    const auto found = done_.find(file);
    return found == done_.end() ? nullptr : &found->second;
}

void SoundMeasures::want(const Path& file) {
    if (done_.contains(file) || running_.contains(file) || away_.contains(file) ||
        std::find(waiting_.begin(), waiting_.end(), file) != waiting_.end())
        return;
    if (!Library::here(file)) {
        away_.insert(file);
        return;
    }
    waiting_.push_back(file);
    next();
}

void SoundMeasures::keepOnly(const std::set<Path>& inView) {
    std::erase_if(waiting_, [&inView](const Path& file) { return !inView.contains(file); });
    for (auto& [file, stop] : running_)
        if (!inView.contains(file)) stop->request_stop();
}

void SoundMeasures::forgetAway() { away_.clear(); }

void SoundMeasures::next() {
    while (static_cast<int>(running_.size()) < limit_ && !waiting_.empty()) {
        const Path file = waiting_.front();
        waiting_.erase(waiting_.begin());
        auto stop = std::make_shared<std::stop_source>();
        // The file counts as running before its job starts, so want() turns down a second request
        // for it.
        running_[file] = stop;
        QFuture<Measure> measuring =
            Workers::run([measurer = measurer_, file, token = stop->get_token()] { return measurer(file, token); });
        Handback::whenDone(*this, measuring, [this, file, stop](Measure measure) {
            // Leaving running_ first frees the place that next() fills below, also after a stopped
            // measuring.
            running_.erase(file);
            // A measuring stopped half way is not kept: the file is measured again in view.
            if (!stop->stop_requested()) {
                done_[file] = std::move(measure);
                emit measured(file);
            }
            next();
        });
    }
}

}  // namespace tarvi

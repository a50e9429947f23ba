/*
 * Runs one coroutine per wanted list on the main thread, taking remembered stills directly and
 * awaiting a worker for the others. A job counter ties each run to its list: a newer list raises
 * the counter, and the older run stops when it next compares. Results end up in one map of
 * pictures, which is trimmed when the list changes.
 */
#include "app/Window/Stills/StillLoader.h"

#include <QFuture>
#include <QPointer>

#include <QCoro/QCoroFuture>

#include "app/Editor/Workers.h"
#include "app/Window/Stills/StillPicture.h"

namespace tarvi {

namespace {

// As many stills as the filmstrips keep in memory: enough for a few screens of strips.
constexpr std::size_t keptLimit = Filmstrip::memoryLimit;

}  // namespace

StillLoader::StillLoader(QObject* parent) : QObject(parent) {}

StillLoader::~StillLoader() = default;

void StillLoader::want(std::vector<Wanted> wanted) {
    // Dropped before the comparison, so equal lists match whatever empty entries they came with,
    // and later code can dereference each filmstrip.
    std::erase_if(wanted, [](const Wanted& one) { return !one.filmstrip; });
    if (wanted == wanted_) return;
    wanted_ = std::move(wanted);
    prune();
    run(++job_, wanted_);
}

QImage StillLoader::picture(const Uuid& source, std::int64_t second) const {
    const auto found = pictures_.find({source, second});
    return found == pictures_.end() ? QImage() : found->second;
}

// The list is taken by value because the coroutine outlives the call and wanted_ may be replaced
// while it waits.
QCoro::Task<> StillLoader::run(std::uint64_t job, std::vector<Wanted> wanted) {
    QPointer<StillLoader> self(this);
    busy_ = true;
    for (const Wanted& one : wanted) {
        // Checked before each still: the loader may have been destroyed during the wait, or a
        // listener to loaded() may have asked for another list.
        if (!self || self->job_ != job) break;
        const Key key{one.filmstrip->source(), one.second};
        if (self->pictures_.contains(key)) continue;
        if (Filmstrip::Still known = one.filmstrip->still(one.second)) {
            self->store(key, known);
        } else {
            QFuture<Filmstrip::Still> making =
                Workers::runGivingWay([filmstrip = one.filmstrip, second = one.second] {
                    return filmstrip->make(second);
                });
            const Filmstrip::Still made = co_await making;
            // Stored even if the job was replaced meanwhile, so finished work is not wasted.
            if (self) self->store(key, made);
        }
    }
    // A replaced job leaves the flag alone, since it now belongs to the newer one.
    if (self && self->job_ == job) self->busy_ = false;
}

void StillLoader::store(const Key& key, const Filmstrip::Still& still) {
    if (QImage picture = StillPicture::image(still); !picture.isNull())
        pictures_.insert_or_assign(key, std::move(picture));
    else
        pictures_.erase(key);
    emit loaded();
}

void StillLoader::prune() {
    if (pictures_.size() <= keptLimit) return;
    std::map<Key, QImage> kept;
    for (const Wanted& one : wanted_) {
        const Key key{one.filmstrip->source(), one.second};
        // Extracting moves the map node without copying; a key wanted twice is simply not found
        // the second time.
        if (auto found = pictures_.find(key); found != pictures_.end()) kept.insert(pictures_.extract(found));
    }
    pictures_ = std::move(kept);
}

}  // namespace tarvi

#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <QCoro/QCoroTask>
#include <QImage>
#include <QObject>

#include "core/Intake/Filmstrip.h"
#include "platform/system/Uuid.h"

namespace tarvi {

// Loads the stills a strip shows, one at a time and in the order asked (left to right), and
// keeps them for drawing. A still already in the filmstrip's memory is taken at once; any other
// is made on a worker through Filmstrip::make while the main thread goes on. Asking for another
// list stops the running job before its next still (the still it waits for is still kept) and
// starts one for the new list; asking for the same list again changes nothing.
//
// Main thread only; the filmstrips guard themselves for the workers.
class StillLoader : public QObject {
    Q_OBJECT
public:
    // One still of a source: its still cache and the whole second.
    struct Wanted {
        std::shared_ptr<Filmstrip> filmstrip;
        std::int64_t second = 0;

        bool operator==(const Wanted&) const = default;
    };

    explicit StillLoader(QObject* parent = nullptr);
    ~StillLoader() override;

    // The stills to show now, in the order to load them. Entries without a filmstrip are skipped.
    void want(std::vector<Wanted> wanted);

    // The loaded picture of a source's second; null when it is not loaded (or cannot be made).
    QImage picture(const Uuid& source, std::int64_t second) const;

    // Whether a job is still making stills.
    bool busy() const { return busy_; }

signals:
    // A still was stored (or found missing).
    void loaded();

private:
    using Key = std::pair<Uuid, std::int64_t>;

    QCoro::Task<> run(std::uint64_t job, std::vector<Wanted> wanted);
    void store(const Key& key, const Filmstrip::Still& still);
    // Keeps the loaded stills from growing without end: past the limit, only the wanted stay.
    void prune();

    std::vector<Wanted> wanted_;
    std::map<Key, QImage> pictures_;
    std::uint64_t job_ = 0;
    bool busy_ = false;
};

}  // namespace tarvi

#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stop_token>
#include <vector>

#include <QObject>

#include "core/Intake/Loudness.h"
#include "platform/system/Files.h"

namespace tarvi {

// The length and loudness curve of the library files the sound page shows, measured on workers a
// few at a time, only while wanted: a file no longer in view is dropped from the queue, or its
// measuring stopped. Results are kept while the object lives. A file whose contents are still in
// the cloud is not measured until forgetAway(). Main thread only.
class SoundMeasures : public QObject {
    Q_OBJECT
public:
    struct Measure {
        // Seconds; 0 when unknown, also for a length that is not a finite, positive number.
        double length = 0;
        std::optional<Loudness> loudness;
    };
    // Measures one file; runs on a worker.
    using Measurer = std::function<Measure(const Path&, std::stop_token)>;

    // The file's duration as its container tells it and its loudness at 100 levels a second.
    static Measure standard(const Path& file, std::stop_token stop);

    explicit SoundMeasures(Measurer measurer = standard, int limit = 2, QObject* parent = nullptr);
    ~SoundMeasures() override;

    // The measure of a file when it is in.
    const Measure* find(const Path& file) const;
    // Asks for the file's measure unless it is in, asked for, or away.
    void want(const Path& file);
    // Drops what is not among the files in view.
    void keepOnly(const std::set<Path>& inView);
    // The files found away are tried again when next wanted.
    void forgetAway();

    std::size_t running() const { return running_.size(); }

signals:
    void measured(const Path& file);

private:
    void next();

    Measurer measurer_;
    int limit_;
    std::map<Path, Measure> done_;
    std::vector<Path> waiting_;
    std::map<Path, std::shared_ptr<std::stop_source>> running_;
    std::set<Path> away_;
};

}  // namespace tarvi

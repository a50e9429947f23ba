#pragma once

#include <optional>

#include "app/Editor/PreviewVolume.h"

namespace tarvi {

// Keeps the preview level and mute in memory and counts the writes, so tests never touch the
// user's defaults.
class MemoryVolumeStore final : public PreviewVolume::Store {
public:
    struct Values {
        std::optional<double> level;
        std::optional<bool> muted;
        int writes = 0;
    };

    explicit MemoryVolumeStore(Values& values) : values_(values) {}

    std::optional<double> level() const override { return values_.level; }
    std::optional<bool> muted() const override { return values_.muted; }
    void write(double level, bool muted) override {
        values_.level = level;
        values_.muted = muted;
        ++values_.writes;
    }

private:
    Values& values_;
};

}  // namespace tarvi

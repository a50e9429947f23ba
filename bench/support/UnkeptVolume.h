#pragma once

#include <optional>

#include "app/Editor/PreviewVolume.h"

namespace tarvi::bench {

// A preview volume at full level, unmuted and kept nowhere, so that benchmarks leave the user's
// defaults alone.
class UnkeptVolume final : public PreviewVolume::Store {
public:
    std::optional<double> level() const override { return 1.0; }
    std::optional<bool> muted() const override { return false; }
    void write(double, bool) override {}
};

}  // namespace tarvi::bench

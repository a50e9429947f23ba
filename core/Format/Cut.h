#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/Uuid.h"

namespace tarvi {

// The playbook that draws a cut's picture when the cut has no footage.
struct Generator {
    std::string playbook;
    std::int64_t version = 0;
    // Parameter values by name; absent: the playbook's own defaults.
    std::optional<std::map<std::string, std::string>> values;

    bool operator==(const Generator&) const = default;
};

// One span [start, end) of a source, in seconds of source time, placed in a video or an idea.
struct Cut {
    Uuid id = Uuid::random();
    // The source whose footage plays; for a generated cut an id that names no source.
    Uuid source;
    double start = 0;
    double end = 0;
    // The cut's part in the story as a kit named it ("setup", "payoff", …); any text.
    std::optional<std::string> role;
    std::optional<Generator> generator;
    // True when the user muted the cut's sound; the mute rules write true or absent, never false.
    std::optional<bool> muted;

    // A cut that shows a playbook for at least 0.1 s (a length that is not a number gives 0.1)
    // instead of footage, on a fresh source id that names no source.
    static Cut generated(std::string playbook, std::int64_t version,
                         std::optional<std::map<std::string, std::string>> values, double length);

    // end − start, not clamped.
    double length() const { return end - start; }

    bool operator==(const Cut&) const = default;
};

// The sum of the cuts' lengths, in order from 0: how long a video or an idea plays.
double lengthOf(const std::vector<Cut>& cuts);

}  // namespace tarvi

#pragma once

#include <optional>
#include <set>

#include "core/Picking/Samples.h"

namespace tarvi::picking {

// How samples are weighed and joined into picks, with the ways voice and loudness count.
struct PickRules {
    // What a feature of a sample (heard in a voiced stretch, or loud) does to its score.
    enum class Behaviour {
        include,  // the sample scores 1 whatever its measures
        prefer,   // +0.15
        ignore,
        avoid,    // −0.15
        exclude,  // no score
    };

    double sharpness = 1;  // weights of the three measures
    double exposure = 1;
    double steadiness = 1;
    double least = 0.6;    // the least score (0…1) of a good sample
    double shortest = 2;   // seconds: the shortest run of good samples that gives a pick
    double longest = 10;   // seconds: the longest pick; longer runs give their best window
    double bridge = 0.5;   // seconds of samples that are not good that a run may bridge
    // When present, only samples whose move is in the set are scored.
    std::optional<std::set<Samples::Move>> moves;
    Behaviour voice = Behaviour::prefer;
    Behaviour loud = Behaviour::prefer;

    static PickRules vlog();
    static PickRules action();
    static PickRules scenery();

    bool operator==(const PickRules&) const = default;
};

}  // namespace tarvi::picking

template <>
struct tarvi::RawValues<tarvi::picking::PickRules::Behaviour> {
    using Behaviour = picking::PickRules::Behaviour;
    static constexpr std::array table{std::pair{Behaviour::include, std::string_view("include")},
                                      std::pair{Behaviour::prefer, std::string_view("prefer")},
                                      std::pair{Behaviour::ignore, std::string_view("ignore")},
                                      std::pair{Behaviour::avoid, std::string_view("avoid")},
                                      std::pair{Behaviour::exclude, std::string_view("exclude")}};
};

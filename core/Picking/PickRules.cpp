/*
 * Builds three ready rule sets, each from the struct's defaults with a few fields overridden, so
 * changing a default also changes every preset that leaves that field alone.
 */
#include "core/Picking/PickRules.h"

namespace tarvi::picking {

PickRules PickRules::vlog() {
    PickRules rules;
    rules.steadiness = 1.5;
    rules.voice = Behaviour::include;
    return rules;
}

PickRules PickRules::action() {
    PickRules rules;
    rules.steadiness = 0.4;
    rules.least = 0.5;
    rules.shortest = 1.5;
    rules.longest = 6;
    rules.loud = Behaviour::include;
    return rules;
}

PickRules PickRules::scenery() {
    PickRules rules;
    rules.sharpness = 1.5;
    rules.exposure = 1.5;
    rules.least = 0.7;
    rules.shortest = 3;
    rules.longest = 8;
    // Samples with other moves get no score, so no run bridges them.
    rules.moves = std::set{Samples::Move::still, Samples::Move::pan, Samples::Move::tilt};
    rules.voice = Behaviour::ignore;
    rules.loud = Behaviour::ignore;
    return rules;
}

}  // namespace tarvi::picking

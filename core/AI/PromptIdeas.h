#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/AI/SeededRandom.h"

// Ready-made requests for a connected assistant, filled from what the owner picked or, where
// nothing is picked, from what the project holds, chosen by a seeded generator: the same seed and
// material always give the same suggestions.
namespace tarvi::PromptIdeas {

// What a template can be filled with.
struct Slots {
    std::optional<std::string> pickedVideo;   // the picked video's tag
    std::optional<std::string> pickedClip;    // the picked clip's tag
    std::vector<std::string> pickedClips;     // the picked clips' tags
    std::optional<std::string> pickedSource;  // the picked source's file name
    std::vector<std::string> videos;          // the project's video tags
    std::vector<std::string> clips;           // the project's clip tags
    std::vector<std::string> sources;         // the project's source file names
    std::vector<std::string> lines;           // transcript line tags

    bool operator==(const Slots&) const = default;
};

// The 24 templates, naming their subject by "{video}", "{clip}", "{clips}", "{source}", "{line}".
extern const std::array<std::string_view, 24> all;

// Up to `count` filled templates, taken from a shuffle of all; templates that cannot be filled
// are passed over. The generator advances.
std::vector<std::string> choose(int count, const Slots& slots, SeededRandom& random);

// The template with its placeholders filled, or nothing when one of them cannot be. The generator
// advances by the same draws whichever placeholders the template holds, up to the first that fails.
std::optional<std::string> fill(std::string_view pattern, const Slots& slots, SeededRandom& random);

}  // namespace tarvi::PromptIdeas

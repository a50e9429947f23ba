#pragma once

#include <memory>
#include <optional>

#include "platform/graphics/Image.h"

namespace tarvi {

// Finds the subject of a picture (people, animals, objects standing out in front) for cut-out
// layers. No model for it ships on this system, so the standing segmenter finds no subject and
// cut-out layers show uncut; tests put in their own.
class Segmenter {
public:
    virtual ~Segmenter() = default;
    // A grey mask of the picture's size (white where the subject is), or nothing when no subject
    // is found. Runs on the drawing thread; must be thread-safe.
    virtual std::optional<graphics::Image> mask(const graphics::Image& picture) const = 0;

    // The segmenter that never finds a subject.
    static std::shared_ptr<const Segmenter> none();
};

}  // namespace tarvi

/*
 * Supplies one shared, stateless segmenter that finds no subject in any picture, created on the
 * first call and reused afterwards.
 */
#include "core/Playbooks/Segmenter.h"

namespace tarvi {
namespace {

class NoSubject final : public Segmenter {
public:
    std::optional<graphics::Image> mask(const graphics::Image&) const override { return std::nullopt; }
};

}  // namespace

std::shared_ptr<const Segmenter> Segmenter::none() {
    static const auto segmenter = std::make_shared<const NoSubject>();
    return segmenter;
}

}  // namespace tarvi

#include "core/Render/Renderer.h"

namespace tarvi::Renderer {

graphics::Image fade(const graphics::Image& image, double opacity) { return image.faded(opacity); }

}  // namespace tarvi::Renderer

#pragma once

#include <cairo.h>

#include <optional>
#include <vector>

#include "platform/graphics/Affine.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/PixelBuffer.h"
#include "platform/graphics/Rect.h"

namespace tarvi::graphics {

// How a node is asked to paint: onto `context`, whose user space is the node's own space and
// whose clip already holds every crop; with the fade, the edge clamp (a rectangle in node
// space, or none) and the Cairo operator of the painting.
struct PaintRequest {
    cairo_t* context = nullptr;
    double opacity = 1;
    const Rect* clamp = nullptr;
    cairo_operator_t op = CAIRO_OPERATOR_OVER;
    bool targetClear = false;
};

class ImageNode;

// A part of a picture that shows one node's own samples and nothing else: opaque, unfaded, with
// nothing over it, laid through a map that scales and moves but neither turns nor flips. Whoever
// holds the node's samples in another form can make the part from them directly.
struct SampledPart {
    // The part, in the space of the picture asked.
    Rect area;
    const ImageNode* node = nullptr;
    // The picture's space to the node's.
    Affine toNode;
};

// A picture laid by source over onto the sampled parts under it, clear but within `area` (whole
// pixels, in the space of the picture asked): its pixels there, laid over what the parts make,
// give the picture asked.
struct InkLayer {
    Image picture;
    Rect area;
};

// One kind of picture (pixels, a generator, a filter, a blend). Nodes are immutable and may
// be painted from several threads at once.
class ImageNode {
public:
    virtual ~ImageNode() = default;
    virtual Rect extent() const = 0;
    // Where within the extent the node may show anything (node space); clear beyond. The whole
    // extent unless the node knows better.
    virtual Rect inkExtent() const { return extent(); }
    virtual void paint(const PaintRequest& request) const = 0;
    // The node's pixels over `area` (whole pixels inside the extent) in a buffer of their own
    // when the node has them without painting, so a render need not copy them; else nothing.
    virtual std::optional<PixelBuffer> pixelsOf(const Rect& area) const;
    // True only when every pixel the node has over `area` (node space) is surely opaque; false
    // when that is not known. Lets source over skip what an opaque picture hides.
    virtual bool opaqueOver(const Rect& area) const;
    // Appends the sampled parts that together make `area` (node space) and returns true, when all
    // of it is made so; false otherwise, with what was appended of no use. `clamped`: the node's
    // edge pixels repeat beyond its extent. With `layers`, layers of ink over the parts may make
    // some of it (see Image::sampledParts).
    virtual bool sampledParts(const Rect& area, bool clamped, std::vector<SampledPart>& parts,
                              std::vector<InkLayer>* layers) const;
};

// A node whose pixels are worked out for the part of it that is needed (filters, blends,
// noise) and then painted like a pixel buffer.
class ComputedNode : public ImageNode {
public:
    void paint(const PaintRequest& request) const override;
    std::optional<PixelBuffer> pixelsOf(const Rect& area) const override { return renderArea(area); }
    // The node's pixels over `area` (whole pixels, inside the extent, finite and not empty).
    virtual PixelBuffer renderArea(const Rect& area) const = 0;
};

namespace Painting {
// Paints pixels whose lower-left corner sits at `origin` in the context's user space, each
// pixel `pixelSize` units wide and high.
void paintPixels(const PaintRequest& request, const PixelBuffer& pixels, Point origin, double pixelSize = 1);
// The same, one unit a pixel, for pixels clear outside `ink` (see inkBox): only the ink is read
// and laid, so a picture with wide clear margins (a line of text, a sticker) costs what it shows.
void paintInk(const PaintRequest& request, const PixelBuffer& pixels, const PixelBox& ink, Point origin);
// The part of a node of the given extent that the request can show, on whole pixels; empty when
// nothing shows.
Rect visibleArea(const PaintRequest& request, const Rect& extent);
}  // namespace Painting

}  // namespace tarvi::graphics

#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/graphics/Affine.h"
#include "platform/graphics/PixelBuffer.h"
#include "platform/graphics/Rect.h"

typedef struct _cairo cairo_t;

namespace tarvi::graphics {

class ImageNode;
struct InkLayer;
struct SampledPart;

// A picture as a recipe: an immutable value with an extent in a y-up space (origin at the
// lower left), made from a pixel buffer, a generator or a filter of other pictures. Moves,
// crops and fades are kept pending on the value and resolved when pixels are needed, so a
// chain of transforms resamples only once. Copies are cheap and share everything; a picture
// may be rendered from several threads at once.
class Image {
public:
    // The empty picture: no extent, draws nothing.
    Image() = default;
    // The pixels, with the extent (0, 0, width, height).
    explicit Image(PixelBuffer pixels);
    explicit Image(std::shared_ptr<const PixelBuffer> pixels);
    explicit Image(std::shared_ptr<const ImageNode> node);

    Rect extent() const;
    bool isEmpty() const { return extent().isEmpty(); }
    // Where within the extent the picture may show anything, filtering included; clear beyond.
    Rect inkExtent() const;

    // The picture moved by the map; a map that collapses the plane gives the empty picture.
    Image transformed(const Affine& map) const;
    Image translated(double dx, double dy) const { return transformed(Affine::translation(dx, dy)); }
    Image cropped(const Rect& rect) const;
    // All four channels multiplied by the opacity held within 0…1: on premultiplied colour a
    // plain fade. A NaN opacity counts as 0.
    Image faded(double opacity) const;
    // The edge pixels repeated without end, so filters that look beyond the edges see no
    // transparency; the extent becomes infinite.
    Image clampedToExtent() const;
    // This picture laid over the background (source over).
    Image composited(const Image& background) const;

    // True only when every pixel the picture shows over the area is surely opaque (false when
    // that is not known), so what lies under it there need not be drawn.
    bool opaqueOver(const Rect& area) const;

    // Appends the parts that make up the area (whole pixels) when every pixel of it shows, opaque
    // and unchanged, the samples of nodes merely scaled and moved (see SampledPart), and returns
    // true; false, with what was appended of no use, when some pixel is drawn otherwise. With
    // `layers`, pictures laid by source over parts that are so made may show ink over them too:
    // the parts are those under the layers, and the layers are appended, lowest first.
    bool sampledParts(const Rect& area, std::vector<SampledPart>& parts, std::vector<InkLayer>* layers = nullptr) const;

    // The pixels of the region (rounded out to whole pixels; an infinite or empty region
    // gives an empty buffer), transparent where the picture does not reach.
    PixelBuffer render(const Rect& region) const;
    // Paints the picture over what the target holds; the target covers `region`.
    void renderInto(PixelBuffer& target, const Rect& region) const;

    // Paints onto a Cairo context whose user space is this picture's space. `targetClear`
    // promises the target is transparent where the picture reaches, which lets blends paint
    // straight onto it. Used by the picture kinds themselves.
    void paint(cairo_t* context, int cairoOperator, bool targetClear) const;

private:
    std::shared_ptr<const ImageNode> node_;
    // Pending operations, in the order they apply: edges clamped to `clamp_` (node space),
    // the map to this picture's space, the crop (this picture's space), the fade.
    bool clamped_ = false;
    Rect clamp_;
    Affine transform_;
    Rect crop_ = Rect::infinite();
    double opacity_ = 1;

    // The node's own pixels over the area when nothing pending changes them there.
    std::optional<PixelBuffer> unpaintedPixels(const Rect& area) const;
    bool movesByWholePixels() const;
    bool isPlain() const { return !clamped_ && transform_.isIdentity() && crop_.isInfinite() && opacity_ == 1; }
    // This picture with its pending state folded into a node of its own.
    Image nested() const;
};

}  // namespace tarvi::graphics

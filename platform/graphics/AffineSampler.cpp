#include "platform/graphics/AffineSampler.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/graphics/BilinearRows.h"
#include "platform/graphics/PixelBuffer.h"

namespace tarvi::graphics {
namespace {

using BilinearRows::askAhead;
using BilinearRows::fraction;

constexpr std::int64_t kOne = 1 << 16;
constexpr std::int64_t kHalf = kOne / 2;
// Sizes and strides up to this keep every position and offset inside a row within 32 bits.
constexpr int kLargestSize = kLargestSide;
// Map entries up to this keep the 16.16 products of a position within 64 bits.
constexpr double kLargestFactor = 16384;
constexpr double kLargestMove = 1 << 30;

// Columns [first, end) of a row.
struct Span {
    int first = 0;
    int end = 0;

    int count() const { return end - first; }
    Span intersection(const Span& other) const {
        const int from = std::max(first, other.first);
        return {from, std::max(from, std::min(end, other.end))};
    }
};

std::int64_t ceilingOfQuotient(std::int64_t n, std::int64_t positive) {
    const std::int64_t q = n / positive;
    return n % positive > 0 ? q + 1 : q;
}

// The columns i of 0…count−1 at which lo ≤ start + i·step < hi.
Span columnsWithin(std::int64_t start, std::int64_t step, std::int64_t lo, std::int64_t hi, int count) {
    if (step < 0) return columnsWithin(-start, -step, 1 - hi, 1 - lo, count);
    if (step == 0) return lo <= start && start < hi ? Span{0, count} : Span{0, 0};
    const std::int64_t first = std::clamp<std::int64_t>(ceilingOfQuotient(lo - start, step), 0, count);
    const std::int64_t end = std::clamp<std::int64_t>(ceilingOfQuotient(hi - start, step), first, count);
    return {static_cast<int>(first), static_cast<int>(end)};
}

std::uint32_t opacityByte(double opacity) {
    const double unit = std::isnan(opacity) ? 0.0 : std::clamp(opacity, 0.0, 1.0);
    // Cairo's rounding: to 16 bits, of which pixman keeps the top 8.
    return static_cast<std::uint32_t>(unit * 65535 + 0.5) >> 8;
}

}  // namespace

// Working memory of one painting.
struct AffineSampler::Scratch {
    // A row of samples before they are laid onto the target.
    std::vector<std::uint32_t> samples;
    // For maps without a turn: the columns of every row's inside (where it has one), the source
    // column that each of its pixels reads first and the weights of its two reads (see
    // mixAcross), and the last two source rows mixed across at them (the row each holds, or −1).
    Span across;
    std::vector<std::int32_t> columns;
    std::vector<std::uint16_t> weights;
    std::vector<std::uint16_t> rightWeights;  // each pixel's right weight four times
    std::array<std::vector<std::uint16_t>, 2> mixed;
    std::array<int, 2> mixedRows{-1, -1};
};

std::optional<AffineSampler> AffineSampler::make(const SourceRows& source, bool opaque, const Affine& targetToSource,
                                                 Edges edges) {
    if (!source.first || source.width < 1 || source.height < 1 || source.width > kLargestSize ||
        source.height > kLargestSize || source.stride < source.width || source.stride > kLargestSize)
        return std::nullopt;
    if (!targetToSource.invertible()) return std::nullopt;
    const Affine& m = targetToSource;
    for (const double v : {m.a, m.b, m.c, m.d})
        if (!(std::abs(v) <= kLargestFactor)) return std::nullopt;
    if (!(std::abs(m.tx) <= kLargestMove && std::abs(m.ty) <= kLargestMove)) return std::nullopt;
    const auto fixed = [](double v) { return static_cast<std::int64_t>(std::llround(v * kOne)); };
    AffineSampler sampler;
    sampler.source_ = source;
    sampler.opaque_ = opaque;
    sampler.edges_ = edges;
    sampler.a_ = fixed(m.a);
    sampler.b_ = fixed(m.b);
    sampler.c_ = fixed(m.c);
    sampler.d_ = fixed(m.d);
    sampler.tx_ = fixed(m.tx);
    sampler.ty_ = fixed(m.ty);
    return sampler;
}

AffineSampler::Position AffineSampler::firstReadOf(int column, int row) const {
    // The pixel's centre through the fixed-point map, rounded as pixman does, then half a pixel
    // up and left to the first of the four reads around it.
    const std::int64_t x = column * kOne + kHalf, y = row * kOne + kHalf;
    return {((a_ * x + c_ * y + kHalf) >> 16) + tx_ - kHalf, ((b_ * x + d_ * y + kHalf) >> 16) + ty_ - kHalf};
}

bool AffineSampler::readsInside(const Position& p) const {
    return p.x >= 0 && p.x < (source_.width - 1) * kOne && p.y >= 0 && p.y < (source_.height - 1) * kOne;
}

bool AffineSampler::paint(const TargetRows& target, const PixelBox& box, double opacity, bool targetClear) const {
    if (target.width > kLargestSize || target.height > kLargestSize) return false;
    const PixelBox area = box.intersection(target.bounds());
    const std::uint32_t alpha = opacityByte(opacity);
    if (area.isEmpty() || alpha == 0) return true;
    Scratch scratch;
    scratch.samples.resize(static_cast<std::size_t>(area.width()));
    if (b_ == 0 && c_ == 0) {
        // Every row reads the same columns: those of its inside are worked out once.
        const std::int64_t x = firstReadOf(area.left, area.top).x;
        scratch.across = columnsWithin(x, a_, 0, (source_.width - 1) * kOne, area.width());
        for (int i = scratch.across.first; i < scratch.across.end; ++i) {
            scratch.columns.push_back(static_cast<std::int32_t>((x + i * a_) >> 16));
            const auto fx = static_cast<std::uint16_t>(fraction(x + i * a_));
            scratch.weights.insert(scratch.weights.end(), 4, static_cast<std::uint16_t>(128 - fx));
            scratch.weights.insert(scratch.weights.end(), 4, fx);
            scratch.rightWeights.insert(scratch.rightWeights.end(), 4, fx);
        }
        for (auto& lanes : scratch.mixed) lanes.resize(scratch.columns.size() * 4);
    }
    for (int y = area.top; y < area.bottom; ++y) {
        // Laying samples over the target reads it: the next row is asked for meanwhile.
        if (!targetClear && y + 1 < area.bottom) askAhead(target.row(y + 1) + area.left, area.width());
        paintRow(target.row(y), area.left, area.width(), y, alpha, targetClear, scratch);
    }
    return true;
}

const std::uint16_t* AffineSampler::mixedAcross(Scratch& scratch, int sourceRow, int keep) const {
    for (std::size_t slot = 0; slot < scratch.mixed.size(); ++slot)
        if (scratch.mixedRows[slot] == sourceRow) return scratch.mixed[slot].data();
    const std::size_t slot = scratch.mixedRows[0] == keep ? 1 : 0;
    const std::uint32_t* row = source_.row(sourceRow);
    const auto count = static_cast<int>(scratch.columns.size());
    // Rows are mixed two at a time, going down: the one after the pair is asked for meanwhile.
    if (sourceRow + 2 < source_.height && count > 0) {
        const std::int32_t from = std::min(scratch.columns.front(), scratch.columns.back());
        const std::int32_t to = std::max(scratch.columns.front(), scratch.columns.back()) + 2;
        askAhead(source_.row(sourceRow + 2) + from, to - from);
    }
    const BilinearRows::Columns columns{scratch.columns.data(), scratch.weights.data(), scratch.rightWeights.data(), count,
                                        a_ > 0 && a_ <= kOne};
    BilinearRows::mixAcross(row, source_.width, columns, scratch.mixed[slot].data());
    scratch.mixedRows[slot] = sourceRow;
    return scratch.mixed[slot].data();
}

void AffineSampler::paintRow(std::uint32_t* row, int left, int count, int y, std::uint32_t alpha, bool targetClear,
                             Scratch& scratch) const {
    std::uint32_t* samples = scratch.samples.data();
    const Position start = firstReadOf(left, y);
    const auto at = [&](int i) { return Position{start.x + i * a_, start.y + i * b_}; };
    const std::int64_t width = source_.width, height = source_.height;
    // Pixels none of whose reads touch the source come out transparent and change nothing.
    const Span touched = edges_ == Edges::repeated
                             ? Span{0, count}
                             : columnsWithin(start.x, a_, -kOne, width * kOne, count)
                                   .intersection(columnsWithin(start.y, b_, -kOne, height * kOne, count));
    Span inside = columnsWithin(start.x, a_, 0, (width - 1) * kOne, count)
                      .intersection(columnsWithin(start.y, b_, 0, (height - 1) * kOne, count))
                      .intersection(touched);
    if (inside.count() == 0) inside = {touched.end, touched.end};

    std::uint32_t* out = row + left;
    // Samples at full opacity replace the target where they are opaque or it is clear: the
    // inside goes straight onto it.
    const bool replaceInside = alpha == 255 && (opaque_ || targetClear);
    sampleRim(samples + touched.first, at(touched.first), inside.first - touched.first);
    if (inside.count() > 0) {
        const Position p = at(inside.first);
        std::uint32_t* destination = (replaceInside ? out : samples) + inside.first;
        if (inside.first == scratch.across.first && inside.end == scratch.across.end) {
            // Without a turn the inside is the same columns on every row, worked out once.
            const int top = static_cast<int>(p.y >> 16);
            const std::uint16_t* upper = mixedAcross(scratch, top, top + 1);
            const std::uint16_t* lower = mixedAcross(scratch, top + 1, top);
            BilinearRows::mixDown(upper, lower, fraction(p.y), inside.count(), destination);
        } else {
            BilinearRows::sampleInside(source_.first, static_cast<std::int32_t>(source_.stride),
                                       static_cast<std::int32_t>(p.x), static_cast<std::int32_t>(p.y),
                                       static_cast<std::int32_t>(a_), static_cast<std::int32_t>(b_), destination,
                                       inside.count());
        }
    }
    sampleRim(samples + inside.end, at(inside.end), touched.end - inside.end);

    const auto lay = [&](int first, int end) {
        if (end <= first) return;
        if (targetClear && alpha == 255) {
            std::copy_n(samples + first, end - first, out + first);
        } else if (targetClear) {
            BilinearRows::fadeRow(out + first, samples + first, end - first, alpha);
        } else {
            BilinearRows::overRow(out + first, samples + first, end - first, alpha);
        }
    };
    if (replaceInside) {
        lay(touched.first, inside.first);
        lay(inside.end, touched.end);
    } else {
        lay(touched.first, touched.end);
    }
}

void AffineSampler::sampleRim(std::uint32_t* out, Position p, int count) const {
    const std::int64_t lastX = source_.width - 1, lastY = source_.height - 1;
    const auto read = [&](std::int64_t x, std::int64_t y) -> std::uint32_t {
        if (edges_ == Edges::repeated) {
            x = std::clamp<std::int64_t>(x, 0, lastX);
            y = std::clamp<std::int64_t>(y, 0, lastY);
        } else if (x < 0 || x > lastX || y < 0 || y > lastY) {
            return 0;
        }
        return source_.row(static_cast<int>(y))[x];
    };
    for (int i = 0; i < count; ++i, p.x += a_, p.y += b_) {
        const std::int64_t x = p.x >> 16, y = p.y >> 16;
        out[i] = BilinearRows::interpolate(read(x, y), read(x + 1, y), read(x, y + 1), read(x + 1, y + 1), fraction(p.x),
                                           fraction(p.y));
    }
}

bool AffineSampler::coversOpaquely(const PixelBox& box) const {
    if (!opaque_ || box.isEmpty()) return false;
    if (edges_ == Edges::repeated) return true;
    // Positions move linearly along a row and monotonically from row to row, so the reads of
    // the four corner pixels bound all the others.
    const std::int64_t across = static_cast<std::int64_t>(box.width() - 1);
    for (const int y : {box.top, box.bottom - 1}) {
        const Position first = firstReadOf(box.left, y);
        if (!readsInside(first) || !readsInside({first.x + across * a_, first.y + across * b_})) return false;
    }
    return true;
}

}  // namespace tarvi::graphics

#include <gtest/gtest.h>

#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "platform/graphics/AffineSampler.h"
#include "platform/graphics/BilinearRows.h"
#include "platform/graphics/Noise.h"
#include "support/GuardedBuffer.h"

// The row kernels write (and read) rows that end against an inaccessible page, so that a kernel
// whose vector steps or tail run even one pixel past the row crashes the test. The widths cover
// every remainder of the eight-pixel steps several times over, and a wide row.

namespace tarvi::graphics {
namespace {

std::vector<int> rowWidths() {
    std::vector<int> widths;
    for (int width = 1; width <= 33; ++width) widths.push_back(width);
    for (int width = 64; width <= 80; ++width) widths.push_back(width);
    widths.push_back(1080);
    return widths;
}

// `count` pixels ending against the guard page, filled with varied opaque-ish colours.
struct GuardedPixels {
    explicit GuardedPixels(int count) : memory(static_cast<std::size_t>(count) * sizeof(std::uint32_t)) {
        for (int i = 0; i < count; ++i) pixels()[i] = 0x80000000u | (0x010307u * static_cast<std::uint32_t>(i + 1) & 0x7F7F7Fu);
    }
    std::uint32_t* pixels() { return memory.as<std::uint32_t>(); }

    GuardedBuffer memory;
};

TEST(RowKernelRoom, BilinearRowsWriteAndReadOnlyTheirRows) {
    constexpr std::int32_t kOne = 1 << 16;
    for (const int width : rowWidths()) {
        SCOPED_TRACE("width " + std::to_string(width));
        const auto count = static_cast<std::size_t>(width);

        // Two source rows, the second ending against the guard; every pixel reads its right and
        // lower neighbours, so the source is one column wider than the output.
        const int stride = width + 1;
        GuardedPixels source(2 * stride);
        GuardedPixels sampled(width);
        BilinearRows::sampleInside(source.pixels(), stride, kOne / 3, kOne / 5, kOne, 0, sampled.pixels(), width);

        // Mixed across at a doubling scale (neighbouring pixels read the same or the next
        // column), from a row exactly as wide as the last read needs and from one wider than a
        // vector step could reach (as a crop of a larger source reads), so that the steps are held
        // by the row's end in one and by the pixel count alone in the other.
        std::vector<std::int32_t> first(count);
        std::vector<std::uint16_t> weights(8 * count), rightWeights(4 * count);
        for (std::size_t i = 0; i < count; ++i) {
            first[i] = static_cast<std::int32_t>(i / 2);
            const auto right = static_cast<std::uint16_t>(i % 2 == 0 ? 32 : 96);
            for (std::size_t k = 0; k < 4; ++k) {
                weights[8 * i + k] = static_cast<std::uint16_t>(128 - right);
                weights[8 * i + 4 + k] = right;
                rightWeights[4 * i + k] = right;
            }
        }
        GuardedBuffer lanes(4 * count * sizeof(std::uint16_t));
        for (const int readable : {first.back() + 2, width + 9}) {
            GuardedPixels row(readable);
            for (const bool grows : {true, false}) {
                const BilinearRows::Columns columns{first.data(), weights.data(), rightWeights.data(), width, grows};
                BilinearRows::mixAcross(row.pixels(), readable, columns, lanes.as<std::uint16_t>());
            }
        }

        const std::vector<std::uint16_t> top(4 * count, 200), bottom(4 * count, 90);
        GuardedPixels mixed(width);
        BilinearRows::mixDown(top.data(), bottom.data(), 37, width, mixed.pixels());
        EXPECT_EQ(mixed.pixels()[width - 1] & 0xFF, (200u * 91 + 90u * 37) >> 8);

        GuardedPixels target(width);
        BilinearRows::fadeRow(target.pixels(), sampled.pixels(), width, 180);
        BilinearRows::overRow(target.pixels(), sampled.pixels(), width, 77);
    }
}

TEST(RowKernelRoom, NoiseFillsOnlyItsRow) {
    for (const int width : rowWidths()) {
        SCOPED_TRACE("width " + std::to_string(width));
        GuardedPixels row(width);
        Noise::fillRow(7, 13, 5, row.pixels(), static_cast<std::size_t>(width));
    }
}

TEST(RowKernelRoom, AffineSamplerPaintsOnlyTheTargetsBox) {
    // The source ends against a guard page too: the sampler's reads are held inside it.
    constexpr int kSourceWidth = 41, kSourceHeight = 29;
    GuardedPixels sourcePixels(kSourceWidth * kSourceHeight);
    const SourceRows source{sourcePixels.pixels(), kSourceWidth, kSourceHeight, kSourceWidth};
    for (const int height : {1, 3, 8}) {
        for (const int width : rowWidths()) {
            // The source stretched over the whole target (the mixed-across path), and the same
            // turned a little (every pixel sampled on its own), with its edges transparent and repeated.
            const Affine stretch = Affine::scale(double{kSourceWidth} / width, double{kSourceHeight} / height);
            const Affine turned = Affine::translation(kSourceWidth / 2.0, kSourceHeight / 2.0)
                                      .after(Affine::rotation(std::numbers::pi / 17))
                                      .after(stretch)
                                      .after(Affine::translation(-width / 2.0, -height / 2.0));
            // The whole target, crops against its right and its bottom edge, and a box reaching
            // past both, which the sampler holds to the target.
            const PixelBox boxes[] = {{0, 0, width, height},
                                      {width / 2, 0, width, height},
                                      {0, height / 2, width, height},
                                      {width / 3, height / 3, width, height},
                                      {width / 2, height / 2, width + 9, height + 2}};
            GuardedPixels target(width * height);
            const TargetRows rows{target.pixels(), width, height, width};
            for (const Affine& map : {stretch, turned})
                for (const auto edges : {AffineSampler::Edges::transparent, AffineSampler::Edges::repeated}) {
                    const auto sampler = AffineSampler::make(source, false, map, edges);
                    ASSERT_TRUE(sampler.has_value());
                    for (const PixelBox& box : boxes)
                        for (const bool targetClear : {true, false})
                            // Samples at full opacity go straight onto the target; others pass
                            // through the sampler's own row first.
                            for (const double opacity : {1.0, 0.75}) {
                                SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + " box from " +
                                             std::to_string(box.left) + "," + std::to_string(box.top));
                                EXPECT_TRUE(sampler->paint(rows, box, opacity, targetClear));
                            }
                }
        }
    }
}

}  // namespace
}  // namespace tarvi::graphics

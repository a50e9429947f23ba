#include "platform/media/SampledPlanes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define TARVI_SHUFFLED_PLANES 1
#endif

#include "platform/graphics/PixelView.h"
#include "platform/media/DecodedPicture.h"

namespace tarvi::SampledPlanes {

namespace {

using graphics::PixelBox;

// Weights in 1/64ths: a pair of them fits the signed bytes of the processor's byte multiply-add.
constexpr int kWeightBits = 6;
constexpr int kOne = 1 << kWeightBits;
constexpr int kHalf = 1 << (2 * kWeightBits - 1);

// The first of the two samples each target sample reads along one axis, and the second's weight.
struct Taps {
    std::vector<std::int32_t> first;
    std::vector<std::uint8_t> weight;
};

// Target samples from…end − 1 whose centres map to `scale`·(i + ½) + `offset` on the source's grid
// (sample centres at half-integers) of `size` samples; edge samples repeat beyond the edges.
void tapsOf(double scale, double offset, int from, int end, int size, Taps& taps) {
    taps.first.resize(static_cast<std::size_t>(end - from));
    taps.weight.resize(taps.first.size());
    const double last = size - 1;
    for (int i = from; i < end; ++i) {
        const double position = std::clamp(scale * (i + 0.5) + offset - 0.5, 0.0, last);
        // Finite and inside the source after the clamp, so the conversions are safe.
        auto first = static_cast<std::int32_t>(position);
        auto weight = static_cast<int>((position - first) * kOne + 0.5);
        if (weight == kOne) {
            ++first;
            weight = 0;
        }
        // The last sample is read as the second of the pair before it (a source one sample wide
        // reads its only sample twice).
        if (first >= size - 1) {
            first = std::max(0, size - 2);
            weight = size > 1 ? kOne : 0;
        }
        taps.first[static_cast<std::size_t>(i - from)] = first;
        taps.weight[static_cast<std::size_t>(i - from)] = static_cast<std::uint8_t>(weight);
    }
}

// The taps across in groups of eight target samples whose reads lie within sixteen bytes of the
// row from the group's first read: each group's reads picked by one byte shuffle and weighed by
// one multiply-add. Groups are made from the row's start while they fit (reading less than two
// source samples a target sample, and not past the row's end); the rest is mixed one by one.
struct Groups {
    int count = 0;
    std::vector<std::int32_t> start;
    std::vector<std::uint8_t> picks;    // sixteen a group: each sample's two reads
    std::vector<std::uint8_t> weights;  // sixteen a group: each sample's two weights
};

void groupsOf(const Taps& taps, int width, Groups& groups) {
    constexpr std::size_t kSize = 8, kWindow = 16;
    constexpr int kReach = static_cast<int>(kWindow);
    const std::size_t samples = taps.first.size();
    groups.start.resize(samples / kSize);
    groups.picks.resize(samples / kSize * kWindow);
    groups.weights.resize(samples / kSize * kWindow);
    groups.count = 0;
    for (std::size_t g = 0; g < samples / kSize; ++g) {
        const std::int32_t start = taps.first[g * kSize];
        const std::int32_t last = taps.first[g * kSize + kSize - 1] + 1;
        if (last - start >= kReach || start + kReach > width) break;
        groups.start[g] = start;
        for (std::size_t i = 0; i < kSize; ++i) {
            // Within the window, so the differences fit a byte.
            const auto at = static_cast<std::uint8_t>(taps.first[g * kSize + i] - start);
            const std::uint8_t weight = taps.weight[g * kSize + i];
            groups.picks[g * kWindow + 2 * i] = at;
            groups.picks[g * kWindow + 2 * i + 1] = static_cast<std::uint8_t>(at + 1);
            groups.weights[g * kWindow + 2 * i] = static_cast<std::uint8_t>(kOne - weight);
            groups.weights[g * kWindow + 2 * i + 1] = weight;
        }
        ++groups.count;
    }
}

#if defined(TARVI_SHUFFLED_PLANES)
bool hasShuffles() {
    static const bool has = __builtin_cpu_supports("ssse3");
    return has;
}

__attribute__((target("ssse3"))) void mixGroups(const std::uint8_t* row, const Groups& groups, int first, std::uint16_t* out) {
    for (int g = first; g < groups.count; ++g) {
        const auto g16 = static_cast<std::size_t>(g) * 16;
        const __m128i window = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + groups.start[static_cast<std::size_t>(g)]));
        const __m128i reads = _mm_shuffle_epi8(window, _mm_loadu_si128(reinterpret_cast<const __m128i*>(groups.picks.data() + g16)));
        // Unsigned reads by signed weights (at most 64): sums of at most 255 · 64 in 16 bits.
        const __m128i sums = _mm_maddubs_epi16(reads, _mm_loadu_si128(reinterpret_cast<const __m128i*>(groups.weights.data() + g16)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + static_cast<std::ptrdiff_t>(g) * 8), sums);
    }
}

bool hasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

// Two groups at a time, one in each half of the registers (the byte shuffle picks within halves);
// returns how many groups it mixed.
__attribute__((target("avx2"))) int mixGroupPairs(const std::uint8_t* row, const Groups& groups, std::uint16_t* out) {
    int g = 0;
    for (; g + 2 <= groups.count; g += 2) {
        const auto g16 = static_cast<std::size_t>(g) * 16;
        const auto at = [&](int group) {
            return _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + groups.start[static_cast<std::size_t>(group)]));
        };
        const __m256i windows = _mm256_inserti128_si256(_mm256_castsi128_si256(at(g)), at(g + 1), 1);
        const __m256i reads =
            _mm256_shuffle_epi8(windows, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(groups.picks.data() + g16)));
        const __m256i sums =
            _mm256_maddubs_epi16(reads, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(groups.weights.data() + g16)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + static_cast<std::ptrdiff_t>(g) * 8), sums);
    }
    return g;
}

// Sixteen samples at a time; returns how many it made.
__attribute__((target("avx2"))) int mixDownSixteen(const std::uint16_t* upper, const std::uint16_t* lower,
                                                    std::uint32_t weight, int count, std::uint8_t* out) {
    const __m256i weights = _mm256_set1_epi32(static_cast<int>(weight << 16 | (kOne - weight)));
    const __m256i half = _mm256_set1_epi32(kHalf);
    int i = 0;
    for (; i + 16 <= count; i += 16) {
        const __m256i up = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(upper + i));
        const __m256i down = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lower + i));
        // Sums of 1/64ths stay below 2^15, so the signed multiply-add takes them as they are.
        const __m256i low = _mm256_srli_epi32(_mm256_add_epi32(_mm256_madd_epi16(_mm256_unpacklo_epi16(up, down), weights), half),
                                              2 * kWeightBits);
        const __m256i high = _mm256_srli_epi32(
            _mm256_add_epi32(_mm256_madd_epi16(_mm256_unpackhi_epi16(up, down), weights), half), 2 * kWeightBits);
        const __m256i words = _mm256_packus_epi32(low, high);
        const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(words, words), 0b1000);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm256_castsi256_si128(packed));
    }
    return i;
}
#endif

// The taps and groups across for target samples from…end − 1 of one plane (see tapsOf), kept by
// each thread for the few planes it met last: a frame's bands read the same columns of the same
// pictures, luma and chroma, band after band and frame after frame.
struct Across {
    double scale = 0;
    double offset = 0;
    int from = 0;
    int end = 0;
    int size = -1;
    Taps taps;
    Groups groups;
};

const Across& acrossOf(double scale, double offset, int from, int end, int size) {
    constexpr std::size_t kKept = 4;
    thread_local std::array<Across, kKept> kept;
    thread_local std::size_t next = 0;
    for (const Across& k : kept)
        if (k.scale == scale && k.offset == offset && k.from == from && k.end == end && k.size == size) return k;
    Across& made = kept[next];
    next = (next + 1) % kKept;
    made.scale = scale;
    made.offset = offset;
    made.from = from;
    made.end = end;
    made.size = size;
    tapsOf(scale, offset, from, end, size, made.taps);
    groupsOf(made.taps, size, made.groups);
    return made;
}

// One source row of `width` samples mixed across at the taps into sums of 1/64ths.
void mixAcross(const std::uint8_t* row, int width, const Taps& taps, const Groups& groups, std::uint16_t* out) {
    int i = 0;
#if defined(TARVI_SHUFFLED_PLANES)
    if (hasShuffles()) {
        const int paired = hasAvx2() ? mixGroupPairs(row, groups, out) : 0;
        mixGroups(row, groups, paired, out);
        i = groups.count * 8;
    }
#endif
    const auto count = static_cast<int>(taps.first.size());
    for (; i < count; ++i) {
        const std::int32_t first = taps.first[static_cast<std::size_t>(i)];
        const std::uint32_t w = taps.weight[static_cast<std::size_t>(i)];
        // A row one sample wide reads its only sample twice.
        out[i] = static_cast<std::uint16_t>(row[first] * (kOne - w) + row[std::min(first + 1, width - 1)] * w);
    }
}

// Two rows mixed across, mixed down by the weight of the lower into samples.
void mixDown(const std::uint16_t* upper, const std::uint16_t* lower, std::uint32_t weight, int count, std::uint8_t* out) {
    int i = 0;
#if defined(TARVI_SHUFFLED_PLANES)
    if (hasAvx2()) i = mixDownSixteen(upper, lower, weight, count, out);
#endif
    for (; i < count; ++i)
        out[i] = static_cast<std::uint8_t>((upper[i] * (kOne - weight) + lower[i] * weight + kHalf) >> (2 * kWeightBits));
}

// One plane: the box of the target (its own samples) from the source plane, target grid point
// (x, y) reading source grid point (a·x + tx, d·y + ty).
struct Plane {
    const std::uint8_t* data;
    int stride;
    int width;
    int height;
};

void scalePlane(const Plane& source, double a, double tx, double d, double ty, const PixelBox& box, std::uint8_t* target,
                int targetStride) {
    // Working memory kept by each thread: one part after another needs the same.
    thread_local Taps down;
    thread_local std::vector<std::uint16_t> mixed[2];
    thread_local int mixedRows[2];
    const Across& kept = acrossOf(a, tx, box.left, box.right, source.width);
    const Taps& across = kept.taps;
    const Groups& groups = kept.groups;
    tapsOf(d, ty, box.top, box.bottom, source.height, down);
    const int count = box.width();
    for (auto& row : mixed) row.resize(static_cast<std::size_t>(count));
    mixedRows[0] = mixedRows[1] = -1;
    const auto mixedRow = [&](int sourceRow, int keep) -> const std::uint16_t* {
        for (int slot = 0; slot < 2; ++slot)
            if (mixedRows[slot] == sourceRow) return mixed[slot].data();
        const int slot = mixedRows[0] == keep ? 1 : 0;
        mixAcross(source.data + static_cast<std::ptrdiff_t>(sourceRow) * source.stride, source.width, across, groups,
                  mixed[slot].data());
        mixedRows[slot] = sourceRow;
        return mixed[slot].data();
    };
    for (int y = box.top; y < box.bottom; ++y) {
        const auto i = static_cast<std::size_t>(y - box.top);
        const int upper = down.first[i];
        const int lower = std::min(upper + 1, source.height - 1);
        const std::uint16_t* upperRow = mixedRow(upper, lower);
        const std::uint16_t* lowerRow = mixedRow(lower, upper);
        mixDown(upperRow, lowerRow, down.weight[i], count,
                target + static_cast<std::ptrdiff_t>(y) * targetStride + box.left);
    }
}

bool even(int value) { return value % 2 == 0; }

// The part's box of the picture, rows from the top, when it lies on whole pixels with even edges
// (or edges on the picture's own) inside the picture.
std::optional<PixelBox> boxOf(const graphics::SampledPart& part, const AVFrame& picture) {
    const graphics::Rect& r = part.area;
    if (r.integral() != r) return std::nullopt;
    const double height = picture.height;
    if (!(r.x >= 0 && r.y >= 0 && r.maxX() <= picture.width && r.maxY() <= height)) return std::nullopt;
    // Inside the picture, so the conversions are safe.
    const PixelBox box{static_cast<int>(r.x), static_cast<int>(height - r.maxY()), static_cast<int>(r.maxX()),
                       static_cast<int>(height - r.y)};
    const bool evenAcross = even(box.left) && (even(box.right) || box.right == picture.width);
    const bool evenDown = even(box.top) && (even(box.bottom) || box.bottom == picture.height);
    if (!evenAcross || !evenDown || box.isEmpty()) return std::nullopt;
    return box;
}

}  // namespace

bool make(const std::vector<graphics::SampledPart>& parts, AVFrame& picture) {
    std::vector<std::pair<PixelBox, const AVFrame*>> made;
    made.reserve(parts.size());
    for (const graphics::SampledPart& part : parts) {
        const AVFrame* source = decodedFrameOf(part);
        const std::optional<PixelBox> box = boxOf(part, picture);
        const graphics::Affine& m = part.toNode;
        // Below half size two reads a sample would skip source samples; drawing averages them.
        const bool bilinear = m.a * m.d <= 4;
        if (source == nullptr || !box || m.b != 0 || m.c != 0 || !bilinear) return false;
        made.emplace_back(*box, source);
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const auto& [box, source] = made[i];
        const graphics::Affine& m = parts[i].toNode;
        // Both spaces are y-up with the pictures' lower edges at 0; the planes' grids run down
        // from their top edges: target grid point (x, y) is (x, H − y) in the frame, which the
        // map takes to (a·x + tx, d·(H − y) + ty), row h − that on the source's grid.
        const double a = m.a, tx = m.tx, d = m.d;
        const double ty = source->height - m.d * picture.height - m.ty;
        scalePlane({source->data[0], source->linesize[0], source->width, source->height}, a, tx, d, ty, box,
                   picture.data[0], picture.linesize[0]);
        // Chroma grids are half the luma's: the same scales, half the moves.
        const PixelBox half{box.left / 2, box.top / 2, (box.right + 1) / 2, (box.bottom + 1) / 2};
        const int chromaWidth = (source->width + 1) / 2, chromaHeight = (source->height + 1) / 2;
        for (int plane = 1; plane <= 2; ++plane)
            scalePlane({source->data[plane], source->linesize[plane], chromaWidth, chromaHeight}, a, tx / 2, d, ty / 2,
                       half, picture.data[plane], picture.linesize[plane]);
    }
    return true;
}

}  // namespace tarvi::SampledPlanes

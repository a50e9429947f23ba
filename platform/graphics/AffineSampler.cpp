#include "platform/graphics/AffineSampler.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <vector>

#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define TARVI_AVX2_MIXING 1
#endif

#include "platform/graphics/PixelBuffer.h"
#include "platform/graphics/PixelPairs.h"
#include "platform/graphics/VectorKernel.h"

namespace tarvi::graphics {
namespace {

constexpr std::int64_t kOne = 1 << 16;
constexpr std::int64_t kHalf = kOne / 2;
// Sizes and strides up to this keep every position and offset inside a row within 32 bits.
constexpr int kLargestSize = 32767;
// Map entries up to this keep the 16.16 products of a position within 64 bits.
constexpr double kLargestFactor = 16384;
constexpr double kLargestMove = 1 << 30;
// Rows mixed across keep their sums to 9 bits (see mixAcross).
constexpr int kLaneShift = 6;
constexpr short kLaneHalf = 1 << (kLaneShift - 1);

// One pixel from the four reads around it, as two pairs (the left read in the low half of
// each word), weighted by the 7-bit fractions of the read position: pixman's sums and
// truncation, so results match Cairo's but where the two round a read position differently.
inline std::uint32_t interpolate(std::uint64_t topPair, std::uint64_t bottomPair, std::uint32_t fx, std::uint32_t fy) {
#if defined(__SSE2__) && defined(__x86_64__)
    // Channels as 16-bit lanes: the two rows mixed with 16-bit products (at most 255 · 128), then
    // each left and right pair with one multiply-add into 32 bits.
    const __m128i zero = _mm_setzero_si128();
    const __m128i top = _mm_unpacklo_epi8(_mm_cvtsi64_si128(static_cast<long long>(topPair)), zero);
    const __m128i bottom = _mm_unpacklo_epi8(_mm_cvtsi64_si128(static_cast<long long>(bottomPair)), zero);
    const __m128i rows = _mm_add_epi16(_mm_mullo_epi16(top, _mm_set1_epi16(static_cast<short>(128 - fy))),
                                       _mm_mullo_epi16(bottom, _mm_set1_epi16(static_cast<short>(fy))));
    const __m128i leftRight = _mm_unpacklo_epi16(rows, _mm_srli_si128(rows, 8));
    const __m128i weights = _mm_set1_epi32(static_cast<int>(fx << 16 | (128 - fx)));
    const __m128i sums = _mm_srli_epi32(_mm_madd_epi16(leftRight, weights), 14);
    const __m128i words = _mm_packs_epi32(sums, sums);
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
#else
    const auto byte = [](std::uint64_t pair, int shift) { return static_cast<std::uint32_t>(pair >> shift) & 0xFF; };
    std::uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t left = byte(topPair, shift) * (128 - fy) + byte(bottomPair, shift) * fy;
        const std::uint32_t right = byte(topPair, shift + 32) * (128 - fy) + byte(bottomPair, shift + 32) * fy;
        result |= ((left * (128 - fx) + right * fx) >> 14) << shift;
    }
    return result;
#endif
}

inline std::uint64_t pair(std::uint32_t left, std::uint32_t right) { return std::uint64_t{right} << 32 | left; }

// The 7-bit fraction of a 16.16 position that weighs its two reads.
inline std::uint32_t fraction(std::int64_t position) { return static_cast<std::uint32_t>(position >> 9) & 127; }

// Samples `count` pixels whose four reads all lie inside the source; positions are 16.16 and
// non-negative, offsets fit 32 bits (see kLargestSize). Each pixel reads where its own position
// says, which compilers cannot turn into vector code across pixels; the vector work is within
// a pixel (see interpolate).
void sampleInside(const std::uint32_t* source, std::int32_t stride, std::int32_t x, std::int32_t y, std::int32_t dx,
                  std::int32_t dy, std::uint32_t* out, int count) {
    for (int i = 0; i < count; ++i) {
        const std::int32_t px = x + i * dx, py = y + i * dy;
        const std::uint32_t* topLeft = source + ((py >> 16) * stride + (px >> 16));
        const std::uint32_t* bottomLeft = topLeft + stride;
        out[i] =
            interpolate(pair(topLeft[0], topLeft[1]), pair(bottomLeft[0], bottomLeft[1]), fraction(px), fraction(py));
    }
}

// Pixel words are stored with blue in the lowest byte, so channels taken by shifts and bytes taken
// in memory order agree.
static_assert(std::endian::native == std::endian::little);

// Maps without a turn read the same columns on every row and the same two source rows across a
// row, so the reads separate: each source row is mixed across once at the columns read (kept
// while rows below still need it), and each target row mixes two such rows down. The sums are
// the same as mixing down first, so the results are too.

// One source row mixed across: for each pixel its two reads, weighted by eight `weights` (the
// left read's weight four times, then the right's), as four 16-bit channels in the pixel's byte
// order. The sums (at most 255 · 128) are kept to 9 bits, rounded: at most 510, so that mixing
// two of them down by 7-bit weights stays within 16 bits and runs on 16-bit vector lanes.
void mixAcross(const std::uint32_t* row, const std::int32_t* columns, const std::uint16_t* weights, int count,
               std::uint16_t* lanes) {
    for (int i = 0; i < count; ++i) {
#if defined(__SSE2__) && defined(__x86_64__)
        const __m128i pairOfReads = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + columns[i]));
        const __m128i reads = _mm_unpacklo_epi8(pairOfReads, _mm_setzero_si128());
        const __m128i pairOfWeights = _mm_loadu_si128(reinterpret_cast<const __m128i*>(weights + 8 * i));
        const __m128i weighted = _mm_mullo_epi16(reads, pairOfWeights);
        const __m128i sums = _mm_add_epi16(weighted, _mm_srli_si128(weighted, 8));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(lanes + 4 * i),
                         _mm_srli_epi16(_mm_add_epi16(sums, _mm_set1_epi16(kLaneHalf)), kLaneShift));
#else
        const std::uint32_t left = row[columns[i]], right = row[columns[i] + 1];
        for (int channel = 0; channel < 4; ++channel) {
            const std::uint32_t sum = (left >> (8 * channel) & 0xFF) * weights[8 * i + channel] +
                                      (right >> (8 * channel) & 0xFF) * weights[8 * i + 4 + channel];
            lanes[4 * i + channel] = static_cast<std::uint16_t>((sum + kLaneHalf) >> kLaneShift);
        }
#endif
    }
}

#if defined(TARVI_AVX2_MIXING)
bool hasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

// Two pixels in each 128-bit half, their reads widened to 16-bit channels: mixed down by the
// vertical weights (each pixel's copied to its four channels), then across with one multiply-add
// by the (left, right) weight pairs (each pixel's in two 32-bit lanes), as interpolate does. The
// answer is the two pixels' channels in 16 bits, ready to pack into bytes.
__attribute__((target("avx2"))) inline __m256i mixedPairs(__m256i topLeft, __m256i topRight, __m256i bottomLeft,
                                                          __m256i bottomRight, __m256i down, __m256i across) {
    const __m256i up = _mm256_sub_epi16(_mm256_set1_epi16(128), down);
    const __m256i left = _mm256_add_epi16(_mm256_mullo_epi16(topLeft, up), _mm256_mullo_epi16(bottomLeft, down));
    const __m256i right = _mm256_add_epi16(_mm256_mullo_epi16(topRight, up), _mm256_mullo_epi16(bottomRight, down));
    const __m256i first = _mm256_madd_epi16(_mm256_unpacklo_epi16(left, right), _mm256_unpacklo_epi64(across, across));
    const __m256i second = _mm256_madd_epi16(_mm256_unpackhi_epi16(left, right), _mm256_unpackhi_epi64(across, across));
    return _mm256_packs_epi32(_mm256_srli_epi32(first, 14), _mm256_srli_epi32(second, 14));
}

// sampleInside eight pixels a step: the four reads of each gathered at once, then mixed as
// interpolate does (down in 16-bit lanes, across with one multiply-add into 32 bits), so the
// results are the same. Returns how many pixels it sampled (a multiple of eight).
__attribute__((target("avx2"))) int sampleInsideEight(const std::uint32_t* source, std::int32_t stride, std::int32_t x,
                                                       std::int32_t y, std::int32_t dx, std::int32_t dy,
                                                       std::uint32_t* out, int count) {
    const auto* words = reinterpret_cast<const int*>(source);
    const __m256i zero = _mm256_setzero_si256(), steps = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i seven = _mm256_set1_epi32(127);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i px = _mm256_add_epi32(_mm256_set1_epi32(x + i * dx), _mm256_mullo_epi32(steps, _mm256_set1_epi32(dx)));
        const __m256i py = _mm256_add_epi32(_mm256_set1_epi32(y + i * dy), _mm256_mullo_epi32(steps, _mm256_set1_epi32(dy)));
        const __m256i at = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srai_epi32(py, 16), _mm256_set1_epi32(stride)),
                                            _mm256_srai_epi32(px, 16));
        const __m256i below = _mm256_add_epi32(at, _mm256_set1_epi32(stride));
        const __m256i topLeft = _mm256_i32gather_epi32(words, at, 4);
        const __m256i topRight = _mm256_i32gather_epi32(words + 1, at, 4);
        const __m256i bottomLeft = _mm256_i32gather_epi32(words, below, 4);
        const __m256i bottomRight = _mm256_i32gather_epi32(words + 1, below, 4);
        // Each pixel's 7-bit weights, copied to its four 16-bit channel lanes (down) and as a
        // (left, right) pair of 16-bit weights in each 32-bit lane (across).
        const __m256i fy = _mm256_and_si256(_mm256_srli_epi32(py, 9), seven);
        const __m256i fx = _mm256_and_si256(_mm256_srli_epi32(px, 9), seven);
        const __m256i fyPairs = _mm256_or_si256(fy, _mm256_slli_epi32(fy, 16));
        const __m256i acrossWeights = _mm256_or_si256(_mm256_sub_epi32(_mm256_set1_epi32(128), fx), _mm256_slli_epi32(fx, 16));
        // Bytes widen within each 128-bit half: the low parts hold pixels 0, 1, 4, 5, the high
        // parts 2, 3, 6, 7; packing them back puts the pixels in order.
        const __m256i low = mixedPairs(_mm256_unpacklo_epi8(topLeft, zero), _mm256_unpacklo_epi8(topRight, zero),
                                       _mm256_unpacklo_epi8(bottomLeft, zero), _mm256_unpacklo_epi8(bottomRight, zero),
                                       _mm256_unpacklo_epi32(fyPairs, fyPairs),
                                       _mm256_unpacklo_epi32(acrossWeights, acrossWeights));
        const __m256i high = mixedPairs(_mm256_unpackhi_epi8(topLeft, zero), _mm256_unpackhi_epi8(topRight, zero),
                                        _mm256_unpackhi_epi8(bottomLeft, zero), _mm256_unpackhi_epi8(bottomRight, zero),
                                        _mm256_unpackhi_epi32(fyPairs, fyPairs),
                                        _mm256_unpackhi_epi32(acrossWeights, acrossWeights));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_packus_epi16(low, high));
    }
    return i;
}

// 16-bit channels of left and right reads weighted by the right weights, kept to 9 bits.
__attribute__((target("avx2"))) inline __m256i mixLanes(__m256i left, __m256i right, __m256i rightWeight) {
    const __m256i leftWeight = _mm256_sub_epi16(_mm256_set1_epi16(128), rightWeight);
    const __m256i sum = _mm256_add_epi16(_mm256_mullo_epi16(left, leftWeight), _mm256_mullo_epi16(right, rightWeight));
    return _mm256_srli_epi16(_mm256_add_epi16(sum, _mm256_set1_epi16(kLaneHalf)), kLaneShift);
}

// mixAcross eight pixels a step for maps that do not shrink: the eight pixels' reads then lie
// within nine neighbouring source pixels, loaded at once and shuffled into place instead of read
// one by one. `fractions` holds each pixel's right weight four times. Stops where a step would
// read past the row's `readable` pixels; returns how many pixels it mixed.
__attribute__((target("avx2"))) int mixAcrossEight(const std::uint32_t* row, int readable, const std::int32_t* columns,
                                                    const std::uint16_t* fractions, int count, std::uint16_t* lanes) {
    const __m256i zero = _mm256_setzero_si256();
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const std::int32_t base = columns[i];
        if (base + 9 > readable) break;
        const __m256i places = _mm256_sub_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(columns + i)),
                                                _mm256_set1_epi32(base));
        const __m256i lefts =
            _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + base)), places);
        const __m256i rights =
            _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + base + 1)), places);
        // Bytes widen within each 128-bit half: the low parts hold pixels 0, 1, 4, 5 and the high
        // parts 2, 3, 6, 7; the weights are arranged alike.
        const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(fractions + 4 * i));
        const __m256i second = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(fractions + 4 * i + 16));
        const __m256i rightLow = _mm256_permute2x128_si256(first, second, 0x20);
        const __m256i rightHigh = _mm256_permute2x128_si256(first, second, 0x31);
        const __m256i low = mixLanes(_mm256_unpacklo_epi8(lefts, zero), _mm256_unpacklo_epi8(rights, zero), rightLow);
        const __m256i high = mixLanes(_mm256_unpackhi_epi8(lefts, zero), _mm256_unpackhi_epi8(rights, zero), rightHigh);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(lanes + 4 * i), _mm256_permute2x128_si256(low, high, 0x20));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(lanes + 4 * i + 16), _mm256_permute2x128_si256(low, high, 0x31));
    }
    return i;
}
#endif

// Two rows mixed across, mixed down by the vertical fraction into pixels: channel by channel,
// the lanes being in the pixels' byte order. Each sum is at most 510 · 128, so it is worked out
// in 16 bits.
TARVI_VECTOR_KERNEL
void mixDown(const std::uint16_t* top, const std::uint16_t* bottom, std::uint32_t fy, int count, std::uint32_t* out) {
    auto* bytes = reinterpret_cast<unsigned char*>(out);
    const auto upper = static_cast<std::uint16_t>(128 - fy), lower = static_cast<std::uint16_t>(fy);
    for (int k = 0; k < 4 * count; ++k)
        bytes[k] = static_cast<unsigned char>(static_cast<std::uint16_t>(top[k] * upper + bottom[k] * lower) >> 8);
}

using PixelPairs::kMask;
using PixelPairs::multiplied;
using PixelPairs::saturated;

// Stores the samples faded onto a clear target.
TARVI_VECTOR_KERNEL
void fadeRow(std::uint32_t* target, const std::uint32_t* samples, int count, std::uint32_t alpha) {
    for (int i = 0; i < count; ++i)
        target[i] = multiplied(samples[i] & kMask, alpha) | multiplied((samples[i] >> 8) & kMask, alpha) << 8;
}

// Lays the faded samples over the target (source over, bytes saturated as pixman does); red and
// blue share a lane, as do alpha and green.
TARVI_VECTOR_KERNEL
void overRow(std::uint32_t* target, const std::uint32_t* samples, int count, std::uint32_t alpha) {
    for (int i = 0; i < count; ++i) {
        const std::uint32_t top = samples[i], below = target[i];
        const std::uint32_t redBlue = multiplied(top & kMask, alpha), alphaGreen = multiplied((top >> 8) & kMask, alpha);
        const std::uint32_t keep = 255 - (alphaGreen >> 16);
        target[i] = saturated(redBlue + multiplied(below & kMask, keep)) |
                    saturated(alphaGreen + multiplied((below >> 8) & kMask, keep)) << 8;
    }
}

// Asks the processor to bring `count` pixels into its cache ahead of their use. A frame's rows
// are far apart and each starts new pages, where the processor's own read-ahead waits for a miss;
// a row asked for while the one before is worked on is there when it is needed.
void askAhead(const std::uint32_t* first, std::int64_t count) {
    constexpr std::int64_t kLine = 64 / sizeof(std::uint32_t);
    for (std::int64_t i = 0; i < count; i += kLine) __builtin_prefetch(first + i);
}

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
    std::vector<std::uint16_t> fractions;  // each pixel's right weight four times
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
            scratch.fractions.insert(scratch.fractions.end(), 4, fx);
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
    std::uint16_t* lanes = scratch.mixed[slot].data();
    int done = 0;
#if defined(TARVI_AVX2_MIXING)
    // Maps that do not shrink read each pixel's two neighbours from the next nine source pixels.
    if (a_ > 0 && a_ <= kOne && hasAvx2())
        done = mixAcrossEight(row, source_.width, scratch.columns.data(), scratch.fractions.data(), count, lanes);
#endif
    mixAcross(row, scratch.columns.data() + done, scratch.weights.data() + 8 * done, count - done, lanes + 4 * done);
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
    // Opaque samples at full opacity replace the target: the inside goes straight onto it.
    const bool replaceInside = alpha == 255 && opaque_;
    sampleRim(samples + touched.first, at(touched.first), inside.first - touched.first);
    if (inside.count() > 0) {
        const Position p = at(inside.first);
        std::uint32_t* destination = (replaceInside ? out : samples) + inside.first;
        if (inside.first == scratch.across.first && inside.end == scratch.across.end) {
            // Without a turn the inside is the same columns on every row, worked out once.
            const int top = static_cast<int>(p.y >> 16);
            const std::uint16_t* upper = mixedAcross(scratch, top, top + 1);
            const std::uint16_t* lower = mixedAcross(scratch, top + 1, top);
            mixDown(upper, lower, fraction(p.y), inside.count(), destination);
        } else {
            const auto stride = static_cast<std::int32_t>(source_.stride);
            int done = 0;
#if defined(TARVI_AVX2_MIXING)
            if (hasAvx2())
                done = sampleInsideEight(source_.first, stride, static_cast<std::int32_t>(p.x), static_cast<std::int32_t>(p.y),
                                         static_cast<std::int32_t>(a_), static_cast<std::int32_t>(b_), destination,
                                         inside.count());
#endif
            sampleInside(source_.first, stride, static_cast<std::int32_t>(p.x + done * a_),
                         static_cast<std::int32_t>(p.y + done * b_), static_cast<std::int32_t>(a_),
                         static_cast<std::int32_t>(b_), destination + done, inside.count() - done);
        }
    }
    sampleRim(samples + inside.end, at(inside.end), touched.end - inside.end);

    const auto lay = [&](int first, int end) {
        if (end <= first) return;
        if (targetClear) {
            fadeRow(out + first, samples + first, end - first, alpha);
        } else {
            overRow(out + first, samples + first, end - first, alpha);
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
        out[i] = interpolate(pair(read(x, y), read(x + 1, y)), pair(read(x, y + 1), read(x + 1, y + 1)), fraction(p.x),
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

#include "platform/graphics/BilinearRows.h"

#include <bit>

#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define TARVI_AVX2_ROWS 1
#endif

#include "platform/graphics/PixelPairs.h"
#include "platform/graphics/VectorKernel.h"

namespace tarvi::graphics::BilinearRows {
namespace {

using PixelPairs::kMask;
using PixelPairs::multiplied;
using PixelPairs::saturated;

// Pixel words are stored with blue in the lowest byte, so channels taken by shifts and bytes taken
// in memory order agree.
static_assert(std::endian::native == std::endian::little);

// Rows mixed across keep their sums to 9 bits (see mixAcross).
constexpr int kLaneShift = 6;
constexpr short kLaneHalf = 1 << (kLaneShift - 1);

// One pixel from the four reads around it, as two pairs (the left read in the low half of
// each word), weighted by the 7-bit fractions of the read position: pixman's sums and
// truncation, so results match Cairo's but where the two round a read position differently.
inline std::uint32_t interpolatePairs(std::uint64_t topPair, std::uint64_t bottomPair, std::uint32_t fx, std::uint32_t fy) {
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

// sampleInside a pixel at a time: each pixel reads where its own position says, which compilers
// cannot turn into vector code across pixels; the vector work is within a pixel.
void sampleOneByOne(const std::uint32_t* source, std::int32_t stride, std::int32_t x, std::int32_t y, std::int32_t dx,
                  std::int32_t dy, std::uint32_t* out, int count) {
    for (int i = 0; i < count; ++i) {
        const std::int32_t px = x + i * dx, py = y + i * dy;
        const std::uint32_t* topLeft = source + ((py >> 16) * stride + (px >> 16));
        const std::uint32_t* bottomLeft = topLeft + stride;
        out[i] =
            interpolatePairs(pair(topLeft[0], topLeft[1]), pair(bottomLeft[0], bottomLeft[1]), fraction(px), fraction(py));
    }
}

// mixAcross a pixel at a time.
void mixAcrossOneByOne(const std::uint32_t* row, const std::int32_t* columns, const std::uint16_t* weights, int count,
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

#if defined(TARVI_AVX2_ROWS)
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

}  // namespace

std::uint32_t interpolate(std::uint32_t topLeft, std::uint32_t topRight, std::uint32_t bottomLeft, std::uint32_t bottomRight,
                          std::uint32_t fx, std::uint32_t fy) {
    return interpolatePairs(pair(topLeft, topRight), pair(bottomLeft, bottomRight), fx, fy);
}

void sampleInside(const std::uint32_t* source, std::int32_t stride, std::int32_t x, std::int32_t y, std::int32_t dx,
                  std::int32_t dy, std::uint32_t* out, int count) {
    int done = 0;
#if defined(TARVI_AVX2_ROWS)
    if (hasAvx2()) done = sampleInsideEight(source, stride, x, y, dx, dy, out, count);
#endif
    sampleOneByOne(source, stride, x + done * dx, y + done * dy, dx, dy, out + done, count - done);
}

void mixAcross(const std::uint32_t* row, int width, const Columns& columns, std::uint16_t* lanes) {
    int done = 0;
#if defined(TARVI_AVX2_ROWS)
    if (columns.grows && hasAvx2())
        done = mixAcrossEight(row, width, columns.first, columns.rightWeights, columns.count, lanes);
#endif
    mixAcrossOneByOne(row, columns.first + done, columns.weights + 8 * done, columns.count - done, lanes + 4 * done);
}

// Channel by channel, the lanes being in the pixels' byte order; each sum is at most 510 · 128,
// so it is worked out in 16 bits.
TARVI_VECTOR_KERNEL
void mixDown(const std::uint16_t* top, const std::uint16_t* bottom, std::uint32_t fy, int count, std::uint32_t* out) {
    auto* bytes = reinterpret_cast<unsigned char*>(out);
    const auto upper = static_cast<std::uint16_t>(128 - fy), lower = static_cast<std::uint16_t>(fy);
    for (int k = 0; k < 4 * count; ++k)
        bytes[k] = static_cast<unsigned char>(static_cast<std::uint16_t>(top[k] * upper + bottom[k] * lower) >> 8);
}

TARVI_VECTOR_KERNEL
void fadeRow(std::uint32_t* target, const std::uint32_t* samples, int count, std::uint32_t alpha) {
    for (int i = 0; i < count; ++i)
        target[i] = multiplied(samples[i] & kMask, alpha) | multiplied((samples[i] >> 8) & kMask, alpha) << 8;
}

// Red and blue share a lane, as do alpha and green.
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

void askAhead(const std::uint32_t* first, std::int64_t count) {
    constexpr std::int64_t kLine = 64 / sizeof(std::uint32_t);
    for (std::int64_t i = 0; i < count; i += kLine) __builtin_prefetch(first + i);
}


}  // namespace tarvi::graphics::BilinearRows

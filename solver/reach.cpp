#include "solver/reach.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <cstring>

namespace {

#if defined(__SSE2__)
// Row or column sets of all rows in two SSE2 registers, 16 bits a row, lane
// 0 unused. SSE2 belongs to every x86-64 processor.
struct TLaneSets {
  __m128i Half[2];
};

TLaneSets toLanes(const TIndexSet (&sets)[MaxSize + 1])
{
  alignas(16) int32_t padded[16]{};
  std::memcpy(padded, sets, sizeof sets);
  const auto quarter = [&](int q) { return _mm_load_si128(reinterpret_cast<const __m128i*>(padded + 4 * q)); };
  // The sets hold bits 1..MaxSize only, so the signed packing keeps them intact.
  return {{_mm_packs_epi32(quarter(0), quarter(1)), _mm_packs_epi32(quarter(2), quarter(3))}};
}

void fromLanes(const TLaneSets& lanes, TIndexSet (&sets)[MaxSize + 1])
{
  alignas(16) TIndexSet padded[16];
  const __m128i zero = _mm_setzero_si128();
  for (int h = 0; h < 2; ++h) {
    _mm_store_si128(reinterpret_cast<__m128i*>(padded + 8 * h), _mm_unpacklo_epi16(lanes.Half[h], zero));
    _mm_store_si128(reinterpret_cast<__m128i*>(padded + 8 * h + 4), _mm_unpackhi_epi16(lanes.Half[h], zero));
  }
  std::memcpy(sets, padded, sizeof sets);
}

// Row k's set of every row as plain numbers.
struct TAdjacent {
  alignas(16) uint16_t Set[16];
  explicit TAdjacent(const TLaneSets& lanes)
  {
    _mm_store_si128(reinterpret_cast<__m128i*>(Set), lanes.Half[0]);
    _mm_store_si128(reinterpret_cast<__m128i*>(Set + 8), lanes.Half[1]);
  }
};

// Union of adjacent[k] over every k in from[i], for all rows i at once.
TLaneSets spread(const TLaneSets& from, const TAdjacent& adjacent)
{
  __m128i result[2] = {_mm_setzero_si128(), _mm_setzero_si128()};
  for (int k = 1; k <= MaxSize; ++k) {
    const __m128i set = _mm_set1_epi16(static_cast<int16_t>(adjacent.Set[k]));
    for (int h = 0; h < 2; ++h) {
      const __m128i member = _mm_srai_epi16(_mm_slli_epi16(from.Half[h], 15 - k), 15);  // all ones where bit k
      result[h] = _mm_or_si128(result[h], _mm_and_si128(member, set));
    }
  }
  return {{result[0], result[1]}};
}
#endif

#if defined(__x86_64__)
// The same in one AVX2 register, compiled for AVX2 alone: only
// reachFromEveryRowAvx2 calls these, and only where the processor has it.
#define TRANSPORT_AVX2 __attribute__((target("avx2")))

static_assert(MaxSize == 10, "the sets of rows 8 to 10 fill part of one register");

// Sets 8 to 10 of an array of sets: the masked load and store touch nothing past its end.
TRANSPORT_AVX2 __m256i lastThree()
{
  return _mm256_setr_epi32(-1, -1, -1, 0, 0, 0, 0, 0);
}

TRANSPORT_AVX2 __m256i toLanes256(const TIndexSet (&sets)[MaxSize + 1])
{
  const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(sets));
  const __m256i high = _mm256_maskload_epi32(reinterpret_cast<const int*>(sets + 8), lastThree());
  // The packing works within 128-bit halves; the permutation puts the rows back in order.
  return _mm256_permute4x64_epi64(_mm256_packus_epi32(low, high), 0xd8);
}

TRANSPORT_AVX2 void fromLanes256(__m256i lanes, TIndexSet (&sets)[MaxSize + 1])
{
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(sets), _mm256_cvtepu16_epi32(_mm256_castsi256_si128(lanes)));
  _mm256_maskstore_epi32(reinterpret_cast<int*>(sets + 8), lastThree(),
                         _mm256_cvtepu16_epi32(_mm256_extracti128_si256(lanes, 1)));
}

// Union of adjacent[k] over every k in from[i], for all rows i at once.
TRANSPORT_AVX2 __m256i spread256(__m256i from, __m256i adjacent)
{
  // A byte shuffle takes row k's set to every lane, but only within a 128-bit
  // half, so the half that holds row k first fills both.
  const __m256i low = _mm256_permute4x64_epi64(adjacent, 0x44);
  const __m256i high = _mm256_permute4x64_epi64(adjacent, 0xee);
  // fromLow holds the low byte of from[i] in both bytes of lane i, fromHigh
  // the high byte. Shifted left by 7 - k (by 15 - k for k > 7), both bytes
  // have bit k of from[i] on top, which is the bit a byte blend reads.
  const __m256i lowBytes = _mm256_setr_epi16(0x0000, 0x0202, 0x0404, 0x0606, 0x0808, 0x0a0a, 0x0c0c, 0x0e0e, 0x0000,
                                             0x0202, 0x0404, 0x0606, 0x0808, 0x0a0a, 0x0c0c, 0x0e0e);
  const __m256i fromLow = _mm256_shuffle_epi8(from, lowBytes);
  const __m256i fromHigh = _mm256_shuffle_epi8(from, _mm256_add_epi8(lowBytes, _mm256_set1_epi8(1)));
  // Two unions, of the odd k and of the even k, so that a blend does not
  // wait on the one just before it.
  __m256i result[2] = {_mm256_setzero_si256(), _mm256_setzero_si256()};
  for (int k = 1; k <= MaxSize; ++k) {
    const __m256i bytesOfK = _mm256_set1_epi16(static_cast<int16_t>(0x0202 * (k % 8) + 0x0100));
    const __m256i set = _mm256_shuffle_epi8(k < 8 ? low : high, bytesOfK);
    const __m256i member = k < 8 ? _mm256_slli_epi16(fromLow, 7 - k) : _mm256_slli_epi16(fromHigh, 15 - k);
    __m256i& into = result[k % 2];
    into = _mm256_blendv_epi8(into, _mm256_or_si256(into, set), member);
  }
  return _mm256_or_si256(result[0], result[1]);
}
#endif

// Union of adjacent[k] over every k in from[i], for every row i; branch-free.
void spreadPlain(const TIndexSet (&from)[MaxSize + 1], const TIndexSet (&adjacent)[MaxSize + 1],
                 TIndexSet (&result)[MaxSize + 1])
{
  for (int i = 0; i <= MaxSize; ++i) {
    TIndexSet set = 0;
    for (int k = 1; k <= MaxSize; ++k)
      set |= adjacent[k] & (TIndexSet{0} - (from[i] >> k & 1));
    result[i] = set;
  }
}

}  // namespace

#if defined(__SSE2__)
TReach reachFromEveryRowSse2(const TPlanIndex& plan)
{
  const TLaneSets cols = toLanes(plan.OccupiedInRow);
  const TLaneSets rows2 = spread(cols, TAdjacent(toLanes(plan.OccupiedInCol)));  // rows within 2 edges
  const TAdjacent rows2Sets(rows2);
  const TLaneSets rows6 = spread(spread(rows2, rows2Sets), rows2Sets);
  const TLaneSets cols7 = spread(rows6, TAdjacent(cols));
  TReach reach;
  fromLanes(rows6, reach.RowsWithin6);
  fromLanes(cols7, reach.ColsWithin7);
  return reach;
}
#endif

#if defined(__x86_64__)
bool processorHasAvx2()
{
  return __builtin_cpu_supports("avx2");
}

TRANSPORT_AVX2 TReach reachFromEveryRowAvx2(const TPlanIndex& plan)
{
  const __m256i cols = toLanes256(plan.OccupiedInRow);
  const __m256i rows2 = spread256(cols, toLanes256(plan.OccupiedInCol));
  const __m256i rows6 = spread256(spread256(rows2, rows2), rows2);
  const __m256i cols7 = spread256(rows6, cols);
  TReach reach;
  fromLanes256(rows6, reach.RowsWithin6);
  fromLanes256(cols7, reach.ColsWithin7);
  return reach;
}
#endif

TReach reachFromEveryRowPlain(const TPlanIndex& plan)
{
  TIndexSet rows2[MaxSize + 1];
  TIndexSet rows4[MaxSize + 1];
  TReach reach;
  spreadPlain(plan.OccupiedInRow, plan.OccupiedInCol, rows2);
  spreadPlain(rows2, rows2, rows4);
  spreadPlain(rows4, rows2, reach.RowsWithin6);
  spreadPlain(reach.RowsWithin6, plan.OccupiedInRow, reach.ColsWithin7);
  return reach;
}

TReach reachFromEveryRow(const TPlanIndex& plan)
{
#if defined(__SSE2__) && !defined(TRANSPORT_PLAIN_REACH)
#if defined(__x86_64__)
  if (processorHasAvx2())
    return reachFromEveryRowAvx2(plan);
#endif
  return reachFromEveryRowSse2(plan);
#else
  return reachFromEveryRowPlain(plan);
#endif
}

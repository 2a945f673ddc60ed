// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "solver/reach.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// Both ways lay out the ten rows' sets in lanes as written here.
static_assert(MaxSize == 10);

#if defined(__x86_64__)
// Row or column sets of all rows in one AVX2 register, 16 bits a row, lane 0
// unused. Compiled for AVX2 alone: only reachFromEveryRowAvx2 calls these,
// and only where the processor has it.
#define TRANSPORT_AVX2 __attribute__((target("avx2")))

// Sets 8 to 10 of an array of sets: the masked load touches nothing past its end.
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

// Rows 0 to 7, then rows 3 to 10 over them, by plain stores: the loads that
// follow could not read the sets of a masked store before it reaches the cache.
TRANSPORT_AVX2 void fromLanes256(__m256i lanes, TIndexSet (&sets)[MaxSize + 1])
{
  const __m128i low = _mm256_castsi256_si128(lanes);
  const __m128i rows3To10 = _mm_alignr_epi8(_mm256_extracti128_si256(lanes, 1), low, 6);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(sets), _mm256_cvtepu16_epi32(low));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(sets + 3), _mm256_cvtepu16_epi32(rows3To10));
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

// Rows 1 to 10 of an array of sets in two 64-bit words of five 12-bit
// lanes, row 5 * h + l + 1 in lane l of word h. A set holds bits 1 to 10
// only, so a lane that holds 1 times a set stays within its lane.
struct TPackedSets {
  uint64_t word[2]{};
};
constexpr int LaneBits = 12;
constexpr uint64_t LaneOnes = 0x0001001001001001;  // bit 0 of every lane
constexpr uint64_t LaneMask = 0xfff;

TPackedSets pack(const TIndexSet (&sets)[MaxSize + 1])
{
  TPackedSets packed;
  for (int r = 1; r <= MaxSize; ++r)
    packed.word[(r - 1) / 5] |= uint64_t{sets[r]} << LaneBits * ((r - 1) % 5);
  return packed;
}

void unpack(const TPackedSets& packed, TIndexSet (&sets)[MaxSize + 1])
{
  sets[0] = 0;
  for (int r = 1; r <= MaxSize; ++r)
    sets[r] = static_cast<TIndexSet>(packed.word[(r - 1) / 5] >> LaneBits * ((r - 1) % 5) & LaneMask);
}

// Union of adjacent[k] over every k in from[i], for every row i; branch-free.
TPackedSets spreadPlain(const TPackedSets& from, const TIndexSet (&adjacent)[MaxSize + 1])
{
  TPackedSets result;
  for (int k = 1; k <= MaxSize; ++k)
    for (int h = 0; h < 2; ++h)
      result.word[h] |= (from.word[h] >> k & LaneOnes) * adjacent[k];
  return result;
}

}  // namespace

#if defined(__x86_64__)
bool processorHasAvx2()
{
  return __builtin_cpu_supports("avx2");
}

TRANSPORT_AVX2 TReach reachFromEveryRowAvx2(const TPlanIndex& plan)
{
  const __m256i cols = toLanes256(plan.occupiedInRow);
  const __m256i rows2 = spread256(cols, toLanes256(plan.occupiedInCol));
  __m256i rows = rows2;
  for (int edges = 4; edges <= LoopRowEdges; edges += 2)
    rows = spread256(rows, rows2);
  TReach reach;
  fromLanes256(rows, reach.loopRows);
  fromLanes256(spread256(rows, cols), reach.loopCols);
  return reach;
}
#endif

TReach reachFromEveryRowPlain(const TPlanIndex& plan)
{
  const TPackedSets rows2 = spreadPlain(pack(plan.occupiedInRow), plan.occupiedInCol);
  TIndexSet rows2Sets[MaxSize + 1];
  unpack(rows2, rows2Sets);
  TPackedSets rows = rows2;
  for (int edges = 4; edges <= LoopRowEdges; edges += 2)
    rows = spreadPlain(rows, rows2Sets);
  TReach reach;
  unpack(rows, reach.loopRows);
  unpack(spreadPlain(rows, plan.occupiedInRow), reach.loopCols);
  return reach;
}

TReach reachFromEveryRow(const TPlanIndex& plan)
{
#if defined(__x86_64__) && !defined(TRANSPORT_PLAIN_REACH)
  if (processorHasAvx2())
    return reachFromEveryRowAvx2(plan);
#endif
  return reachFromEveryRowPlain(plan);
}

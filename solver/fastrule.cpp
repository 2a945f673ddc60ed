// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The fast rule: the move of a bounded pass found without valuing every loop,
// the same move as the plain rule's. docs/solver.md tells how each speed-up
// works and which test holds it equal to the plain rule.
#include "solver/passloop.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <array>
#include <cassert>
#include <limits>

#include "solver/exactpass.h"
#include "solver/loop.h"
#include "solver/planforest.h"
#include "solver/planindex.h"
#include "solver/reach.h"
#include "solver/repeatedpasses.h"
#include "solver/singlecycle.h"

namespace {

// A loop of 2k corners (r1, c1), (r1, c2), (r2, c2), ..., (rk, ck), (rk, c1),
// (r1, c1) the entering cell, as the scan builds it; a rectangle
// (i, j), (i, l), (k, l), (k, j) is kept the same way with k = 2.
struct TPath {
  // A loop chosen by its value alone gets its kind and its further corners
  // only once the pass has chosen it: along the tree path of its cell, along
  // the tree paths to the single cell outside the trees (first to its row or
  // first to its column), or by its cell's loop search.
  enum TTrace { Traced, TreePath, RowFirst, ColFirst, Search };
  static constexpr int MostSides = 4;  // the fast scan forms loops of at most 8 corners
  static_assert(MaxLoopCorners <= 2 * MostSides);
  TMoveKind kind = mkRectangle;
  TTrace trace = Traced;
  int rows[MostSides]{};
  int cols[MostSides]{};
  int64_t value = 0;

  int sides() const { return kind == mkRectangle ? 2 : int{kind}; }
  // The traced loop as the passes take it.
  TLoop loop() const
  {
    TLoop loop{.kind = kind, .cornerCount = 2 * sides(), .corners = {}, .value = value};
    for (int t = 0; t < loop.cornerCount; ++t) {
      const int col = (t + 1) / 2;  // the last corner closes the loop in column cols[0]
      loop.corners[t] = {rows[t / 2], cols[col < sides() ? col : 0]};
    }
    return loop;
  }
};

// A cell (i, j) as one small number, row before column, so that numbers
// order cells as the scan does. The vector searches and the table of
// rectangle cells number cells the same way.
struct TCellKey {
  static constexpr int ColBits = 4;  // a column, 0 .. MaxSize, fits 4 bits
  static constexpr int Count = 1 << (2 * ColBits);
  static constexpr int encode(int i, int j) { return i << ColBits | j; }
  static constexpr int row(int key) { return key >> ColBits; }
  static constexpr int col(int key) { return key & ((1 << ColBits) - 1); }
};
static_assert(MaxSize < (1 << TCellKey::ColBits));

// Whether the scan's vector searches can use AVX2: the processor has it, and
// the build does not take the plain path.
bool scanHasAvx2()
{
#if defined(__x86_64__) && !defined(TRANSPORT_PLAIN_REACH)
  return processorHasAvx2();
#else
  return false;
#endif
}

// The costs of the problem area, widened once per call; rows padded to 16
// entries so that a cost is found by shifts alone. Where every cell's value by
// the potentials fits 32 bits, the costs are kept in 32 bits too, so that the
// signs of a whole row of values come out of a few vector operations: a
// potential sums at most 2 * MaxSize - 1 costs along a tree path, so a value
// sums at most 4 * MaxSize - 1, and a value less the value of a cell outside
// the trees twice as many.
class TCosts {
public:
  static constexpr int Width32 = 12;  // columns 0 .. MaxSize, padded to whole vectors

  explicit TCosts(const TModel& model)
  {
    int32_t lowest = 0;
    int32_t highest = 0;
    for (int i = 1; i <= model.RowCount; ++i)
      for (int j = 1; j <= model.ColCount; ++j) {
        const int32_t cost = model.Cells[i][j].Cost;
        at[i][j] = cost;
        at32[i][j] = cost;
        lowest = std::min(lowest, cost);
        highest = std::max(highest, cost);
      }
    constexpr int32_t most32 = std::numeric_limits<int32_t>::max() / (8 * MaxSize);
    fits32Bits = highest <= most32 && lowest >= -most32;
    fits32Avx2 = fits32Bits && scanHasAvx2();
  }
  int64_t operator()(int i, int j) const { return at[i][j]; }
  bool fits32() const { return fits32Bits; }
  // Whether the values fit 32 bits and the processor has AVX2 for them.
  bool fits32ByAvx2() const { return fits32Avx2; }
  const int32_t* row32(int i) const { return at32[i]; }

private:
  int64_t at[MaxSize + 1][16]{};
  alignas(16) int32_t at32[MaxSize + 1][Width32]{};
  bool fits32Bits = false;
  bool fits32Avx2 = false;
};

// The columns j whose value costs[j] - u - v[j] is negative, in 32 bits that
// hold every value (TCosts::fits32).
inline TIndexSet negativeCols(const int32_t* costs, const int32_t* v, int32_t u)
{
  TIndexSet set = 0;
#if defined(__SSE2__) && !defined(TRANSPORT_PLAIN_REACH)
  const __m128i potential = _mm_set1_epi32(u);
  const auto signs = [&](int q) {
    const __m128i cost = _mm_load_si128(reinterpret_cast<const __m128i*>(costs + 4 * q));
    const __m128i col = _mm_load_si128(reinterpret_cast<const __m128i*>(v + 4 * q));
    return TIndexSet(_mm_movemask_ps(_mm_castsi128_ps(_mm_sub_epi32(_mm_sub_epi32(cost, col), potential))));
  };
  static_assert(TCosts::Width32 == 12);
  set = signs(0) | signs(1) << 4 | signs(2) << 8;
#else
  for (int j = 0; j < TCosts::Width32; ++j)
    set |= (uint32_t(costs[j]) - uint32_t(v[j]) - uint32_t(u)) >> 31 << j;
#endif
  return set;
}

#if defined(__x86_64__) && !defined(TRANSPORT_PLAIN_REACH)
// The lowest value cost(i, j) - u[i] - v[j] of the cells of every row i, in
// 32 bits that hold every value (TCosts::fits32), and the first cell in scan
// order that has it, as TCellKey numbers it; INT32_MAX where there
// are no cells. Compiled for AVX2 alone: only called where the processor has
// it (processorHasAvx2). Each lane keeps the lowest value of its column and
// the first row that has it, so that one reduction at the end serves all rows.
// Row i's potential is rowPotentials[rowNode(i)].
struct TCellLowest {
  int32_t value;
  int cell;
};
// The least of twelve lanes, eight and four, in every lane of the result.
__attribute__((target("avx2"))) inline __m128i leastOf(__m256i eight, __m128i four)
{
  __m128i least = _mm_min_epi32(_mm_min_epi32(_mm256_castsi256_si128(eight), _mm256_extracti128_si256(eight, 1)), four);
  least = _mm_min_epi32(least, _mm_shuffle_epi32(least, 0x4e));
  return _mm_min_epi32(least, _mm_shuffle_epi32(least, 0xb1));
}
__attribute__((target("avx2"))) TCellLowest
lowestCellAvx2(const TCosts& cost, const int32_t* v, const int64_t* rowPotentials, const TIndexSet* cells, int rows)
{
  static_assert(TCosts::Width32 == 12);  // a row in 8 lanes and 4 lanes
  const __m256i none8 = _mm256_set1_epi32(std::numeric_limits<int32_t>::max());
  const __m128i none4 = _mm256_castsi256_si128(none8);
  const __m256i laneBits8 = _mm256_setr_epi32(1, 2, 4, 8, 16, 32, 64, 128);
  const __m128i laneBits4 = _mm_setr_epi32(256, 512, 1024, 2048);
  const __m256i v8 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(v));
  const __m128i v4 = _mm_load_si128(reinterpret_cast<const __m128i*>(v + 8));
  __m256i lowest8 = none8;
  __m128i lowest4 = none4;
  __m256i row8 = _mm256_setzero_si256();
  __m128i row4 = _mm_setzero_si128();
  for (int i = 1; i <= rows; ++i) {
    const int32_t* costs = cost.row32(i);
    const __m256i u = _mm256_set1_epi32(static_cast<int32_t>(rowPotentials[rowNode(i)]));
    const __m256i member = _mm256_set1_epi32(static_cast<int32_t>(cells[i]));
    const __m256i row = _mm256_set1_epi32(i);
    __m256i value8 =
        _mm256_sub_epi32(_mm256_sub_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(costs)), v8), u);
    value8 = _mm256_blendv_epi8(none8, value8, _mm256_cmpeq_epi32(_mm256_and_si256(member, laneBits8), laneBits8));
    row8 = _mm256_blendv_epi8(row8, row, _mm256_cmpgt_epi32(lowest8, value8));
    lowest8 = _mm256_min_epi32(lowest8, value8);
    __m128i value4 = _mm_sub_epi32(_mm_sub_epi32(_mm_load_si128(reinterpret_cast<const __m128i*>(costs + 8)), v4),
                                   _mm256_castsi256_si128(u));
    value4 = _mm_blendv_epi8(none4, value4,
                             _mm_cmpeq_epi32(_mm_and_si128(_mm256_castsi256_si128(member), laneBits4), laneBits4));
    row4 = _mm_blendv_epi8(row4, _mm256_castsi256_si128(row), _mm_cmpgt_epi32(lowest4, value4));
    lowest4 = _mm_min_epi32(lowest4, value4);
  }
  // The lowest value, then the least cell among the lanes that have it.
  const __m128i lowest = leastOf(lowest8, lowest4);
  const __m256i cells8 =
      _mm256_or_si256(_mm256_slli_epi32(row8, TCellKey::ColBits), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
  const __m128i cells4 = _mm_or_si128(_mm_slli_epi32(row4, TCellKey::ColBits), _mm_setr_epi32(8, 9, 10, 11));
  const __m256i at8 = _mm256_cmpeq_epi32(lowest8, _mm256_broadcastd_epi32(lowest));
  const __m128i at4 = _mm_cmpeq_epi32(lowest4, lowest);
  const __m128i keys = leastOf(_mm256_blendv_epi8(none8, cells8, at8), _mm_blendv_epi8(none4, cells4, at4));
  return {_mm_cvtsi128_si32(lowest), _mm_cvtsi128_si32(keys)};
}
#endif

// The move a pass has chosen so far. A move replaces it only when it comes
// first in scan order among the moves of the lowest value: a strictly lower
// value, or the same value in an earlier cell (rows are not taken in order,
// and the loops of one row are found column by column interleaved, but those
// of one cell always come in the order of its own search).
// The loop search of the rows near a cycle comes after every other row, so
// an equal value there may still come first in scan order: its filter is
// `<=` and consider() decides.
struct TChoice {
  TPath best;  // best.value is BestValue, 0 at the start of the pass

  void consider(const TPath& loop)
  {
    if (loop.value < best.value || (loop.value == best.value && earlier(loop, best)))
      best = loop;
  }
  static bool earlier(const TPath& a, const TPath& b)
  {
    return a.rows[0] < b.rows[0] || (a.rows[0] == b.rows[0] && a.cols[0] < b.cols[0]);
  }
};

// How the loop of an offered cell is traced and, for a rectangle
// (i, j), (i, l), (k, l), (k, j), its corner (k, l), as one number.
struct TTraceKey {
  static constexpr int encode(TPath::TTrace trace, int k = 0, int l = 0)
  {
    return trace << (2 * TCellKey::ColBits) | TCellKey::encode(k, l);
  }
  static constexpr TPath::TTrace trace(int key) { return static_cast<TPath::TTrace>(key >> (2 * TCellKey::ColBits)); }
  static constexpr int far(int key) { return key & (TCellKey::Count - 1); }  // the cell key of (k, l)
};

// The lowest move so far of the tree loops, the rectangles and the loops
// around a single cycle, each cell's best, as one number ordered as TChoice
// orders moves: the value, then the cell, so the order in which cells are
// offered does not matter. Which move is lower follows no pattern, so keeping
// it by conditional moves spares mispredicted branches. Beside it is the
// move's TTraceKey. A value sums at most 8 * MaxSize costs of 32 bits, so the
// key cannot overflow.
class TKeyedChoice {
public:
  // A move of the value and cell; among equal keys the first offered stays.
  void offer(int64_t value, int cell, int trace)
  {
    const int64_t key = value * TCellKey::Count + cell;
    const bool lower = key < lowestKey;
    lowestKey = lower ? key : lowestKey;
    lowestTrace = lower ? trace : lowestTrace;
  }
  // The value of the lowest move so far, 0 where none is negative; a shift
  // floors, as the cell is in 0 .. Count - 1.
  int64_t value() const { return lowestKey >> (2 * TCellKey::ColBits); }
  // The value taken no lower than -2^30, so that a 32-bit value less it, as
  // the signs of cells that cannot reach it read, stays within 32 bits.
  int64_t bound32() const { return std::max(value(), -(int64_t{1} << 30)); }

  // The move as a loop to trace; value 0 where none has a negative value.
  TPath move() const
  {
    TPath loop;
    loop.value = value();
    if (loop.value == 0)
      return {};
    const int cell = static_cast<int>(lowestKey & (TCellKey::Count - 1));
    loop.rows[0] = TCellKey::row(cell);
    loop.cols[0] = TCellKey::col(cell);
    loop.trace = TTraceKey::trace(lowestTrace);
    if (loop.trace == TPath::Traced) {
      loop.rows[1] = TCellKey::row(TTraceKey::far(lowestTrace));
      loop.cols[1] = TCellKey::col(TTraceKey::far(lowestTrace));
    }
    return loop;
  }

private:
  int64_t lowestKey = 0;  // value 0 at cell 0: no move of value 0 comes first
  int lowestTrace = 0;
};

// The loops of the empty cells emptyCols of row i, lowest the least reduced
// cost of one of them. The depth-first search of a single cell (i, j)
// depends on j only where a loop closes in column j and where a column j cuts
// a branch off, so one search serves the whole row, and the loops of every
// cell still come in the order of that cell's own search. The search walks
// row i, column c2, row r2, column c3, row r3, column c4, row r4, each step
// one method.
class TRowLoopSearch {
public:
  TRowLoopSearch(const TCosts& cost, const TPlanIndex& plan, const TPlanForest& forest, int i, TIndexSet emptyCols,
                 int64_t lowest, int64_t offTree, TChoice& choice)
      : cost(cost), plan(plan), forest(forest), i(i), emptyCols(emptyCols), lowest(lowest), offTree(offTree),
        choice(choice), u(forest.potential[rowNode(i)])
  {
    path.rows[0] = i;
  }

  void run()
  {
    forEachIndex(plan.occupiedInRow[i], [&](int c2) {
      path.cols[1] = c2;
      atColumn2(c2, -cost(i, c2));
    });
  }

private:
  // A loop's value is its cell's reduced cost plus what the cells outside the
  // trees on it add, each its own reduced cost or its negative. Along a path
  // to row r those cells have added partial + u[i] - u[r] so far, and the rest
  // can take away at most offTree (offTreeSumOf the rows a loop of row i can
  // visit) less the size of that, so no loop on the path can reach the choice
  // when even the lowest reduced cost of a cell with that added stays above
  // it.
  bool outOfReach(int64_t partial, int r) const
  {
    const int64_t added = partial + u - forest.potential[rowNode(r)];
    return lowest - offTree + 2 * std::max<int64_t>(added, 0) > choice.best.value;
  }
  void offer(int j, TMoveKind kind, int64_t value)
  {
    if (value <= choice.best.value) {
      path.kind = kind;
      path.cols[0] = j;
      path.value = value;
      choice.consider(path);
    }
  }

  void atColumn2(int c2, int64_t toC2)
  {
    forEachIndex(plan.occupiedInCol[c2] & ~indexBit(i), [&](int r2) {
      path.rows[1] = r2;
      const int64_t atR2 = toC2 + cost(r2, c2);
      if (!outOfReach(atR2, r2))
        atRow2(c2, r2, atR2);
    });
  }
  void atRow2(int c2, int r2, int64_t atR2)
  {
    forEachIndex(plan.occupiedInRow[r2] & ~indexBit(c2), [&](int c3) {
      const int64_t toC3 = atR2 - cost(r2, c3);
      if (emptyCols & indexBit(c3))
        offer(c3, mkLoop4, toC3 + cost(i, c3));
      if constexpr (MaxLoopCorners >= 6) {
        path.cols[2] = c3;
        atColumn3(c2, r2, c3, toC3);
      }
    });
  }
  void atColumn3(int c2, int r2, int c3, int64_t toC3)
  {
    const TIndexSet closing3 = emptyCols & ~indexBit(c3);  // deeper loops cannot close in c3
    forEachIndex(plan.occupiedInCol[c3] & ~indexBit(r2), [&](int r3) {
      path.rows[2] = r3;
      const int64_t atR3 = toC3 + cost(r3, c3);
      if (!outOfReach(atR3, r3))
        atRow3(c2, r2, c3, r3, atR3, closing3);
    });
  }
  void atRow3(int c2, int r2, int c3, int r3, int64_t atR3, TIndexSet closing3)
  {
    TIndexSet cols4 = plan.occupiedInRow[r3] & ~indexBit(c3);
    if (r3 == i)
      cols4 &= ~indexBit(c2);  // (i, c2) is already a corner
    forEachIndex(cols4, [&](int c4) {
      const int64_t toC4 = atR3 - cost(r3, c4);
      if (closing3 & indexBit(c4))
        offer(c4, mkLoop6, toC4 + cost(i, c4));
      if constexpr (MaxLoopCorners >= 8) {
        path.cols[3] = c4;
        atColumn4(c2, r2, r3, c4, toC4, closing3 & ~indexBit(c4));
      }
    });
  }
  void atColumn4(int c2, int r2, int r3, int c4, int64_t toC4, TIndexSet closing)
  {
    TIndexSet rows4 = plan.occupiedInCol[c4] & ~indexBit(r3);
    if (c4 == c2)
      rows4 &= ~(indexBit(i) | indexBit(r2));  // (i, c2) and (r2, c2) are corners
    forEachIndex(rows4, [&](int r4) {
      path.rows[3] = r4;
      const int64_t atR4 = toC4 + cost(r4, c4);
      if (outOfReach(atR4, r4))
        return;
      forEachIndex(plan.occupiedInRow[r4] & closing,
                   [&](int j) { offer(j, mkLoop8, atR4 + cost(i, j) - cost(r4, j)); });
    });
  }

  const TCosts& cost;
  const TPlanIndex& plan;
  const TPlanForest& forest;
  const int i;
  const TIndexSet emptyCols;
  const int64_t lowest;
  const int64_t offTree;
  TChoice& choice;
  const int64_t u;
  TPath path;
};

void searchRowLoops(const TCosts& cost, const TPlanIndex& plan, const TPlanForest& forest, int i, TIndexSet emptyCols,
                    int64_t lowest, int64_t offTree, TChoice& choice)
{
  TRowLoopSearch(cost, plan, forest, i, emptyCols, lowest, offTree, choice).run();
}

// The empty cells without loops, five rows to a 64-bit word in lanes of 12
// bits (row i in word (i - 1) / 5), so that one loop visits them all in scan
// order.
struct TRectangleCells {
  static constexpr int LaneWidth = 12;
  uint64_t words[2]{};

  void add(int i, TIndexSet cells) { words[i > 5] |= uint64_t{cells} << LaneShift[i]; }

  // Where row i's lane starts in its word, looked up rather than divided out.
  static constexpr auto LaneShift = [] {
    std::array<uint8_t, MaxSize + 1> shifts{};
    for (int i = 1; i <= MaxSize; ++i)
      shifts[i] = static_cast<uint8_t>(LaneWidth * ((i - 1) % 5));
    return shifts;
  }();

  // The cell of bit b of word w, as TCellKey numbers it.
  static constexpr auto Cell = [] {
    std::array<std::array<uint8_t, 64>, 2> cells{};
    for (int w = 0; w < 2; ++w)
      for (int b = 0; b < 5 * LaneWidth; ++b)
        cells[w][b] = static_cast<uint8_t>(TCellKey::encode(1 + 5 * w + b / LaneWidth, b % LaneWidth));
    return cells;
  }();
};

// The part of a rectangle (i, j), (i, l), (k, l), (k, j) that depends on the
// occupied rows k of column j alone: per column j and every column l, the
// lowest cost(k, l) - cost(k, j) and the first row k that has it, as one key.
// A column is worked out again once a move has changed which of its cells are
// occupied and a pass uses it again.
class TRectangleMinima {
public:
  static constexpr int64_t None = std::numeric_limits<int64_t>::max() / 1024;  // no occupied row

  // Marks the columns whose occupied cells a move changed.
  void moved(const TCellChange& change)
  {
    for (int e = 0; e < change.enteredCount; ++e)
      stale |= indexBit(change.entered[e].col);
    for (int e = 0; e < change.emptiedCount; ++e)
      stale |= indexBit(change.emptied[e].col);
  }
  // Brings the columns used up to date.
  void update(const TCosts& cost, const TPlanIndex& plan, int cols, TIndexSet used)
  {
    forEachIndex(stale & used, [&](int j) {
      if (cost.fits32())
        update32(cost, plan, j);
      else
        update64(cost, plan, cols, j);
    });
    stale &= ~used;
  }
  // A value with its row k below it, so that keys order by value, then row.
  static constexpr int RowBits = 4;
  template <typename T> static constexpr T rowKey(T value, int k) { return value * (1 << RowBits) + k; }
  template <typename T> static constexpr T valueOf(T key) { return key >> RowBits; }
  static constexpr int rowOf(int64_t key) { return static_cast<int>(key & ((1 << RowBits) - 1)); }

  // The lowest value in column pair (j, l) as a rowKey.
  int64_t of(bool fits32, int j, int l) const { return fits32 ? lowest32[j][l] : lowest[j][l]; }
  // Where the costs fit 32 bits, the negated lowest values of the pairs (j, l)
  // of every column j, so that a rectangle's value less a choice of at least
  // -2^30 fits 32 bits.
  const int32_t* negated32Of(int l) const { return negated32[l]; }

private:
  // 32-bit costs differ by at most 2^31 / 40, so that 16 times that and a
  // row still fit 32 bits, and the key of no row stands for a value above any
  // 32-bit rectangle's (2^27 - 1).
  static constexpr int32_t None32 = std::numeric_limits<int32_t>::max();

  void update32(const TCosts& cost, const TPlanIndex& plan, int j)
  {
    int32_t keys[TCosts::Width32];
    std::fill(keys, keys + TCosts::Width32, None32);
    forEachIndex(plan.occupiedInCol[j], [&](int k) {
      const int32_t* row = cost.row32(k);
      const int32_t atJ = row[j];
      for (int l = 0; l < TCosts::Width32; ++l)
        keys[l] = std::min(keys[l], rowKey(row[l] - atJ, k));
    });
    for (int l = 0; l < TCosts::Width32; ++l) {
      lowest32[j][l] = keys[l];
      negated32[l][j] = -valueOf(keys[l]);
    }
  }
  void update64(const TCosts& cost, const TPlanIndex& plan, int cols, int j)
  {
    for (int l = 1; l <= cols; ++l)
      lowest[j][l] = None;
    forEachIndex(plan.occupiedInCol[j], [&](int k) {
      for (int l = 1; l <= cols; ++l)
        lowest[j][l] = std::min(lowest[j][l], rowKey(cost(k, l) - cost(k, j), k));
    });
  }

  TIndexSet stale = ~TIndexSet{0};  // the columns not worked out since their occupied cells last changed
  int64_t lowest[MaxSize + 1][MaxSize + 1];
  int32_t lowest32[MaxSize + 1][TCosts::Width32];
  alignas(16) int32_t negated32[TCosts::Width32][TCosts::Width32]{};
};

// Rectangles (i, j), (i, l), (k, l), (k, j) of the empty cells (i, j)
// without loops, l the lowest occupied column of row i and k every occupied
// row of column j, the first k of the lowest value.
void considerRectangles(const TCosts& cost, const TPlanIndex& plan, const TRectangleCells& cells,
                        const TRectangleMinima& minima, TKeyedChoice& choice)
{
  for (int w = 0; w < 2; ++w)
    for (uint64_t bits = cells.words[w]; bits != 0; bits &= bits - 1) {
      const int cell = TRectangleCells::Cell[w][std::countr_zero(bits)];
      const int i = TCellKey::row(cell);
      const int j = TCellKey::col(cell);
      const int l = std::countr_zero(plan.occupiedInRow[i]);
      const int64_t lowest = minima.of(cost.fits32(), j, l);
      choice.offer(cost(i, j) - cost(i, l) + TRectangleMinima::valueOf(lowest), cell,
                   TTraceKey::encode(TPath::Traced, TRectangleMinima::rowOf(lowest), l));
    }
}

// Loops of a row whose loops can use tree edges only: a cell's loop is the
// tree path from its row to its column, valued as a reduced cost.
void considerTreeLoops(const TCosts& cost, const TPlanForest& forest, TIndexSet hasLoop, int i, TKeyedChoice& choice)
{
  const int64_t u = forest.potential[rowNode(i)];
  forEachIndex(hasLoop, [&](int j) {
    choice.offer(cost(i, j) - u - forest.potential[colNode(j)], TCellKey::encode(i, j),
                 TTraceKey::encode(TPath::TreePath));
  });
}

// Sets the kind and the further corners of a loop from its nodes i, c2, r2,
// c3, ..., rk, j.
void setCorners(const int* nodes, int count, TPath& loop)
{
  const int sides = count / 2;
  loop.kind = static_cast<TMoveKind>(sides);
  loop.trace = TPath::Traced;
  for (int t = 1; t < sides; ++t) {
    loop.cols[t] = nodes[2 * t - 1] - MaxSize;
    loop.rows[t] = nodes[2 * t];
  }
}

// Fills in the kind and the corners of a loop found by considerTreeLoops: its
// path is the tree path from its row up to where it meets the path from its
// column, since no occupied cell outside the trees lies within its reach.
void traceTreeLoop(const TPlanForest& forest, TPath& loop)
{
  // Path nodes from either end up to the meeting node.
  int fromRow[MaxNodes];
  int fromCol[MaxNodes];
  int rowSide = 0;
  int colSide = 0;
  int row = rowNode(loop.rows[0]);
  int col = colNode(loop.cols[0]);
  while (row != col) {
    if (forest.depth[row] >= forest.depth[col]) {
      fromRow[rowSide++] = row;
      row = forest.parent[row];
    } else {
      fromCol[colSide++] = col;
      col = forest.parent[col];
    }
  }
  fromRow[rowSide++] = row;
  while (colSide > 0)
    fromRow[rowSide++] = fromCol[--colSide];
  setCorners(fromRow, rowSide, loop);
}

TPath::TTrace traceOf(TSingleCycle::TWay way)
{
  switch (way) {
  case TSingleCycle::TreePath: return TPath::TreePath;
  case TSingleCycle::RowFirst: return TPath::RowFirst;
  case TSingleCycle::ColFirst: return TPath::ColFirst;
  default: return TPath::Search;
  }
}

// Fills in the kind and the corners of a loop near the single cycle: by the
// way it was valued, or where more than one way has its value, the first
// loop of its cell in search order.
void traceCycleLoop(const TCosts& cost, const TPlanIndex& plan, const TPlanForest& forest, const TReach& reach,
                    const TSingleCycle& cycle, TPath& loop)
{
  const int i = loop.rows[0];
  const int j = loop.cols[0];
  if (loop.trace == TPath::TreePath) {
    traceTreeLoop(forest, loop);
  } else if (loop.trace != TPath::Search) {
    int nodes[MaxNodes];
    const int count =
        cycle.trail(i, j, loop.trace == TPath::RowFirst ? TSingleCycle::RowFirst : TSingleCycle::ColFirst, nodes);
    setCorners(nodes, count, loop);
  } else {
    TChoice first;
    first.best.value = loop.value + 1;  // the first loop of the value stays chosen
    const int64_t value = cost(i, j) - forest.potential[rowNode(i)] - forest.potential[colNode(j)];
    searchRowLoops(cost, plan, forest, i, indexBit(j), value, forest.offTreeSumOf(reach.loopRows[i]), first);
    assert(first.best.value == loop.value);
    loop = first.best;
  }
}

// One pass of the fast scan: every empty cell of the indexed plan, whose
// forest is given, in four groups, each bounded by the choice so far: the
// cells whose loops are tree paths, the cells without loops (rectangles), and
// last the rows whose loops can reach an occupied cell outside the trees.
class TFastPass {
public:
  TFastPass(const TModel& model, const TCosts& cost, const TPlanIndex& plan, const TPlanForest& forest)
      : model(model), cost(cost), plan(plan), forest(forest), reach(reachFromEveryRow(plan))
  {
  }

  // The most negative move, the first in scan order among equals (value 0
  // when there is none).
  TPath choose(TRectangleMinima& minima)
  {
    groupCells();
    offerTreeLoops();
    offerRectangles(minima);
    TPath move = searchRows == 0               ? keyed.move()
                 : TSingleCycle::holds(forest) ? chooseNearSingleCycle()
                                               : chooseNearCycles();
    if (move.trace == TPath::TreePath)
      traceTreeLoop(forest, move);
    return move;
  }

private:
  // A row none of whose loops can reach an occupied cell outside the trees.
  bool treeRow(int i) const { return (reach.loopRows[i] & forest.cycleRows) == 0; }
  int64_t reducedCost(int i, int j) const
  {
    return cost(i, j) - forest.potential[rowNode(i)] - forest.potential[colNode(j)];
  }

  void groupCells()
  {
    if (cost.fits32())
      for (int j = 1; j <= model.ColCount; ++j)
        colPotentials32[j] = static_cast<int32_t>(forest.potential[colNode(j)]);
    for (int i = 1; i <= model.RowCount; ++i) {
      // A loop is a walk of at most MaxLoopCorners - 1 edges from row i to
      // column j, and the shortest such walk is itself a loop.
      hasLoop[i] = reach.loopCols[i] & plan.emptyInRow[i];
      treeCells[i] = treeRow(i) ? hasLoop[i] : 0;
      searchRows |= TIndexSet{!treeRow(i)} << i;
      // A row without occupied cells has no rectangles.
      rectangleRow[i] = plan.emptyInRow[i] & ~hasLoop[i] & -TIndexSet{plan.occupiedInRow[i] != 0};
      rectangleCols |= rectangleRow[i];
      rectangleRows |= TIndexSet{rectangleRow[i] != 0} << i;
    }
  }

  // The tree rows offer their lowest cell, found by vector operations where
  // they can.
  void offerTreeLoops()
  {
#if defined(__x86_64__) && !defined(TRANSPORT_PLAIN_REACH)
    if (cost.fits32ByAvx2()) {
      const TCellLowest lowest = lowestCellAvx2(cost, colPotentials32, forest.potential, treeCells, model.RowCount);
      keyed.offer(lowest.value, lowest.cell, TTraceKey::encode(TPath::TreePath));
      return;
    }
#endif
    for (int i = 1; i <= model.RowCount; ++i)
      considerTreeLoops(cost, forest, treeCells[i], i, keyed);
  }

  // Rectangles by the lowest value of each column pair, only those that can
  // come to the choice so far where their signs tell.
  void offerRectangles(TRectangleMinima& minima)
  {
    minima.update(cost, plan, model.ColCount, rectangleCols);
    TRectangleCells rectangleCells;
    const int64_t choice = keyed.bound32();
    forEachIndex(rectangleRows, [&](int i) {
      const int l = std::countr_zero(plan.occupiedInRow[i]);
      if (cost.fits32())
        rectangleRow[i] &=
            negativeCols(cost.row32(i), minima.negated32Of(l), static_cast<int32_t>(cost(i, l) + choice + 1));
      rectangleCells.add(i, rectangleRow[i]);
    });
    considerRectangles(cost, plan, rectangleCells, minima, keyed);
  }

  // The rows near the single cycle, by the ways around it. A loop's value is
  // its cell's reduced cost plus or minus the reduced cost of each cell
  // outside the trees it uses; every row near the cycle reaches its one row,
  // so a cell whose reduced cost less offTree stays above the choice is
  // skipped.
  TPath chooseNearSingleCycle()
  {
    TSingleCycle cycle(model, forest);
    const int64_t offTree = forest.offTreeSumOf(forest.cycleRows);
#if defined(__x86_64__) && !defined(TRANSPORT_PLAIN_REACH)
    // The cell of the lowest reduced cost comes first, found by vector
    // operations, so that its lowest loop bounds the others.
    if (cost.fits32ByAvx2()) {
      TIndexSet searchCells[MaxSize + 1];
      for (int i = 1; i <= model.RowCount; ++i)
        searchCells[i] = hasLoop[i] ^ treeCells[i];
      const TCellLowest seed = lowestCellAvx2(cost, colPotentials32, forest.potential, searchCells, model.RowCount);
      if (seed.value != std::numeric_limits<int32_t>::max()) {
        const TSingleCycle::TBest best =
            cycle.lowestLoop(TCellKey::row(seed.cell), TCellKey::col(seed.cell), seed.value, keyed.value());
        keyed.offer(best.value, seed.cell, TTraceKey::encode(traceOf(best.way)));
      }
    }
#endif
    forEachIndex(searchRows, [&](int i) {
      TIndexSet cells = hasLoop[i];
      // The cells of a value up to offTree above the choice so far.
      if (cost.fits32() && (cells & (cells - 1)) != 0)
        cells &= negativeCols(cost.row32(i), colPotentials32,
                              static_cast<int32_t>(forest.potential[rowNode(i)] + offTree + keyed.bound32() + 1));
      forEachIndex(cells, [&](int j) {
        const int64_t value = reducedCost(i, j);
        if (value - offTree > keyed.value())
          return;
        const TSingleCycle::TBest best = cycle.lowestLoop(i, j, value, keyed.value());
        keyed.offer(best.value, TCellKey::encode(i, j), TTraceKey::encode(traceOf(best.way)));
      });
    });
    TPath move = keyed.move();
    if (move.trace != TPath::Traced && !treeRow(move.rows[0]))
      traceCycleLoop(cost, plan, forest, reach, cycle, move);
    return move;
  }

  // The rows near several cycles, by their loop search, each row's cells
  // whose reduced cost less the row's offTree can still reach the choice.
  TPath chooseNearCycles()
  {
    TChoice choice{keyed.move()};
    forEachIndex(searchRows, [&](int i) {
      const int64_t offTree = forest.offTreeSumOf(reach.loopRows[i]);
      TIndexSet cells = 0;
      int64_t lowest = std::numeric_limits<int64_t>::max();
      forEachIndex(hasLoop[i], [&](int j) {
        const int64_t value = reducedCost(i, j);
        if (value - offTree <= choice.best.value) {
          cells |= indexBit(j);
          lowest = std::min(lowest, value);
        }
      });
      if (cells != 0)
        searchRowLoops(cost, plan, forest, i, cells, lowest, offTree, choice);
    });
    return choice.best;
  }

  const TModel& model;
  const TCosts& cost;
  const TPlanIndex& plan;
  const TPlanForest& forest;
  const TReach reach;
  TKeyedChoice keyed;
  TIndexSet hasLoop[MaxSize + 1];
  TIndexSet treeCells[MaxSize + 1];  // the cells with loops of the tree rows
  TIndexSet searchRows = 0;
  TIndexSet rectangleRow[MaxSize + 1];  // the empty cells without loops of each row
  TIndexSet rectangleCols = 0;
  TIndexSet rectangleRows = 0;  // the rows that have such cells
  // Where the values fit 32 bits, the column potentials in 32 bits, for the
  // signs that leave out cells that cannot reach the choice.
  alignas(16) int32_t colPotentials32[TCosts::Width32]{};
};

// The fast rule: the fast scan, the moves known from earlier plans with the
// same occupied cells, and the fast-forward of passes that repeat, over an
// index of the plan and its spanning forest kept up to date move by move.
class TFastRule {
public:
  explicit TFastRule(const TModel& model)
      : plan(indexPlan(model)), cost(model), forest(analysePlan(model, plan)), repeats(model), knownMoves(model),
        occupiedHash(model, plan)
  {
  }

  TRepeatedRun fastForward(TModel& model, int64_t pass, bool wantMoves)
  {
    // Passes are recorded, and their moves remembered, from the first pass
    // whose occupied cells repeat an earlier one's: before that, nothing can
    // repeat.
    recorded = recorded || pass >= TRepeatedPasses::FirstRecordedPass || occupiedHash.repeats();
    bucket = recorded ? occupiedHash.bucket() : 0;
    // A run leaves the occupied cells as it found them, and so the index and
    // the forest.
    return recorded ? repeats.beforePass(model, plan, bucket, pass, wantMoves) : TRepeatedRun{};
  }

  // A move known from an earlier plan needs no scan, and so no forest: the
  // forest is built afresh once a scan needs it again.
  TLoop choose(const TModel& model)
  {
    if (const TLoop* known = recorded ? knownMoves.find(plan, bucket) : nullptr) {
      scanned = false;
      return *known;
    }
    scanned = true;
    if (forestStale) {
      forest = analysePlan(model, plan);
      forestStale = false;
    }
    const TLoop move = TFastPass(model, cost, plan, forest).choose(minima).loop();
    if (recorded && move.value < 0)
      knownMoves.remember(plan, bucket, move);
    return move;
  }

  int32_t apply(TModel& model, const TLoop& move)
  {
    const int32_t theta = applyLoop(model, plan, move, change);
    if (theta == 0)
      return 0;
    minima.moved(change);
    occupiedHash.moved(change);
    if (scanned)
      updateForest(forest, model, plan, change);
    else
      forestStale = true;
    if (recorded)
      repeats.afterMove(move, theta);
    return theta;
  }

  TExactPasses exactPasses(const TModel& model)
  {
    if (forestStale)
      forest = analysePlan(model, plan);
    return TExactPasses(model, plan, forest);
  }

private:
  TPlanIndex plan;
  const TCosts cost;
  TPlanForest forest;
  bool forestStale = false;
  TRepeatedPasses repeats;
  TKnownMoves knownMoves;
  TOccupiedHash occupiedHash;
  TCellChange change;  // the cells each move made occupied or empty
  TRectangleMinima minima;
  bool recorded = false;
  int bucket = 0;
  bool scanned = false;  // the last move chosen came from a scan
};

}  // namespace

int64_t passesByFastRule(TModel& model, TPassObserver* observer, TSolveProgress* progress, int64_t* exactPasses)
{
  TFastRule rule(model);
  return runPasses(rule, model, observer, progress, exactPasses);
}

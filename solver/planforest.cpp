#include "planforest.h"

#include <algorithm>
#include <iterator>

namespace {

// One node of the walk: a row or a column and the node it was reached from.
struct TStep {
  bool IsRow;
  int Index;
  int Parent;
};

// Row or column sets of every row, 16 bits each and padded to a whole number
// of vector lanes.
constexpr int Lanes = 16;
using TLaneSets = uint16_t[Lanes];

// to[i] = union of adjacent[k] over every k in from[i]; written over fixed
// bounds, inner loop across i, so that it vectorises.
template <typename TAdjacent>
void spread(const TLaneSets& from, const TAdjacent& adjacent, TLaneSets& to)
{
  uint16_t result[Lanes]{};
  for (int k = 1; k <= MaxSize; ++k)
    for (int i = 0; i < Lanes; ++i)
      result[i] |= static_cast<uint16_t>(adjacent[k] & (0u - ((from[i] >> k) & 1u)));
  std::copy(result, result + Lanes, to);
}

}  // namespace

TPlanForest analysePlan(const TModel& model, const TPlanIndex& plan)
{
  TPlanForest forest;
  TIndexSet rowsSeen = 0;
  TIndexSet colsSeen = 0;
  TStep stack[2 * MaxSize];
  for (int root = 1; root <= model.RowCount; ++root) {
    if (rowsSeen & indexBit(root))
      continue;
    rowsSeen |= indexBit(root);
    int depth = 0;
    stack[depth++] = {true, root, 0};
    while (depth > 0) {
      const TStep step = stack[--depth];
      if (step.IsRow) {
        const int r = step.Index;
        const TIndexSet next = plan.OccupiedInRow[r] & ~indexBit(step.Parent);
        forest.IsForest = forest.IsForest && (next & colsSeen) == 0;
        forEachIndex(next & ~colsSeen, [&](int c) {
          forest.ColPotential[c] = model.Cells[r][c].Cost - forest.RowPotential[r];
          stack[depth++] = {false, c, r};
        });
        colsSeen |= next;
      } else {
        const int c = step.Index;
        const TIndexSet next = plan.OccupiedInCol[c] & ~indexBit(step.Parent);
        forest.IsForest = forest.IsForest && (next & rowsSeen) == 0;
        forEachIndex(next & ~rowsSeen, [&](int r) {
          forest.RowPotential[r] = model.Cells[r][c].Cost - forest.ColPotential[c];
          stack[depth++] = {true, r, c};
        });
        rowsSeen |= next;
      }
    }
  }
  return forest;
}

TRowReach reachFromRow(const TPlanIndex& plan, int i)
{
  TRowReach reach;
  TIndexSet rowsSeen = indexBit(i);
  TIndexSet colsSeen = 0;
  TIndexSet frontier = indexBit(i);
  for (int level = 0; level < 4; ++level) {
    TIndexSet cols = 0;
    forEachIndex(frontier, [&](int r) {
      const TIndexSet fresh = plan.OccupiedInRow[r] & ~colsSeen & ~cols;
      forEachIndex(fresh, [&](int c) { reach.ColParent[c] = r; });
      cols |= fresh;
    });
    colsSeen |= cols;
    reach.ColsAt[level] = cols;
    frontier = 0;
    forEachIndex(cols, [&](int c) {
      const TIndexSet fresh = plan.OccupiedInCol[c] & ~rowsSeen & ~frontier;
      forEachIndex(fresh, [&](int r) { reach.RowParent[r] = c; });
      frontier |= fresh;
    });
    rowsSeen |= frontier;
  }
  return reach;
}

TReach reachFromEveryRow(const TPlanIndex& plan)
{
  TLaneSets cols{};
  std::copy(std::begin(plan.OccupiedInRow), std::end(plan.OccupiedInRow), cols);
  TLaneSets rows2;  // rows within 2 edges of each row
  spread(cols, plan.OccupiedInCol, rows2);
  TLaneSets rows4;
  spread(rows2, rows2, rows4);
  TLaneSets rows6;
  spread(rows4, rows2, rows6);
  TLaneSets cols7;
  spread(rows6, plan.OccupiedInRow, cols7);
  TReach reach;
  std::copy(cols7, cols7 + MaxSize + 1, reach.ColsWithin7);
  return reach;
}

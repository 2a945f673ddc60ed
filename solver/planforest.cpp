#include "planforest.h"

#include <algorithm>
#include <iterator>

namespace {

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
  int rowParent[MaxSize + 1];  // the column a row was reached from
  int colParent[MaxSize + 1];  // the row a column was reached from
  for (int root = 1; root <= model.RowCount; ++root) {
    if (rowsSeen & indexBit(root))
      continue;
    rowsSeen |= indexBit(root);
    rowParent[root] = 0;
    TIndexSet rows = indexBit(root);
    while (rows != 0) {
      TIndexSet cols = 0;
      forEachIndex(rows, [&](int r) {
        const TIndexSet next = plan.OccupiedInRow[r] & ~indexBit(rowParent[r]);
        if (next & (colsSeen | cols))
          forest.CycleRows |= indexBit(r);
        const TIndexSet fresh = next & ~(colsSeen | cols);
        forEachIndex(fresh, [&](int c) {
          forest.ColPotential[c] = model.Cells[r][c].Cost - forest.RowPotential[r];
          colParent[c] = r;
        });
        cols |= fresh;
      });
      colsSeen |= cols;
      rows = 0;
      forEachIndex(cols, [&](int c) {
        const TIndexSet next = plan.OccupiedInCol[c] & ~indexBit(colParent[c]);
        forest.CycleRows |= next & (rowsSeen | rows);
        const TIndexSet fresh = next & ~(rowsSeen | rows);
        forEachIndex(fresh, [&](int r) {
          forest.RowPotential[r] = model.Cells[r][c].Cost - forest.ColPotential[c];
          rowParent[r] = c;
        });
        rows |= fresh;
      });
      rowsSeen |= rows;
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
  std::copy(rows6, rows6 + MaxSize + 1, reach.RowsWithin6);
  std::copy(cols7, cols7 + MaxSize + 1, reach.ColsWithin7);
  return reach;
}

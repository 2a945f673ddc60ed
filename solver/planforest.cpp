#include "planforest.h"

namespace {

// Row or column sets of every row, 16 bits each, one vector lane per row.
constexpr int Lanes = 16;
typedef uint16_t TLaneSets __attribute__((vector_size(2 * Lanes)));

// to[i] = union of adjacent[k] over every k in from[i], for all rows at once.
template <typename TAdjacent>
void spread(const TLaneSets& from, const TAdjacent& adjacent, TLaneSets& to)
{
  TLaneSets result{};
  for (int k = 1; k <= MaxSize; ++k) {
    const TLaneSets member = (from >> k) & 1;
    result |= (0 - member) & static_cast<uint16_t>(adjacent[k]);
  }
  to = result;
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
  for (int i = 1; i <= MaxSize; ++i)
    cols[i] = static_cast<uint16_t>(plan.OccupiedInRow[i]);
  TLaneSets rows2;  // rows within 2 edges of each row
  spread(cols, plan.OccupiedInCol, rows2);
  uint16_t rows2Sets[Lanes];
  for (int i = 0; i < Lanes; ++i)
    rows2Sets[i] = rows2[i];
  TLaneSets rows4;
  spread(rows2, rows2Sets, rows4);
  TLaneSets rows6;
  spread(rows4, rows2Sets, rows6);
  TLaneSets cols7;
  spread(rows6, plan.OccupiedInRow, cols7);
  TReach reach;
  for (int i = 0; i <= MaxSize; ++i) {
    reach.RowsWithin6[i] = rows6[i];
    reach.ColsWithin7[i] = cols7[i];
  }
  return reach;
}

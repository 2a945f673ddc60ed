#pragma once
// The occupied cells of a plan seen as a graph whose nodes are the rows and the
// columns and whose edges are the occupied cells. A breadth-first walk spans
// each component by a tree. Where the loops of a row can use tree edges only,
// an empty cell (i, j) has at most one loop, the tree path between row i and
// column j, and its value is Cost(i, j) - u[i] - v[j] for potentials u and v
// with Cost = u + v on every tree edge.

#include "planindex.h"

struct TPlanForest {
  TIndexSet CycleRows = 0;               // rows at an end of an occupied cell outside the trees
  int64_t RowPotential[MaxSize + 1]{};   // u
  int64_t ColPotential[MaxSize + 1]{};   // v
};

// Walks every component breadth first from its lowest row, giving that row
// the potential 0.
TPlanForest analysePlan(const TModel& model, const TPlanIndex& plan);

// The columns first reached at 1, 3, 5 and 7 edges from row i, breadth first
// (ColsAt[0] are the occupied columns of row i itself), with parent links for
// tracing a path back to row i; on a tree row these are the loops' paths.
struct TRowReach {
  TIndexSet ColsAt[4]{};
  int RowParent[MaxSize + 1]{};  // the column through which a row was reached
  int ColParent[MaxSize + 1]{};  // the row through which a column was reached
};

TRowReach reachFromRow(const TPlanIndex& plan, int i);

// For every row i at once, the rows within 6 and the columns within 7 edges of
// row i; walks may turn back, so these hold the nearer ones of the same kind
// too. Branch-free, so that its time does not depend on the plan.
struct TReach {
  TIndexSet RowsWithin6[MaxSize + 1]{};
  TIndexSet ColsWithin7[MaxSize + 1]{};
};

TReach reachFromEveryRow(const TPlanIndex& plan);

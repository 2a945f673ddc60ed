#pragma once
// The occupied cells of a plan seen as a graph whose nodes are the rows and the
// columns and whose edges are the occupied cells. A breadth-first walk spans
// each component by a tree, and the tree gives potentials by the u-v method
// (MODI): u of a row and v of a column with Cost = u + v on every tree cell.
// Where the loops of a row can use tree cells only, an empty cell (i, j) has
// at most one loop, the tree path between row i and column j, and its value
// is Cost(i, j) - u[i] - v[j].

#include "solver/optimise.h"
#include "solver/planindex.h"

// One node space for rows and columns: row i is node i, column j is node
// MaxSize + j; node 0 is no node (the parent of a root).
constexpr int MaxNodes = 2 * MaxSize + 1;
constexpr int rowNode(int i)
{
  return i;
}
constexpr int colNode(int j)
{
  return MaxSize + j;
}
constexpr bool isRowNode(int node)
{
  return node <= MaxSize;
}

struct TPlanForest {
  // Rows at an end of an occupied cell outside the trees. A row whose loops
  // reach none of these rows uses tree cells only, so its loops are tree paths.
  TIndexSet CycleRows = 0;
  // The occupied cells outside the trees, by row and by column, and per row
  // the sum of |Cost - u - v| over them.
  TIndexSet OffTreeInRow[MaxSize + 1]{};
  TIndexSet OffTreeInCol[MaxSize + 1]{};
  int64_t OffTreeSpread[MaxSize + 1]{};
  int Parent[MaxNodes]{};         // the node a node was reached from, 0 for a root
  int Depth[MaxNodes]{};          // edges from the root of the tree
  int64_t Potential[MaxNodes]{};  // u of a row node, v of a column node

  int64_t value(const TModel& model, int i, int j) const
  {
    return model.Cells[i][j].Cost - Potential[rowNode(i)] - Potential[colNode(j)];
  }
  // The sum of OffTreeSpread over the given rows.
  int64_t spreadOf(TIndexSet rows) const
  {
    int64_t sum = 0;
    forEachIndex(rows & CycleRows, [&](int r) { sum += OffTreeSpread[r]; });
    return sum;
  }
};

// Walks every component breadth first from its lowest row, giving that row
// the potential 0.
TPlanForest analysePlan(const TModel& model, const TPlanIndex& plan);

// Brings a forest up to date after a loop move that made the empty cell
// entering occupied and only the occupied cell leaving empty. A leaving cell
// outside the trees leaves its place there to the entering cell. A tree cell
// leaving cuts off a part of its tree, which hangs from then on from the
// entering cell when that joins it to the rest of the tree (as it always does
// on a plan without cycles), else from a cell outside the trees that does,
// the entering cell taking that one's place outside. Returns false, changing
// nothing, when no cell joins the part cut off to the rest. Expects plan to
// show the plan after the move.
bool exchangeTreeCell(TPlanForest& forest, const TModel& model, const TPlanIndex& plan, TCorner entering,
                      TCorner leaving);

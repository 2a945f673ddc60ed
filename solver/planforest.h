// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The occupied cells of a plan seen as a graph whose nodes are the rows and the
// columns and whose edges are the occupied cells. A breadth-first walk spans
// each component by a tree, and the tree gives potentials by the u-v method
// (MODI): u of a row and v of a column with Cost = u + v on every tree cell.
// Where the loops of a row can use tree cells only, an empty cell (i, j) has
// at most one loop, the tree path between row i and column j, and its value
// is Cost(i, j) - u[i] - v[j].

#include "solver/loop.h"
#include "solver/optimise.h"
#include "solver/planindex.h"

// One node space for rows and columns: row i is node i, column j is node
// MaxSize + j; node 0 is no node (the parent of a root).
constexpr int MaxNodes = 2 * MaxSize + 1;
using TNodeSet = uint32_t;  // bit n stands for node n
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
  TIndexSet cycleRows = 0;
  // The occupied cells outside the trees, by row and by column, and per row
  // the sum of |Cost - u - v| over them.
  TIndexSet offTreeInRow[MaxSize + 1]{};
  TIndexSet offTreeInCol[MaxSize + 1]{};
  int64_t offTreeSum[MaxSize + 1]{};
  int parent[MaxNodes]{};         // the node a node was reached from, 0 for a root
  int depth[MaxNodes]{};          // edges from the root of the tree, which has potential 0
  int64_t potential[MaxNodes]{};  // u of a row node, v of a column node

  int64_t value(const TModel& model, int i, int j) const
  {
    return model.Cells[i][j].Cost - potential[rowNode(i)] - potential[colNode(j)];
  }
  // The sum of offTreeSum over the given rows: how much the cells outside the
  // trees in them can lower a loop's value below its reduced cost.
  int64_t offTreeSumOf(TIndexSet rows) const
  {
    int64_t sum = 0;
    forEachIndex(rows & cycleRows, [&](int r) { sum += offTreeSum[r]; });
    return sum;
  }
};

// Walks every component breadth first from its lowest row, giving that row
// the potential 0.
TPlanForest analysePlan(const TModel& model, const TPlanIndex& plan);

// Brings a forest up to date after a move, in place. Each tree cell that
// empties cuts off the part of its tree below it. The parts and trees join
// again through the cells outside the trees, the entered cells among them,
// row by row: each such cell between two parts hangs one of them from it (a
// part cut off rather than a whole tree), and the cells left over stay
// outside the trees. A loop that cuts off one part that its entering cell
// joins to the rest hangs it from that cell. A part cut off that no cell
// joins to anything becomes a tree of its own. Every tree keeps a root of
// depth 0 and potential 0, so that potentials stay sums of at most
// 2 * MaxSize - 1 costs. Expects plan to show the plan after the move.
void updateForest(TPlanForest& forest, const TModel& model, const TPlanIndex& plan, const TCellChange& change);

// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "solver/planforest.h"

namespace {

// Sums the values of the cells outside the trees row by row afresh.
void measureOffTree(TPlanForest& forest, const TModel& model)
{
  forEachIndex(forest.cycleRows, [&](int r) {
    int64_t offTree = 0;
    forEachIndex(forest.offTreeInRow[r], [&](int c) {
      const int64_t value = forest.value(model, r, c);
      offTree += value < 0 ? -value : value;
    });
    forest.offTreeSum[r] = offTree;
  });
}

// Puts an occupied cell outside the trees.
void putOffTree(TPlanForest& forest, TCorner cell)
{
  forest.offTreeInRow[cell.row] |= indexBit(cell.col);
  forest.offTreeInCol[cell.col] |= indexBit(cell.row);
  forest.cycleRows |= indexBit(cell.row);
}

// Takes a cell outside the trees back into them, or off the plan.
void takeOffTree(TPlanForest& forest, TCorner cell)
{
  forest.offTreeInCol[cell.col] &= ~indexBit(cell.row);
  if ((forest.offTreeInRow[cell.row] &= ~indexBit(cell.col)) == 0) {
    forest.cycleRows &= ~indexBit(cell.row);
    forest.offTreeSum[cell.row] = 0;
  }
}

}  // namespace

TPlanForest analysePlan(const TModel& model, const TPlanIndex& plan)
{
  TPlanForest forest;
  TIndexSet rowsSeen = 0;
  TIndexSet colsSeen = 0;
  const auto reach = [&](int node, int parent, int depth, int32_t cost) {
    forest.parent[node] = parent;
    forest.depth[node] = depth;
    forest.potential[node] = cost - forest.potential[parent];
  };
  for (int root = 1; root <= model.RowCount; ++root) {
    if (rowsSeen & indexBit(root))
      continue;
    rowsSeen |= indexBit(root);
    TIndexSet rows = indexBit(root);
    for (int depth = 1; rows != 0; depth += 2) {
      TIndexSet cols = 0;
      forEachIndex(rows, [&](int r) {
        // Of the columns reached before, one is the parent of a row that has
        // one; any other makes a cycle.
        const TIndexSet reached = plan.occupiedInRow[r] & (colsSeen | cols);
        if (reached & (reached - 1))
          forest.cycleRows |= indexBit(r);
        const TIndexSet fresh = plan.occupiedInRow[r] & ~(colsSeen | cols);
        forEachIndex(fresh, [&](int c) { reach(colNode(c), rowNode(r), depth, model.Cells[r][c].Cost); });
        cols |= fresh;
      });
      colsSeen |= cols;
      rows = 0;
      forEachIndex(cols, [&](int c) {
        const TIndexSet next = plan.occupiedInCol[c] & ~indexBit(forest.parent[colNode(c)]);
        forest.cycleRows |= next & (rowsSeen | rows);
        const TIndexSet fresh = next & ~(rowsSeen | rows);
        forEachIndex(fresh, [&](int r) { reach(rowNode(r), colNode(c), depth + 1, model.Cells[r][c].Cost); });
        rows |= fresh;
      });
      rowsSeen |= rows;
    }
  }
  // The cells outside the trees, and the sum of their absolute reduced costs
  // per row: tree cells have the reduced cost 0, so the sum can run over every
  // occupied cell.
  forEachIndex(forest.cycleRows, [&](int r) {
    forEachIndex(plan.occupiedInRow[r], [&](int c) {
      const bool offTree = forest.parent[colNode(c)] != rowNode(r) && forest.parent[rowNode(r)] != colNode(c);
      forest.offTreeInRow[r] |= TIndexSet{offTree} << c;
      forest.offTreeInCol[c] |= TIndexSet{offTree} << r;
      const int64_t value = forest.value(model, r, c);
      forest.offTreeSum[r] += value < 0 ? -value : value;
    });
  });
  return forest;
}

namespace {

constexpr TNodeSet nodeBit(int node)
{
  return TNodeSet{1} << node;
}

// The nodes that tree cells join to node.
TNodeSet treeNeighbours(const TPlanForest& forest, const TPlanIndex& plan, int node)
{
  if (isRowNode(node))
    return (plan.occupiedInRow[node] & ~forest.offTreeInRow[node]) << MaxSize;
  const int col = node - MaxSize;
  return plan.occupiedInCol[col] & ~forest.offTreeInCol[col];
}

// The nodes that tree cells join to node, node included.
TNodeSet partOf(const TPlanForest& forest, const TPlanIndex& plan, int node)
{
  TNodeSet part = nodeBit(node);
  for (TNodeSet level = part; level != 0;) {
    TNodeSet next = 0;
    forEachIndex(level, [&](int n) { next |= treeNeighbours(forest, plan, n); });
    level = next & ~part;
    part |= level;
  }
  return part;
}

TCorner cellOf(int node, int other)
{
  return isRowNode(node) ? TCorner{node, other - MaxSize} : TCorner{other, node - MaxSize};
}

bool offTree(const TPlanForest& forest, TCorner cell)
{
  return forest.offTreeInRow[cell.row] & indexBit(cell.col);
}

int rootOf(const TPlanForest& forest, int node)
{
  while (forest.parent[node] != 0)
    node = forest.parent[node];
  return node;
}

// Whether node lies in the part of head, whose parent link is cut: depths fall
// by one along every parent link, so the way up from node passes head only if
// it does.
bool inPartOf(const TPlanForest& forest, int head, int node)
{
  while (forest.depth[node] > forest.depth[head])
    node = forest.parent[node];
  return node == head;
}

// Makes the occupied cell between node and parent a tree cell that hangs the
// part of node (which no tree cell joins to parent) from parent. The part's
// potentials move by the cell's value, which keeps Cost = u + v on its tree
// cells and makes it hold on the new one: up for the nodes of node's kind,
// down for the others. The depths are counted afresh, level by level from
// node. Always inlined: parts are small, so that the call and the registers
// it saves would show in the cost.
[[gnu::always_inline]] inline void hangFrom(TPlanForest& forest, const TModel& model, const TPlanIndex& plan, int node,
                                            int parent)
{
  const TCorner cell = cellOf(node, parent);
  int64_t shift = forest.value(model, cell.row, cell.col);
  if (offTree(forest, cell))
    takeOffTree(forest, cell);
  forest.parent[node] = parent;
  forest.depth[node] = forest.depth[parent] + 1;
  forest.potential[node] += shift;
  // Level by level, all rows or all columns in turn: the nodes of the next
  // level are the unseen ends of the tree cells of this one, each hung from
  // the one node of this level it is joined to.
  TNodeSet seen = nodeBit(node) | nodeBit(parent);
  TNodeSet level = nodeBit(node);
  for (int depth = forest.depth[node] + 1; level != 0; ++depth) {
    shift = -shift;  // the levels alternate between rows and columns
    TNodeSet next = 0;
    forEachIndex(level, [&](int up) { next |= treeNeighbours(forest, plan, up); });
    next &= ~seen;
    seen |= next;
    forEachIndex(next, [&](int n) {
      forest.parent[n] = std::countr_zero(treeNeighbours(forest, plan, n) & level);
      forest.depth[n] = depth;
      forest.potential[n] += shift;
    });
    level = next;
  }
}

// Makes the part of head a tree of its own with head as its root.
void rootAt(TPlanForest& forest, TNodeSet part, int head)
{
  const int depth = forest.depth[head];
  const int64_t potential = forest.potential[head];
  forEachIndex(part, [&](int n) {
    forest.depth[n] -= depth;
    forest.potential[n] += isRowNode(n) == isRowNode(head) ? -potential : potential;
  });
}

// Joins the parts of the ends of an occupied cell outside the trees, when
// they are two, by hanging one from the cell: the part of its column, unless
// only the part of its row was cut off (its top has a depth above 0), so that
// a root stays a root where it can.
void joinParts(TPlanForest& forest, const TModel& model, const TPlanIndex& plan, TCorner cell)
{
  const int row = rowNode(cell.row);
  const int col = colNode(cell.col);
  const int rowTop = rootOf(forest, row);
  const int colTop = rootOf(forest, col);
  if (rowTop == colTop)
    return;
  if (forest.depth[rowTop] > 0 && forest.depth[colTop] == 0)
    hangFrom(forest, model, plan, row, col);
  else
    hangFrom(forest, model, plan, col, row);
}

}  // namespace

void updateForest(TPlanForest& forest, const TModel& model, const TPlanIndex& plan, const TCellChange& change)
{
  // An emptied tree cell leaves the end below it without a parent, the head
  // of a part cut off; an emptied cell outside the trees just leaves them.
  const bool hadCycles = forest.cycleRows != 0;
  int heads[4];
  int headCount = 0;
  for (int e = 0; e < change.emptiedCount; ++e) {
    const TCorner cell = change.emptied[e];
    if (offTree(forest, cell)) {
      takeOffTree(forest, cell);
      continue;
    }
    const int row = rowNode(cell.row);
    const int below = forest.parent[row] == colNode(cell.col) ? row : colNode(cell.col);
    forest.parent[below] = 0;
    heads[headCount++] = below;
  }
  // The most common move: a loop that cuts off one part, joined to the rest by
  // its entering cell, as it always is where the plan had no cycle (the loop
  // is then the entering cell's tree path, and the cut cell lies on it).
  if (change.closesLoop && headCount == 1) {
    const int head = heads[0];
    const int row = rowNode(change.entered[0].row);
    const int col = colNode(change.entered[0].col);
    const bool rowBelow = inPartOf(forest, head, row);
    if (!hadCycles || rowBelow != inPartOf(forest, head, col)) {
      if (rowBelow)
        hangFrom(forest, model, plan, row, col);
      else
        hangFrom(forest, model, plan, col, row);
      measureOffTree(forest, model);
      return;
    }
  }
  // Otherwise the parts join again through the cells outside the trees, the
  // entered cells among them, row by row. Where no tree was cut, only a
  // rectangle's cells can join two trees: a loop's entering cell lies in one.
  // A part whose head stays at its top is a tree of its own.
  for (int e = 0; e < change.enteredCount; ++e)
    putOffTree(forest, change.entered[e]);
  if (headCount > 0 || !change.closesLoop)
    forEachIndex(forest.cycleRows, [&](int r) {
      forEachIndex(forest.offTreeInRow[r], [&](int c) { joinParts(forest, model, plan, {r, c}); });
    });
  for (int h = 0; h < headCount; ++h)
    if (forest.parent[heads[h]] == 0)
      rootAt(forest, partOf(forest, plan, heads[h]), heads[h]);
  measureOffTree(forest, model);
}

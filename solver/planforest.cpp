// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "solver/planforest.h"

namespace {

// Sums the values of the cells outside the trees row by row afresh.
void measureOffTree(TPlanForest& forest, const TModel& model)
{
  forEachIndex(forest.CycleRows, [&](int r) {
    int64_t spread = 0;
    forEachIndex(forest.OffTreeInRow[r], [&](int c) {
      const int64_t value = forest.value(model, r, c);
      spread += value < 0 ? -value : value;
    });
    forest.OffTreeSpread[r] = spread;
  });
}

// Puts an occupied cell outside the trees.
void putOffTree(TPlanForest& forest, TCorner cell)
{
  forest.OffTreeInRow[cell.Row] |= indexBit(cell.Col);
  forest.OffTreeInCol[cell.Col] |= indexBit(cell.Row);
  forest.CycleRows |= indexBit(cell.Row);
}

// Takes a cell outside the trees back into them, or off the plan.
void takeOffTree(TPlanForest& forest, TCorner cell)
{
  forest.OffTreeInCol[cell.Col] &= ~indexBit(cell.Row);
  if ((forest.OffTreeInRow[cell.Row] &= ~indexBit(cell.Col)) == 0) {
    forest.CycleRows &= ~indexBit(cell.Row);
    forest.OffTreeSpread[cell.Row] = 0;
  }
}

}  // namespace

TPlanForest analysePlan(const TModel& model, const TPlanIndex& plan)
{
  TPlanForest forest;
  TIndexSet rowsSeen = 0;
  TIndexSet colsSeen = 0;
  const auto reach = [&](int node, int parent, int depth, int32_t cost) {
    forest.Parent[node] = parent;
    forest.Depth[node] = depth;
    forest.Potential[node] = cost - forest.Potential[parent];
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
        const TIndexSet reached = plan.OccupiedInRow[r] & (colsSeen | cols);
        if (reached & (reached - 1))
          forest.CycleRows |= indexBit(r);
        const TIndexSet fresh = plan.OccupiedInRow[r] & ~(colsSeen | cols);
        forEachIndex(fresh, [&](int c) { reach(colNode(c), rowNode(r), depth, model.Cells[r][c].Cost); });
        cols |= fresh;
      });
      colsSeen |= cols;
      rows = 0;
      forEachIndex(cols, [&](int c) {
        const TIndexSet next = plan.OccupiedInCol[c] & ~indexBit(forest.Parent[colNode(c)]);
        forest.CycleRows |= next & (rowsSeen | rows);
        const TIndexSet fresh = next & ~(rowsSeen | rows);
        forEachIndex(fresh, [&](int r) { reach(rowNode(r), colNode(c), depth + 1, model.Cells[r][c].Cost); });
        rows |= fresh;
      });
      rowsSeen |= rows;
    }
  }
  // The cells outside the trees, and their spread: tree cells have the value
  // 0, so the sum can run over every occupied cell.
  forEachIndex(forest.CycleRows, [&](int r) {
    forEachIndex(plan.OccupiedInRow[r], [&](int c) {
      const bool offTree = forest.Parent[colNode(c)] != rowNode(r) && forest.Parent[rowNode(r)] != colNode(c);
      forest.OffTreeInRow[r] |= TIndexSet{offTree} << c;
      forest.OffTreeInCol[c] |= TIndexSet{offTree} << r;
      const int64_t value = forest.value(model, r, c);
      forest.OffTreeSpread[r] += value < 0 ? -value : value;
    });
  });
  return forest;
}

namespace {

using TNodeSet = uint32_t;  // bit n stands for node n

constexpr TNodeSet nodeBit(int node)
{
  return TNodeSet{1} << node;
}

// The nodes that tree cells join to node.
TNodeSet treeNeighbours(const TPlanForest& forest, const TPlanIndex& plan, int node)
{
  if (isRowNode(node))
    return (plan.OccupiedInRow[node] & ~forest.OffTreeInRow[node]) << MaxSize;
  const int col = node - MaxSize;
  return plan.OccupiedInCol[col] & ~forest.OffTreeInCol[col];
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
  return forest.OffTreeInRow[cell.Row] & indexBit(cell.Col);
}

int rootOf(const TPlanForest& forest, int node)
{
  while (forest.Parent[node] != 0)
    node = forest.Parent[node];
  return node;
}

// Whether node lies in the part of head, whose parent link is cut: depths fall
// by one along every parent link, so the way up from node passes head only if
// it does.
bool inPartOf(const TPlanForest& forest, int head, int node)
{
  while (forest.Depth[node] > forest.Depth[head])
    node = forest.Parent[node];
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
  int64_t shift = forest.value(model, cell.Row, cell.Col);
  if (offTree(forest, cell))
    takeOffTree(forest, cell);
  forest.Parent[node] = parent;
  forest.Depth[node] = forest.Depth[parent] + 1;
  forest.Potential[node] += shift;
  // Level by level, all rows or all columns in turn: the nodes of the next
  // level are the unseen ends of the tree cells of this one, each hung from
  // the one node of this level it is joined to.
  TNodeSet seen = nodeBit(node) | nodeBit(parent);
  TNodeSet level = nodeBit(node);
  for (int depth = forest.Depth[node] + 1; level != 0; ++depth) {
    shift = -shift;  // the levels alternate between rows and columns
    TNodeSet next = 0;
    forEachIndex(level, [&](int up) { next |= treeNeighbours(forest, plan, up); });
    next &= ~seen;
    seen |= next;
    forEachIndex(next, [&](int n) {
      forest.Parent[n] = std::countr_zero(treeNeighbours(forest, plan, n) & level);
      forest.Depth[n] = depth;
      forest.Potential[n] += shift;
    });
    level = next;
  }
}

// Makes the part of head a tree of its own with head as its root.
void rootAt(TPlanForest& forest, TNodeSet part, int head)
{
  const int depth = forest.Depth[head];
  const int64_t potential = forest.Potential[head];
  forEachIndex(part, [&](int n) {
    forest.Depth[n] -= depth;
    forest.Potential[n] += isRowNode(n) == isRowNode(head) ? -potential : potential;
  });
}

// Joins the parts of the ends of an occupied cell outside the trees, when
// they are two, by hanging one from the cell: the part of its column, unless
// only the part of its row was cut off (its top has a depth above 0), so that
// a root stays a root where it can.
void joinParts(TPlanForest& forest, const TModel& model, const TPlanIndex& plan, TCorner cell)
{
  const int row = rowNode(cell.Row);
  const int col = colNode(cell.Col);
  const int rowTop = rootOf(forest, row);
  const int colTop = rootOf(forest, col);
  if (rowTop == colTop)
    return;
  if (forest.Depth[rowTop] > 0 && forest.Depth[colTop] == 0)
    hangFrom(forest, model, plan, row, col);
  else
    hangFrom(forest, model, plan, col, row);
}

}  // namespace

void updateForest(TPlanForest& forest, const TModel& model, const TPlanIndex& plan, const TCellChange& change)
{
  // An emptied tree cell leaves the end below it without a parent, the head
  // of a part cut off; an emptied cell outside the trees just leaves them.
  const bool hadCycles = forest.CycleRows != 0;
  int heads[4];
  int headCount = 0;
  for (int e = 0; e < change.EmptiedCount; ++e) {
    const TCorner cell = change.Emptied[e];
    if (offTree(forest, cell)) {
      takeOffTree(forest, cell);
      continue;
    }
    const int row = rowNode(cell.Row);
    const int below = forest.Parent[row] == colNode(cell.Col) ? row : colNode(cell.Col);
    forest.Parent[below] = 0;
    heads[headCount++] = below;
  }
  // The most common move: a loop that cuts off one part, joined to the rest by
  // its entering cell, as it always is where the plan had no cycle (the loop
  // is then the entering cell's tree path, and the cut cell lies on it).
  if (change.Loop && headCount == 1) {
    const int head = heads[0];
    const int row = rowNode(change.Entered[0].Row);
    const int col = colNode(change.Entered[0].Col);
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
  for (int e = 0; e < change.EnteredCount; ++e)
    putOffTree(forest, change.Entered[e]);
  if (headCount > 0 || !change.Loop)
    forEachIndex(forest.CycleRows, [&](int r) {
      forEachIndex(forest.OffTreeInRow[r], [&](int c) { joinParts(forest, model, plan, {r, c}); });
    });
  for (int h = 0; h < headCount; ++h)
    if (forest.Parent[heads[h]] == 0)
      rootAt(forest, partOf(forest, plan, heads[h]), heads[h]);
  measureOffTree(forest, model);
}

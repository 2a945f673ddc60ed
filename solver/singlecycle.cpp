// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "solver/singlecycle.h"

#include <bit>
#include <cassert>

namespace {

constexpr int MostEdges = MaxLoopCorners - 1;  // the edges of a loop but the one that closes it

// Two tree paths share a cell exactly when they share two nodes, since what
// they share is itself a path.
bool shareCell(uint32_t a, uint32_t b)
{
  const uint32_t common = a & b;
  return (common & (common - 1)) != 0;
}

}  // namespace

bool TSingleCycle::holds(const TPlanForest& forest)
{
  // One bit in a set, by a bit trick: std::has_single_bit counts the bits by a
  // library call on processors without a bit count.
  const auto single = [](TIndexSet set) { return set != 0 && (set & (set - 1)) == 0; };
  return single(forest.cycleRows) && single(forest.offTreeInRow[std::countr_zero(forest.cycleRows)]);
}

TSingleCycle::TSingleCycle(const TModel& model, const TPlanForest& forest)
    : forest(forest), row(std::countr_zero(forest.cycleRows)), col(std::countr_zero(forest.offTreeInRow[row])),
      delta(forest.value(model, row, col))
{
  startAt(rowNode(row), toRow);
  startAt(colNode(col), toCol);
}

// The paths of the end node and of its ancestors, down to it.
void TSingleCycle::startAt(int node, TPathsTo& paths) const
{
  int below = 0;
  for (int at = node, length = 0; at != 0; below = at, at = forest.parent[at], ++length) {
    paths.known |= uint32_t{1} << at;
    paths.nodes[at] = paths.known;
    paths.length[at] = length;
    paths.next[at] = below;
  }
}

// Climbs from node to the first node whose path is known, then finds the
// paths of the nodes climbed, from the top down.
void TSingleCycle::measure(int node, TPathsTo& paths) const
{
  int climbed[MaxNodes];
  int count = 0;
  for (int at = node; (paths.known >> at & 1) == 0; at = forest.parent[at]) {
    assert(at != 0);  // node lies in e's tree, whose root's path is known
    climbed[count++] = at;
  }
  while (count > 0) {
    const int at = climbed[--count];
    const int up = forest.parent[at];
    paths.known |= uint32_t{1} << at;
    paths.nodes[at] = paths.nodes[up] | uint32_t{1} << at;
    paths.length[at] = paths.length[up] + 1;
    paths.next[at] = up;
  }
}

// Whether the way along first to one end of e, then e, then along second's
// path from the other end to column j is a loop of (i, j).
bool TSingleCycle::loopBy(const TPathsTo& first, const TPathsTo& second, int rowAt, int colAt) const
{
  return first.length[rowAt] + 1 + second.length[colAt] <= MostEdges &&
         (first.nodes[rowAt] & uint32_t{1} << colAt) == 0 && !shareCell(first.nodes[rowAt], second.nodes[colAt]);
}

void TSingleCycle::know(TPathsTo& paths, int node) const
{
  if ((paths.known >> node & 1) == 0)
    measure(node, paths);
}

TSingleCycle::TBest TSingleCycle::lowestLoop(int i, int j, int64_t value, int64_t bound)
{
  const int rowAt = rowNode(i);
  const int colAt = colNode(j);
  // Through e as a minus corner (row first) a loop gains -delta, as a plus
  // corner delta: the way that gains -|delta| comes first.
  TPathsTo& first = delta >= 0 ? toRow : toCol;
  TPathsTo& second = delta >= 0 ? toCol : toRow;
  const TWay lowerWay = delta >= 0 ? RowFirst : ColFirst;
  const TWay upperWay = delta >= 0 ? ColFirst : RowFirst;
  know(first, rowAt);
  know(second, colAt);
  const bool lower = loopBy(first, second, rowAt, colAt);
  if (delta != 0 && lower)
    return {value - (delta > 0 ? delta : -delta), lowerWay};
  if (value > bound)
    return {value, NoWay};  // no other way comes below value
  know(second, rowAt);
  know(first, colAt);
  const bool upper = loopBy(second, first, rowAt, colAt);
  if (!lower && !upper)
    return {value, TreePath};  // the cell has a loop, and no other
  // The tree path from row i to column j turns where their paths to R meet.
  const int shared = std::popcount(toRow.nodes[rowAt] & toRow.nodes[colAt]);
  const bool treePath = toRow.length[rowAt] + toRow.length[colAt] - 2 * (shared - 1) <= MostEdges;
  if (delta == 0)
    return {value, lower + upper + treePath > 1 ? NoWay : lower ? lowerWay : upperWay};
  if (treePath)
    return {value, TreePath};
  return {value + (delta > 0 ? delta : -delta), upperWay};
}

int TSingleCycle::trail(int i, int j, TWay way, int (&nodes)[MaxNodes]) const
{
  const TPathsTo& first = way == RowFirst ? toRow : toCol;
  const TPathsTo& second = way == RowFirst ? toCol : toRow;
  int count = 0;
  for (int at = rowNode(i); at != (way == RowFirst ? rowNode(row) : colNode(col)); at = first.next[at])
    nodes[count++] = at;
  nodes[count++] = way == RowFirst ? rowNode(row) : colNode(col);
  // The second path is walked from column j back to the other end of e.
  const int last = count + second.length[colNode(j)];
  int at = colNode(j);
  for (int t = last; t > count; --t) {
    nodes[t] = at;
    at = second.next[at];
  }
  nodes[count] = at;
  return last + 1;
}

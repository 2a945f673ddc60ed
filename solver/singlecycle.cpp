#include "solver/singlecycle.h"

#include <bit>

namespace {

constexpr int MostEdges = 7;  // a loop of at most 8 corners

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
  return single(forest.CycleRows) && single(forest.OffTreeInRow[std::countr_zero(forest.CycleRows)]);
}

TSingleCycle::TSingleCycle(const TModel& model, const TPlanIndex& plan, const TPlanForest& forest)
    : row(std::countr_zero(forest.CycleRows)), col(std::countr_zero(forest.OffTreeInRow[row])),
      delta(forest.value(model, row, col))
{
  int order[MaxNodes];
  const int count = walkToRow(plan, order);
  pathsToCol(order, count);
}

// Breadth first from R along the tree cells, that is every occupied cell but
// e, every node keeping its path to R. Fills order with the nodes in the
// order reached and returns their number.
int TSingleCycle::walkToRow(const TPlanIndex& plan, int (&order)[MaxNodes])
{
  int size = 0;
  TIndexSet rowsSeen = indexBit(row);
  TIndexSet colsSeen = 0;
  toRow.Length[rowNode(row)] = 0;
  toRow.Nodes[rowNode(row)] = uint32_t{1} << rowNode(row);
  order[size++] = rowNode(row);
  const auto reach = [&](int to, int from) {
    toRow.Length[to] = toRow.Length[from] + 1;
    toRow.Nodes[to] = toRow.Nodes[from] | uint32_t{1} << to;
    toRow.Next[to] = from;
    order[size++] = to;
  };
  for (int next = 0; next < size; ++next) {
    const int at = order[next];
    if (isRowNode(at)) {
      const TIndexSet fresh = plan.OccupiedInRow[at] & ~colsSeen & ~(at == rowNode(row) ? indexBit(col) : 0);
      colsSeen |= fresh;
      forEachIndex(fresh, [&](int c) { reach(colNode(c), at); });
    } else {
      const int c = at - MaxSize;
      const TIndexSet fresh = plan.OccupiedInCol[c] & ~rowsSeen;
      rowsSeen |= fresh;
      forEachIndex(fresh, [&](int r) { reach(rowNode(r), at); });
    }
  }
  return size;
}

// The paths to C from the paths to R: the path of a node to R meets the tree
// path between C and R at some node m, and its path to C turns there towards
// C instead.
void TSingleCycle::pathsToCol(const int (&order)[MaxNodes], int count)
{
  const int end = colNode(col);
  const uint32_t between = toRow.Nodes[end];  // the tree path from C to R
  const int length = toRow.Length[end];
  for (int at = end; at != rowNode(row); at = toRow.Next[at])
    toCol.Next[toRow.Next[at]] = at;
  int meet[MaxNodes];
  for (int k = 0; k < count; ++k) {
    const int at = order[k];  // reached after the node next to it on its way to R
    const bool onPath = (between >> at & 1) != 0;
    meet[at] = onPath ? at : meet[toRow.Next[at]];
    if (!onPath)
      toCol.Next[at] = toRow.Next[at];
    toCol.Nodes[at] = (toRow.Nodes[at] ^ between) | uint32_t{1} << meet[at];
    toCol.Length[at] = toRow.Length[at] + length - 2 * toRow.Length[meet[at]];
  }
}

// Whether the way along first to one end of e, then e, then along second's
// path from the other end to column j is a loop of (i, j).
bool TSingleCycle::loopBy(const TPathsTo& first, const TPathsTo& second, int rowAt, int colAt) const
{
  return first.Length[rowAt] + 1 + second.Length[colAt] <= MostEdges &&
         (first.Nodes[rowAt] & uint32_t{1} << colAt) == 0 && !shareCell(first.Nodes[rowAt], second.Nodes[colAt]);
}

TSingleCycle::TBest TSingleCycle::lowestLoop(int i, int j, int64_t value) const
{
  const int rowAt = rowNode(i);
  const int colAt = colNode(j);
  const bool rowFirst = loopBy(toRow, toCol, rowAt, colAt);
  const bool colFirst = loopBy(toCol, toRow, rowAt, colAt);
  if (!rowFirst && !colFirst)
    return {value, TreePath};  // the cell has a loop, and no other
  // Through e as a minus corner (row first) a loop gains -delta, as a plus
  // corner delta.
  if (delta > 0 && rowFirst)
    return {value - delta, RowFirst};
  if (delta < 0 && colFirst)
    return {value + delta, ColFirst};
  // The tree path from row i to column j turns where their paths to R meet.
  const int shared = std::popcount(toRow.Nodes[rowAt] & toRow.Nodes[colAt]);
  const bool treePath = toRow.Length[rowAt] + toRow.Length[colAt] - 2 * (shared - 1) <= MostEdges;
  if (delta == 0)
    return {value, rowFirst + colFirst + treePath > 1 ? NoWay : rowFirst ? RowFirst : ColFirst};
  if (treePath)
    return {value, TreePath};
  return delta > 0 ? TBest{value + delta, ColFirst} : TBest{value - delta, RowFirst};
}

int TSingleCycle::trail(int i, int j, TWay way, int (&nodes)[MaxNodes]) const
{
  const TPathsTo& first = way == RowFirst ? toRow : toCol;
  const TPathsTo& second = way == RowFirst ? toCol : toRow;
  int count = 0;
  for (int at = rowNode(i); at != (way == RowFirst ? rowNode(row) : colNode(col)); at = first.Next[at])
    nodes[count++] = at;
  nodes[count++] = way == RowFirst ? rowNode(row) : colNode(col);
  // The second path is walked from column j back to the other end of e.
  const int last = count + second.Length[colNode(j)];
  int at = colNode(j);
  for (int t = last; t > count; --t) {
    nodes[t] = at;
    at = second.Next[at];
  }
  nodes[count] = at;
  return last + 1;
}

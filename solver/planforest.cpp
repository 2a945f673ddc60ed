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

// Puts an occupied cell outside the trees or takes it back into them.
void setOffTree(TPlanForest& forest, TCorner cell, bool offTree)
{
  TIndexSet& inRow = forest.OffTreeInRow[cell.Row];
  TIndexSet& inCol = forest.OffTreeInCol[cell.Col];
  inRow = offTree ? inRow | indexBit(cell.Col) : inRow & ~indexBit(cell.Col);
  inCol = offTree ? inCol | indexBit(cell.Row) : inCol & ~indexBit(cell.Row);
  if (inRow != 0) {
    forest.CycleRows |= indexBit(cell.Row);
  } else {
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
        const int parent = forest.Parent[rowNode(r)];
        const TIndexSet next = plan.OccupiedInRow[r] & ~(parent == 0 ? 0 : indexBit(parent - MaxSize));
        if (next & (colsSeen | cols))
          forest.CycleRows |= indexBit(r);
        const TIndexSet fresh = next & ~(colsSeen | cols);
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

// Sets the parent, depth and potential of node from its parent, then does the
// same for everything below it, depth first.
void hangBelow(TPlanForest& forest, const TModel& model, const TPlanIndex& plan, int node, int parent)
{
  struct TLink {
    int Node;
    int Parent;
  };
  TLink stack[MaxNodes];
  int size = 0;
  stack[size++] = {node, parent};
  while (size > 0) {
    const TLink link = stack[--size];
    const int at = link.Node;  // plain names, which the lambdas below can capture
    const int up = link.Parent;
    const bool isRow = isRowNode(at);
    const int row = isRow ? at : up;
    const int col = (isRow ? up : at) - MaxSize;
    forest.Parent[at] = up;
    forest.Depth[at] = forest.Depth[up] + 1;
    forest.Potential[at] = model.Cells[row][col].Cost - forest.Potential[up];
    if (isRow)
      forEachIndex(plan.OccupiedInRow[row] & ~forest.OffTreeInRow[row] & ~indexBit(col), [&](int c) {
        stack[size++] = {colNode(c), at};
      });
    else
      forEachIndex(plan.OccupiedInCol[col] & ~forest.OffTreeInCol[col] & ~indexBit(row), [&](int r) {
        stack[size++] = {rowNode(r), at};
      });
  }
}

}  // namespace

bool exchangeTreeCell(TPlanForest& forest, const TModel& model, const TPlanIndex& plan, TCorner entering,
                      TCorner leaving)
{
  if (forest.OffTreeInRow[leaving.Row] & indexBit(leaving.Col)) {
    setOffTree(forest, leaving, false);
    setOffTree(forest, entering, true);
    measureOffTree(forest, model);
    return true;
  }
  // The end of the leaving cell further from the root heads the part that
  // the exchange cuts off. A cell joins that part to the rest when just one
  // of its ends lies in it, as the entering cell always does where the
  // occupied cells hold no cycle, since its loop is then its tree path.
  const int leavingRow = rowNode(leaving.Row);
  const int cut = forest.Parent[leavingRow] == colNode(leaving.Col) ? leavingRow : colNode(leaving.Col);
  const auto below = [&](int node) {
    while (forest.Depth[node] > forest.Depth[cut])
      node = forest.Parent[node];
    return node == cut;
  };
  TCorner link = entering;
  bool rowBelow = below(rowNode(entering.Row));
  if (forest.CycleRows != 0 && rowBelow == below(colNode(entering.Col))) {
    bool found = false;
    forEachIndex(forest.CycleRows, [&](int r) {
      forEachIndex(forest.OffTreeInRow[r], [&](int c) {
        const bool inCut = below(rowNode(r));
        if (!found && inCut != below(colNode(c))) {
          found = true;
          link = {r, c};
          rowBelow = inCut;
        }
      });
    });
    if (!found)
      return false;
    setOffTree(forest, link, false);
    setOffTree(forest, entering, true);
  }
  if (rowBelow)
    hangBelow(forest, model, plan, rowNode(link.Row), colNode(link.Col));
  else
    hangBelow(forest, model, plan, colNode(link.Col), rowNode(link.Row));
  measureOffTree(forest, model);
  return true;
}

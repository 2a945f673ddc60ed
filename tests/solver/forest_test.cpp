// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The plan forest kept up to date when cells become occupied or empty, on
// random plans: the result must be a spanning forest of the new plan with its
// potentials and its cells outside the trees, as analysePlan would give one.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <functional>
#include <random>
#include <vector>

#include "solver/planforest.h"

namespace {

bool treeCell(const TPlanForest& forest, int r, int c)
{
  return forest.parent[rowNode(r)] == colNode(c) || forest.parent[colNode(c)] == rowNode(r);
}

// Every parent link an occupied cell whose cost the potentials split, depths
// that grow by one along it from roots of depth and potential 0, the other
// occupied cells outside the trees with their sums of reduced costs, and as many trees as
// analysePlan finds.
void expectForestOf(const TPlanForest& forest, const TModel& model, const TPlanIndex& plan)
{
  const TPlanForest fresh = analysePlan(model, plan);
  int roots = 0;
  int freshRoots = 0;
  for (int node = 1; node < MaxNodes; ++node) {
    const int up = forest.parent[node];
    roots += up == 0;
    freshRoots += fresh.parent[node] == 0;
    if (up == 0) {
      ASSERT_EQ(forest.depth[node], 0) << "root " << node;
      ASSERT_EQ(forest.potential[node], 0) << "root " << node;
      continue;
    }
    const int r = isRowNode(node) ? node : up;
    const int c = (isRowNode(node) ? up : node) - MaxSize;
    ASSERT_GT(model.Cells[r][c].Amount, 0) << "node " << node;
    ASSERT_EQ(forest.depth[node], forest.depth[up] + 1) << "node " << node;
    ASSERT_EQ(forest.value(model, r, c), 0) << "node " << node;
  }
  ASSERT_EQ(roots, freshRoots);
  TIndexSet cycleRows = 0;
  TIndexSet offTreeInCol[MaxSize + 1]{};
  for (int r = 1; r <= model.RowCount; ++r) {
    TIndexSet offTree = 0;
    int64_t offTreeSum = 0;
    forEachIndex(plan.occupiedInRow[r], [&](int c) {
      if (!treeCell(forest, r, c)) {
        offTree |= indexBit(c);
        offTreeInCol[c] |= indexBit(r);
        offTreeSum += std::abs(forest.value(model, r, c));
      }
    });
    ASSERT_EQ(forest.offTreeInRow[r], offTree) << "row " << r;
    ASSERT_EQ(forest.offTreeSum[r], offTreeSum) << "row " << r;
    cycleRows |= offTree != 0 ? indexBit(r) : 0;
  }
  ASSERT_EQ(forest.cycleRows, cycleRows);
  for (int c = 1; c <= model.ColCount; ++c)
    ASSERT_EQ(forest.offTreeInCol[c], offTreeInCol[c]) << "column " << c;
}

// The cells of the tree path from row i to column j, none when they lie in
// different trees.
std::vector<TCorner> treePath(const TPlanForest& forest, int i, int j)
{
  std::vector<TCorner> cells;
  int a = rowNode(i);
  int b = colNode(j);
  while (a != b) {
    int& lower = forest.depth[a] >= forest.depth[b] ? a : b;
    if (forest.parent[lower] == 0)
      return {};
    const int up = forest.parent[lower];
    cells.push_back(isRowNode(lower) ? TCorner{lower, up - MaxSize} : TCorner{up, lower - MaxSize});
    lower = up;
  }
  return cells;
}

// A random plan of 2..10 rows and columns, a share of its cells occupied.
TModel randomPlan(std::mt19937& random)
{
  TModel model;
  model.RowCount = 2 + int(random() % (MaxSize - 1));
  model.ColCount = 2 + int(random() % (MaxSize - 1));
  const unsigned density = 15 + random() % 40;  // percent of occupied cells
  for (int i = 1; i <= model.RowCount; ++i)
    for (int j = 1; j <= model.ColCount; ++j) {
      model.Cells[i][j].Amount = random() % 100 < density ? 1 : 0;
      model.Cells[i][j].Cost = int32_t(random() % 2001) - 1000;
    }
  return model;
}

// Applies the change to the amounts and the index.
void applyChange(TModel& model, TPlanIndex& plan, const TCellChange& change)
{
  for (int e = 0; e < change.enteredCount; ++e) {
    const TCorner cell = change.entered[e];
    model.Cells[cell.row][cell.col].Amount = 1;
    reindexCell(plan, model, cell.row, cell.col);
  }
  for (int e = 0; e < change.emptiedCount; ++e) {
    const TCorner cell = change.emptied[e];
    model.Cells[cell.row][cell.col].Amount = 0;
    reindexCell(plan, model, cell.row, cell.col);
  }
}

// Applies the change, updates the forest by it and checks the result against
// a fresh forest of the new plan.
void expectUpdatedForest(TModel& model, TPlanIndex& plan, TPlanForest& forest, const TCellChange& change)
{
  applyChange(model, plan, change);
  updateForest(forest, model, plan, change);
  expectForestOf(forest, model, plan);
}

// A loop move that empties one cell: the entering cell's tree path runs from
// its row to its column. Any occupied cell may leave a plan with cycles: one
// on that path, a tree cell off it (another cell must join the part cut off,
// or the part becomes a tree of its own) or a cell outside the trees. Without
// cycles it is one on the path.
TEST(PlanForest, ExchangeKeepsASpanningForest)
{
  std::mt19937 random(11);
  int withCycles = 0;
  for (int n = 0; n < 3000; ++n) {
    TModel model = randomPlan(random);
    TPlanIndex plan = indexPlan(model);
    TPlanForest forest = analysePlan(model, plan);
    const TCorner entering{1 + int(random() % model.RowCount), 1 + int(random() % model.ColCount)};
    const std::vector<TCorner> path = treePath(forest, entering.row, entering.col);
    if (model.Cells[entering.row][entering.col].Amount != 0 || path.empty())
      continue;
    TCorner leaving = path[random() % path.size()];
    if (forest.cycleRows != 0)
      do
        leaving = {1 + int(random() % model.RowCount), 1 + int(random() % model.ColCount)};
      while (model.Cells[leaving.row][leaving.col].Amount == 0);
    SCOPED_TRACE(testing::Message() << "plan " << n);
    withCycles += forest.cycleRows != 0;
    expectUpdatedForest(model, plan, forest, {true, {entering}, 1, {leaving}, 1});
    if (HasFatalFailure())
      return;
  }
  EXPECT_GT(withCycles, 500);
}

// A simple path of occupied cells from column j to row i, its cells in order,
// drawn at random; none when the two lie in different components.
std::vector<TCorner> randomPath(const TPlanIndex& plan, int i, int j, std::mt19937& random)
{
  std::vector<TCorner> path;
  bool seen[MaxNodes]{};
  const std::function<bool(int)> walk = [&](int node) {
    if (node == rowNode(i))
      return true;
    seen[node] = true;
    std::vector<int> next;
    if (isRowNode(node))
      forEachIndex(plan.occupiedInRow[node], [&](int c) { next.push_back(colNode(c)); });
    else
      forEachIndex(plan.occupiedInCol[node - MaxSize], [&](int r) { next.push_back(rowNode(r)); });
    std::shuffle(next.begin(), next.end(), random);
    for (const int n : next) {
      if (seen[n])
        continue;
      path.push_back(isRowNode(n) ? TCorner{n, node - MaxSize} : TCorner{node, n - MaxSize});
      if (walk(n))
        return true;
      path.pop_back();
    }
    return false;
  };
  walk(colNode(j));
  return path;
}

// Chains of loop moves on one plan each: the entering cell closes a loop of
// any length through the occupied cells, along its tree path or through
// cells outside the trees, and one to four of its minus corners empty.
TEST(PlanForest, LoopMovesKeepASpanningForest)
{
  std::mt19937 random(13);
  int severalCut = 0;  // moves that emptied more than one tree cell
  for (int n = 0; n < 1000; ++n) {
    TModel model = randomPlan(random);
    TPlanIndex plan = indexPlan(model);
    TPlanForest forest = analysePlan(model, plan);
    for (int m = 0; m < 40; ++m) {
      const TCorner entering{1 + int(random() % model.RowCount), 1 + int(random() % model.ColCount)};
      if (model.Cells[entering.row][entering.col].Amount != 0)
        continue;
      const std::vector<TCorner> path = randomPath(plan, entering.row, entering.col, random);
      if (path.empty())
        continue;
      // The minus corners are every other cell, from the first.
      std::vector<TCorner> minus;
      for (size_t k = 0; k < path.size(); k += 2)
        minus.push_back(path[k]);
      std::shuffle(minus.begin(), minus.end(), random);
      TCellChange change{true, {entering}, 1, {}, 0};
      change.emptiedCount = 1 + int(random() % std::min<size_t>(std::size(change.emptied), minus.size()));
      int treeCells = 0;
      for (int e = 0; e < change.emptiedCount; ++e) {
        change.emptied[e] = minus[e];
        treeCells += treeCell(forest, minus[e].row, minus[e].col);
      }
      severalCut += treeCells > 1;
      SCOPED_TRACE(testing::Message() << "plan " << n << ", move " << m);
      expectUpdatedForest(model, plan, forest, change);
      if (HasFatalFailure())
        return;
    }
  }
  EXPECT_GT(severalCut, 1000);
}

// Chains of moves of every shape on one plan each: one or two cells become
// occupied (anywhere, so that they may join two trees or close cycles) and
// one to four become empty (splitting trees into parts that rejoin through
// other cells or stand alone). Each forest is updated from the one before.
TEST(PlanForest, UpdatesKeepASpanningForestOverChainsOfMoves)
{
  std::mt19937 random(12);
  int joins = 0;   // moves after which fewer trees span the plan
  int splits = 0;  // moves after which more do
  for (int n = 0; n < 1000; ++n) {
    TModel model = randomPlan(random);
    TPlanIndex plan = indexPlan(model);
    TPlanForest forest = analysePlan(model, plan);
    for (int m = 0; m < 20; ++m) {
      const auto randomCell = [&](bool occupied) {
        TCorner cell;
        do
          cell = {1 + int(random() % model.RowCount), 1 + int(random() % model.ColCount)};
        while (occupied ? model.Cells[cell.row][cell.col].Amount <= 0 : model.Cells[cell.row][cell.col].Amount != 0);
        return cell;
      };
      TCellChange change;
      change.enteredCount = 1 + int(random() % 2);
      change.emptiedCount = 1 + int(random() % std::size(change.emptied));
      int occupied = 0;
      for (int i = 1; i <= model.RowCount; ++i)
        occupied += std::popcount(plan.occupiedInRow[i]);
      if (occupied < change.emptiedCount + 1 || occupied + 2 >= model.RowCount * model.ColCount)
        break;
      // Distinct cells: each is marked as it is drawn, an entered one by -1.
      for (int e = 0; e < change.enteredCount; ++e) {
        change.entered[e] = randomCell(false);
        model.Cells[change.entered[e].row][change.entered[e].col].Amount = -1;
      }
      for (int e = 0; e < change.emptiedCount; ++e) {
        change.emptied[e] = randomCell(true);
        model.Cells[change.emptied[e].row][change.emptied[e].col].Amount = 0;
      }
      const int treesBefore = int(std::count(std::begin(forest.parent), std::end(forest.parent), 0));
      SCOPED_TRACE(testing::Message() << "plan " << n << ", move " << m);
      expectUpdatedForest(model, plan, forest, change);
      if (HasFatalFailure())
        return;
      const int trees = int(std::count(std::begin(forest.parent), std::end(forest.parent), 0));
      joins += trees < treesBefore;
      splits += trees > treesBefore;
    }
  }
  EXPECT_GT(joins, 1000);
  EXPECT_GT(splits, 1000);
}

}  // namespace

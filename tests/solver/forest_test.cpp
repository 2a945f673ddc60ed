// The plan forest kept up to date when one occupied cell takes the place of
// another, on random plans: the result must be a spanning forest of the new
// plan with its potentials and its cells outside the trees, as analysePlan
// would give one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "solver/planforest.h"

namespace {

bool treeCell(const TPlanForest& forest, int r, int c)
{
  return forest.Parent[rowNode(r)] == colNode(c) || forest.Parent[colNode(c)] == rowNode(r);
}

// Every parent link an occupied cell whose cost the potentials split, depths
// that grow by one along it, the other occupied cells outside the trees with
// their spread, and as many trees as analysePlan finds.
void expectForestOf(const TPlanForest& forest, const TModel& model, const TPlanIndex& plan)
{
  const TPlanForest fresh = analysePlan(model, plan);
  int roots = 0;
  int freshRoots = 0;
  for (int node = 1; node < MaxNodes; ++node) {
    const int up = forest.Parent[node];
    roots += up == 0;
    freshRoots += fresh.Parent[node] == 0;
    if (up == 0)
      continue;
    const int r = isRowNode(node) ? node : up;
    const int c = (isRowNode(node) ? up : node) - MaxSize;
    ASSERT_GT(model.Cells[r][c].Amount, 0) << "node " << node;
    ASSERT_EQ(forest.Depth[node], forest.Depth[up] + 1) << "node " << node;
    ASSERT_EQ(forest.value(model, r, c), 0) << "node " << node;
  }
  ASSERT_EQ(roots, freshRoots);
  TIndexSet cycleRows = 0;
  for (int r = 1; r <= model.RowCount; ++r) {
    TIndexSet offTree = 0;
    int64_t spread = 0;
    forEachIndex(plan.OccupiedInRow[r], [&](int c) {
      if (!treeCell(forest, r, c)) {
        offTree |= indexBit(c);
        spread += std::abs(forest.value(model, r, c));
        ASSERT_TRUE(forest.OffTreeInCol[c] & indexBit(r)) << r << ", " << c;
      }
    });
    ASSERT_EQ(forest.OffTreeInRow[r], offTree) << "row " << r;
    ASSERT_EQ(forest.OffTreeSpread[r], spread) << "row " << r;
    cycleRows |= offTree != 0 ? indexBit(r) : 0;
  }
  ASSERT_EQ(forest.CycleRows, cycleRows);
}

// The cells of the tree path from row i to column j, none when they lie in
// different trees.
std::vector<TCorner> treePath(const TPlanForest& forest, int i, int j)
{
  std::vector<TCorner> cells;
  int a = rowNode(i);
  int b = colNode(j);
  while (a != b) {
    int& lower = forest.Depth[a] >= forest.Depth[b] ? a : b;
    if (forest.Parent[lower] == 0)
      return {};
    const int up = forest.Parent[lower];
    cells.push_back(isRowNode(lower) ? TCorner{lower, up - MaxSize} : TCorner{up, lower - MaxSize});
    lower = up;
  }
  return cells;
}

// Any occupied cell may leave a plan with cycles: one on the entering cell's
// tree path, a tree cell off it (another cell must join the part cut off) or
// a cell outside the trees. Without cycles it is one on the path.
TEST(PlanForest, ExchangeKeepsASpanningForest)
{
  std::mt19937 random(11);
  int withCycles = 0;
  for (int n = 0; n < 3000; ++n) {
    TModel model;
    model.RowCount = 2 + int(random() % (MaxSize - 1));
    model.ColCount = 2 + int(random() % (MaxSize - 1));
    const unsigned density = 15 + random() % 40;  // percent of occupied cells
    for (int i = 1; i <= model.RowCount; ++i)
      for (int j = 1; j <= model.ColCount; ++j) {
        model.Cells[i][j].Amount = random() % 100 < density ? 1 : 0;
        model.Cells[i][j].Cost = int32_t(random() % 2001) - 1000;
      }
    TPlanIndex plan = indexPlan(model);
    TPlanForest forest = analysePlan(model, plan);
    const TCorner entering{1 + int(random() % model.RowCount), 1 + int(random() % model.ColCount)};
    const std::vector<TCorner> path = treePath(forest, entering.Row, entering.Col);
    if (model.Cells[entering.Row][entering.Col].Amount != 0 || path.empty())
      continue;
    TCorner leaving = path[random() % path.size()];
    if (forest.CycleRows != 0)
      do
        leaving = {1 + int(random() % model.RowCount), 1 + int(random() % model.ColCount)};
      while (model.Cells[leaving.Row][leaving.Col].Amount == 0);
    SCOPED_TRACE(testing::Message() << "plan " << n);
    model.Cells[entering.Row][entering.Col].Amount = 1;
    model.Cells[leaving.Row][leaving.Col].Amount = 0;
    reindexCell(plan, model, entering.Row, entering.Col);
    reindexCell(plan, model, leaving.Row, leaving.Col);
    const TPlanForest before = forest;
    if (exchangeTreeCell(forest, model, plan, entering, leaving)) {
      expectForestOf(forest, model, plan);
      withCycles += before.CycleRows != 0;
    } else {
      ASSERT_NE(before.CycleRows, 0);
      ASSERT_EQ(std::memcmp(&forest, &before, sizeof forest), 0);
    }
    if (HasFatalFailure())
      return;
  }
  EXPECT_GT(withCycles, 500);
}

}  // namespace

// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Loops around a single cycle of occupied cells, valued by tree paths, against
// the literal loop search of every empty cell.
#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <set>
#include <utility>

#include "solver/passscan.h"
#include "solver/planforest.h"
#include "solver/planindex.h"
#include "solver/singlecycle.h"

namespace {

int rootOf(const TPlanForest& forest, int node)
{
  while (forest.parent[node] != 0)
    node = forest.parent[node];
  return node;
}

// The value of the loop through the nodes i, c2, r2, ..., j, after checking
// that it is one: at most 8 corners, all different, all but (i, j) occupied.
// The cell between two nodes in a row is a corner, (i, c2) a minus corner,
// and the loop closes with the plus corner (i, j) between the last node and
// the first.
int64_t loopValue(const TModel& model, const int* nodes, int count)
{
  std::set<std::pair<int, int>> corners;
  int64_t value = 0;
  for (int t = 0; t < count; ++t) {
    const int a = nodes[t];
    const int b = nodes[(t + 1) % count];
    const int row = isRowNode(a) ? a : b;
    const int col = (isRowNode(a) ? b : a) - MaxSize;
    const bool entering = t == count - 1;
    EXPECT_TRUE(corners.insert({row, col}).second) << row << ", " << col;
    EXPECT_EQ(model.Cells[row][col].Amount > 0, !entering) << row << ", " << col;
    value += (entering || t % 2 == 1 ? 1 : -1) * int64_t{model.Cells[row][col].Cost};
  }
  EXPECT_LE(count, 8);
  return value;
}

TEST(SingleCycle, ValuesEveryCellAsTheLiteralLoopSearch)
{
  std::mt19937 random(2024);
  const auto draw = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  int ways[4]{};
  for (int plans = 0; plans < 3000;) {
    TModel model;
    model.RowCount = draw(2, 10);
    model.ColCount = draw(2, 10);
    const int density = draw(15, 40);
    const int costs = draw(1, 4);  // few distinct costs, so that cycles of value 0 are common
    for (int i = 1; i <= model.RowCount; ++i)
      for (int j = 1; j <= model.ColCount; ++j) {
        model.Cells[i][j].Cost = draw(-costs, costs);
        model.Cells[i][j].Amount = draw(1, 100) <= density ? draw(1, 9) : 0;
      }
    const TPlanIndex plan = indexPlan(model);
    const TPlanForest forest = analysePlan(model, plan);
    if (!TSingleCycle::holds(forest))
      continue;
    ++plans;
    TSingleCycle cycle(model, forest);
    const TPassScan scan = scanPass(model, 1);
    const int root = rootOf(forest, rowNode(std::countr_zero(forest.cycleRows)));
    for (int i = 1; i <= model.RowCount; ++i)
      for (int j = 1; j <= model.ColCount; ++j) {
        if (!scan.byLoop[i][j] || rootOf(forest, rowNode(i)) != root)
          continue;
        SCOPED_TRACE(testing::Message() << "plan " << plans << ", cell " << i << ", " << j);
        const TSingleCycle::TBest best =
            cycle.lowestLoop(i, j, forest.value(model, i, j), std::numeric_limits<int64_t>::max());
        ASSERT_EQ(best.value, scan.value[i][j]);
        ++ways[best.way];
        if (best.way == TSingleCycle::RowFirst || best.way == TSingleCycle::ColFirst) {
          int nodes[MaxNodes];
          const int count = cycle.trail(i, j, best.way, nodes);
          ASSERT_EQ(nodes[0], rowNode(i));
          ASSERT_EQ(nodes[count - 1], colNode(j));
          EXPECT_EQ(loopValue(model, nodes, count), best.value);
        }
      }
  }
  // Every way, and ties of ways, turned up.
  for (const int way : {TSingleCycle::NoWay, TSingleCycle::TreePath, TSingleCycle::RowFirst, TSingleCycle::ColFirst})
    EXPECT_GT(ways[way], 0) << "way " << way;
}

}  // namespace

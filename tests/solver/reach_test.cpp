// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The reach sets of a plan: both ways of computing them against
// walks counted edge by edge, on random plans.
#include <gtest/gtest.h>

#include <random>

#include "solver/reach.h"

namespace {

// Rows and columns within reach of row `from` by walks of at most `edges`
// edges over the occupied cells, one step at a time.
void walk(const TPlanIndex& plan, int from, int edges, TIndexSet& rows, TIndexSet& cols)
{
  rows = indexBit(from);
  cols = 0;
  for (int step = 1; step <= edges; ++step) {
    TIndexSet nextCols = cols;
    TIndexSet nextRows = rows;
    forEachIndex(rows, [&](int r) { nextCols |= plan.occupiedInRow[r]; });
    forEachIndex(cols, [&](int c) { nextRows |= plan.occupiedInCol[c]; });
    rows = nextRows;
    cols = nextCols;
  }
}

void expectReach(const TReach& reach, const TPlanIndex& plan, int rowCount, const char* way)
{
  for (int i = 1; i <= rowCount; ++i) {
    TIndexSet nearRows, nearCols, farRows, farCols;
    walk(plan, i, LoopRowEdges, nearRows, nearCols);
    walk(plan, i, LoopColEdges, farRows, farCols);
    // A walk may stand still only by turning back, so row i itself is in
    // reach only once it has a neighbour.
    const TIndexSet rows = plan.occupiedInRow[i] == 0 ? 0 : nearRows;
    ASSERT_EQ(reach.loopRows[i], rows) << way << ", row " << i;
    ASSERT_EQ(reach.loopCols[i], farCols) << way << ", row " << i;
  }
}

TEST(ReachSets, BothWaysMatchTheWalksOnRandomPlans)
{
  std::mt19937 random(7);
  for (int n = 0; n < 2000; ++n) {
    TModel model;
    model.RowCount = 1 + int(random() % MaxSize);
    model.ColCount = 1 + int(random() % MaxSize);
    const unsigned density = 10 + random() % 50;  // percent of occupied cells
    for (int i = 1; i <= model.RowCount; ++i)
      for (int j = 1; j <= model.ColCount; ++j)
        model.Cells[i][j].Amount = random() % 100 < density ? 1 : 0;
    const TPlanIndex plan = indexPlan(model);
    SCOPED_TRACE(testing::Message() << "plan " << n);
    expectReach(reachFromEveryRowPlain(plan), plan, model.RowCount, "plain");
#if defined(__x86_64__)
    if (processorHasAvx2())
      expectReach(reachFromEveryRowAvx2(plan), plan, model.RowCount, "AVX2");
#endif
    if (HasFatalFailure())
      return;
  }
}

}  // namespace

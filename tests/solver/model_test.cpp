// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include "solver/model.h"

namespace {

TEST(PlanCost, IsZeroOnAFreshModelAndAfterClearCells)
{
  TModel model;
  EXPECT_EQ(PlanCost(model), 0);
  model.RowCount = MaxSize;
  model.ColCount = MaxSize;
  for (int i = 1; i <= MaxSize; ++i)
    for (int j = 1; j <= MaxSize; ++j)
      model.Cells[i][j] = {i + j, i * j, 7};
  // The capacity of 5 stands beside the filled cells so that the check after ClearCells can tell
  // clearing the cells from resetting the whole model.
  model.Capacity[1] = 5;
  ClearCells(model);
  EXPECT_EQ(PlanCost(model), 0);
  EXPECT_EQ(model.Cells[MaxSize][MaxSize].Mark, 0);
  EXPECT_EQ(model.Capacity[1], 5);
  EXPECT_EQ(model.RowCount, MaxSize);
}

TEST(PlanCost, SumsTheProblemAreaOnly)
{
  TModel model;
  model.RowCount = 2;
  model.ColCount = 2;
  model.Cells[1][1] = {3, 4, 0};
  model.Cells[2][2] = {-5, 2, 0};
  // Both cells lie one step outside the 2 by 2 area; counting either would add 1,000,000 to the
  // expected 2.
  model.Cells[3][1] = {1000, 1000, 0};
  model.Cells[1][3] = {1000, 1000, 0};
  EXPECT_EQ(PlanCost(model), 3 * 4 - 5 * 2);
}

TEST(PlanCost, IsExactBeyondThirtyTwoBits)
{
  TModel model;
  model.RowCount = 1;
  model.ColCount = 1;
  // The product is 10^10, past the 32-bit maximum of 2,147,483,647, so a 32-bit multiplication
  // would overflow.
  model.Cells[1][1] = {100000, 100000, 0};
  EXPECT_EQ(PlanCost(model), int64_t{10000000000});
}

}  // namespace

// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "solver/model.h"

// Resets a model's cells and computes its cost and totals in 64-bit sums that leave the model
// unchanged.
void ClearCells(TModel& model)
{
  for (auto& row : model.Cells)
    for (auto& cell : row)
      cell = TCell{};
}

int64_t PlanCost(const TModel& model)
{
  int64_t sum = 0;
  // The MaxSize bounds keep the indices inside Cells if a count is larger. Cost is widened before
  // multiplying: 100000 * 100000 would overflow 32 bits.
  for (int i = 1; i <= model.RowCount && i <= MaxSize; ++i)
    for (int j = 1; j <= model.ColCount && j <= MaxSize; ++j)
      sum += int64_t{model.Cells[i][j].Cost} * model.Cells[i][j].Amount;
  return sum;
}

int64_t totalCapacity(const TModel& model)
{
  int64_t total = 0;
  for (int i = 1; i <= model.RowCount; ++i)
    total += model.Capacity[i];
  return total;
}

int64_t totalDemand(const TModel& model)
{
  int64_t total = 0;
  for (int j = 1; j <= model.ColCount; ++j)
    total += model.Demand[j];
  return total;
}

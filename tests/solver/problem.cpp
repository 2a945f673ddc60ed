// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "problem.h"

#include "solver/northwest.h"

// Loads a test problem into a model and starts it on its northwest plan, and reads a model's
// amounts back as a matrix, shifting between the vectors' indices from 0 and the model's from 1.
void setUpProblem(TModel& model, const TProblem& problem)
{
  ClearCells(model);
  // The sizes come from capacities and demands, so costs needs a row for each capacity and an
  // entry in it for each demand.
  model.RowCount = static_cast<int32_t>(problem.capacities.size());
  model.ColCount = static_cast<int32_t>(problem.demands.size());
  for (int i = 1; i <= model.RowCount; ++i) {
    model.Capacity[i] = problem.capacities[i - 1];
    for (int j = 1; j <= model.ColCount; ++j)
      model.Cells[i][j].Cost = problem.costs[i - 1][j - 1];
  }
  for (int j = 1; j <= model.ColCount; ++j)
    model.Demand[j] = problem.demands[j - 1];
  // Last, since the plan is built from the capacities and demands set above.
  NorthwestCornerPlan(model);
}

TMatrix amountsOf(const TModel& model)
{
  TMatrix amounts(model.RowCount, std::vector<int32_t>(model.ColCount));
  // Cell (2, 3) lands in amounts[1][2].
  for (int i = 1; i <= model.RowCount; ++i)
    for (int j = 1; j <= model.ColCount; ++j)
      amounts[i - 1][j - 1] = model.Cells[i][j].Amount;
  return amounts;
}

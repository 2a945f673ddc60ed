// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "solver/northwest.h"

#include <algorithm>

// Fills a staircase of cells, carrying from turn to turn what the current row and column have
// shipped.
void NorthwestCornerPlan(TModel& model)
{
  int i = 1;
  int j = 1;
  int32_t rowShipped = 0;
  int32_t columnShipped = 0;
  while (i <= model.RowCount && j <= model.ColCount) {
    // Brings at least one remainder to 0, so each turn advances i, j or both and the loop ends.
    const int32_t x = std::min(model.Capacity[i] - rowShipped, model.Demand[j] - columnShipped);
    model.Cells[i][j].Amount = x;
    rowShipped += x;
    columnShipped += x;
    const bool sourceUsedUp = model.Capacity[i] - rowShipped == 0;
    const bool destinationSatisfied = model.Demand[j] - columnShipped == 0;
    if (sourceUsedUp) {
      ++i;
      rowShipped = 0;
    }
    if (destinationSatisfied) {
      ++j;
      columnShipped = 0;
    }
  }
}

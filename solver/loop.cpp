// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "solver/loop.h"

#include <algorithm>

TMove TLoop::move(int64_t pass, int32_t theta, int64_t costAfter) const
{
  TMove move;
  move.pass = pass;
  move.kind = kind;
  move.cornerCount = cornerCount;
  std::copy(corners, corners + cornerCount, move.corners);
  move.value = value;
  move.theta = theta;
  move.costAfter = costAfter;
  return move;
}

int32_t applyLoop(TModel& model, TPlanIndex& plan, const TLoop& loop, TCellChange& change)
{
  // Corners t and t + 1 for even t: a plus corner and the minus corner after it.
  const int count = loop.cornerCount;
  const TCorner* corners = loop.corners;
  TCell* cells[MaxLoopCorners]{};
  for (int t = 0; t < count; ++t)
    cells[t] = &model.Cells[corners[t].row][corners[t].col];
  int64_t theta = cells[1]->Amount;
  for (int t = 2; t < count; t += 2)
    theta = std::min({theta, MostAmount - cells[t]->Amount, int64_t{cells[t + 1]->Amount}});
  if (theta <= 0)
    return 0;
  const auto shifted = static_cast<int32_t>(theta);
  // Only the cells that were empty (the entering cell, and the far corner of
  // a rectangle where it was) and the minus corners that run empty change
  // their place in the index.
  change.closesLoop = loop.kind != mkRectangle;
  const bool farEntered = !change.closesLoop && cells[2]->Amount == 0;
  change.emptiedCount = 0;
  for (int t = 0; t < count; t += 2) {
    cells[t]->Amount += shifted;
    cells[t + 1]->Amount -= shifted;
    if (cells[t + 1]->Amount == 0) {
      reindexCell(plan, model, corners[t + 1].row, corners[t + 1].col);
      change.emptied[change.emptiedCount++] = corners[t + 1];
    }
  }
  reindexCell(plan, model, corners[0].row, corners[0].col);
  change.entered[0] = corners[0];
  change.enteredCount = 1;
  if (farEntered) {
    reindexCell(plan, model, corners[2].row, corners[2].col);
    change.entered[change.enteredCount++] = corners[2];
  }
  return shifted;
}

// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A bounded move in its compact form, as the passes choose and apply it, and
// the one step that applies it to a plan.

#include <algorithm>
#include <cstdint>

#include "solver/model.h"
#include "solver/optimise.h"
#include "solver/planindex.h"

// A move of a bounded pass: a loop of at most MaxLoopCorners corners or a
// rectangle, its corners in loop order from the entering cell, plus corners
// at even places and minus corners at odd ones, and its value, the reduced
// cost: the change of the plan's cost per unit shifted.
struct TLoop {
  TMoveKind kind = mkRectangle;
  int cornerCount = 0;
  TCorner corners[MaxLoopCorners];
  int64_t value = 0;

  // The move as the observer sees it.
  TMove move(int64_t pass, int32_t theta, int64_t costAfter) const;
};

// The cells a move made occupied (its entering cell, and the far corner of a
// rectangle where that was empty) and the minus corners it emptied.
struct TCellChange {
  // The entered cell closes a loop of occupied cells, so that its ends lie in
  // one tree already.
  bool closesLoop = false;
  TCorner entered[2];
  int enteredCount = 0;
  TCorner emptied[MaxLoopCorners / 2];
  int emptiedCount = 0;
};

// Shifts theta, the least amount of the minus corners, around the loop and
// returns it: the entering cell gets it, minus corners lose it, plus corners
// gain it. Returns 0 (nothing changed) only when a plus corner could not hold
// the amount, which takes amounts no valid problem has. Keeps plan up to date
// and tells in change which cells became occupied or empty.
// Inline: it is a few lines of the fast rule's every pass.
// Theta of the loop on the amounts that amountOf(corner) gives: the least
// amount of its minus corners, and no more than each plus corner after the
// entering cell can still take within 32 bits.
template <typename TAmountOf> int64_t loopTheta(const TLoop& loop, const TAmountOf& amountOf)
{
  int64_t theta = amountOf(loop.corners[1]);
  for (int t = 2; t < loop.cornerCount; t += 2)
    theta = std::min({theta, MostAmount - amountOf(loop.corners[t]), int64_t{amountOf(loop.corners[t + 1])}});
  return theta;
}

inline int32_t applyLoop(TModel& model, TPlanIndex& plan, const TLoop& loop, TCellChange& change)
{
  // Corners t and t + 1 for even t: a plus corner and the minus corner after it.
  const int count = loop.cornerCount;
  const TCorner* corners = loop.corners;
  TCell* cells[MaxLoopCorners]{};
  for (int t = 0; t < count; ++t)
    cells[t] = &model.Cells[corners[t].row][corners[t].col];
  const int64_t theta =
      loopTheta(loop, [&](TCorner corner) { return int64_t{model.Cells[corner.row][corner.col].Amount}; });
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

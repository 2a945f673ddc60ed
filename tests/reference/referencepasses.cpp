// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "reference/referencepasses.h"

#include "solver/loop.h"
#include "solver/passscan.h"

// Takes the plain move of the current plan, applies it and records it, pass after pass, until the
// move's value is not negative or applying it shifts nothing.
std::vector<TMove> referenceBoundedPasses(TModel& model)
{
  std::vector<TMove> moves;
  TPlanIndex plan = indexPlan(model);
  TCellChange change;
  for (int64_t pass = 1;; ++pass) {
    const TLoop move = plainMove(model);
    if (move.value >= 0)
      return moves;
    const int32_t theta = applyLoop(model, plan, move, change);
    if (theta == 0)
      return moves;
    moves.push_back(move.move(pass, theta, 0));
  }
}

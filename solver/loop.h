// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A bounded move in its compact form, as the passes choose and apply it, and
// the one step that applies it to a plan.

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
int32_t applyLoop(TModel& model, TPlanIndex& plan, const TLoop& loop, TCellChange& change);

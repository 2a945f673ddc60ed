// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "solver/loop.h"

#include <algorithm>

// Expands a compact move into the observer's record, copying only the cornerCount corners in use;
// the others keep row and col 0.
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

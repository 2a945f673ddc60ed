// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Records the moves of an optimisation.

#include <vector>

#include "solver/optimise.h"

// Every applied move in order; a fast-forwarded run is written out move by
// move, as the passes one by one would have applied them.
class TMoveLog : public TPassObserver {
public:
  void moveApplied(const TMove& move) override { moves.push_back(move); }
  void repeatedRun(const TRepeatedRun& run) override;
  std::vector<TMove> moves;
  std::vector<TRepeatedRun> runs;
};

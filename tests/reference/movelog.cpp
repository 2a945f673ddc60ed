// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "reference/movelog.h"

void TMoveLog::RepeatedRun(const TRepeatedRun& run)
{
  const int64_t period = static_cast<int64_t>(run.Moves.size());
  int64_t saving = 0;
  for (const TMove& move : run.Moves)
    saving += move.Value * move.Theta;
  for (int64_t r = 0; r < run.Repetitions; ++r)
    for (TMove move : run.Moves) {
      move.Pass += r * period;
      move.CostAfter += r * saving;
      Moves.push_back(move);
    }
  Runs.push_back(run);
}

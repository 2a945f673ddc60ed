// SPDX-FileCopyrightText: 2026 The Transportni problem developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "reference/movelog.h"

// Writes a repeated run out as single moves: repetition r shifts the passes by r periods and the
// costs by r times the period's summed value times theta.
void TMoveLog::repeatedRun(const TRepeatedRun& run)
{
  const int64_t period = static_cast<int64_t>(run.moves.size());
  int64_t saving = 0;
  for (const TMove& move : run.moves)
    saving += move.value * move.theta;
  for (int64_t r = 0; r < run.repetitions; ++r)
    for (TMove move : run.moves) {
      move.pass += r * period;
      move.costAfter += r * saving;
      moves.push_back(move);
    }
  runs.push_back(run);
}
